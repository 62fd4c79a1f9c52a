// Migration 2: the owner key of a file's encrypted tables. A random salt and the Argon2id cost are
// kept in the file, with a value sealed under the derived key, so that a wrong owner password is
// told apart from damaged records when the file is opened.
#include <string>

#include "store/migrations/migrations.h"

namespace tp::store::migrations {

namespace {

void putMeta(Context& c, const char* name, const Bytes& value) {
    SQLite::Statement st(
        c.db, "INSERT OR REPLACE INTO " + c.schema + "._tp_meta (name, value) VALUES (?, ?)");
    st.bind(1, name);
    st.bind(2, value.data(), static_cast<int>(value.size()));
    st.exec();
}

Bytes textBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

}  // namespace

void createOwnerKey(Context& c) {
    SQLite::Statement has(c.db,
                          "SELECT count(*) FROM " + c.schema + "._tp_meta WHERE name = 'salt'");
    has.executeStep();
    if (has.getColumn(0).getInt() > 0) return;
    Bytes salt = randomBytes(16);
    auto key = deriveKey(c.ownerPassword, salt, c.kdf);
    if (!key) throw SQLite::Exception("the owner key cannot be derived");
    putMeta(c, "salt", salt);
    putMeta(c, "kdf_ops", textBytes(std::to_string(c.kdf.ops)));
    putMeta(c, "kdf_mem", textBytes(std::to_string(c.kdf.mem)));
    putMeta(c, "check", seal(*key, textBytes(kOwnerCheckText)));
}

}  // namespace tp::store::migrations
