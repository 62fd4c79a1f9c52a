// Migration 2: the owner key of a file's encrypted tables. A random salt and the Argon2id cost are
// kept in the file, with a value sealed under the derived key, so that a wrong owner password is
// told apart from damaged records when the file is opened.
#include <string>

#include "store/migrations/migrations.h"

namespace tp::store::migrations {

namespace {

// INSERT OR REPLACE makes writing a name that is already present overwrite its row. The value is
// bound as a blob whose length is narrowed to int.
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

// Throws when no row has this name, which openOwnerKey and ownerKeySalt pass on to their callers.
// Otherwise it returns a copy of the stored bytes.
Bytes metaValue(SQLite::Database& db, const std::string& schema, const char* name) {
    SQLite::Statement st(db, "SELECT value FROM " + schema + "._tp_meta WHERE name = ?");
    st.bind(1, name);
    if (!st.executeStep()) throw SQLite::Exception(std::string("the owner key lacks its ") + name);
    const auto value = st.getColumn(0);
    const auto* p = static_cast<const unsigned char*>(value.getBlob());
    return Bytes(p, p + value.getBytes());
}

}  // namespace

Bytes ownerKeySalt(SQLite::Database& db, const std::string& schema) {
    return metaValue(db, schema, "salt");
}

std::optional<SecretKey> openOwnerKey(SQLite::Database& db, const std::string& schema,
                                      std::string_view password) {
    // The cost numbers are stored as decimal text. std::stoull throws std::invalid_argument, not
    // SQLite::Exception, when that text holds no number.
    const auto number = [&](const char* name) {
        const Bytes text = metaValue(db, schema, name);
        return std::stoull(std::string(text.begin(), text.end()));
    };
    const KdfParams cost{number("kdf_ops"), static_cast<std::size_t>(number("kdf_mem"))};
    const auto key = deriveKey(password, ownerKeySalt(db, schema), cost);
    // A failed derivation and a failed unseal both end in nothing. So does a check value that
    // opens to any text other than kOwnerCheckText.
    const auto check = key ? unseal(*key, metaValue(db, schema, "check")) : std::nullopt;
    if (!check || std::string(check->begin(), check->end()) != kOwnerCheckText) return std::nullopt;
    return key;
}

void replaceOwnerKey(Context& c) {
    // The four rows must go first, because createOwnerKey returns at once when a salt is present.
    c.db.exec("DELETE FROM " + c.schema +
              "._tp_meta WHERE name IN ('salt', 'kdf_ops', 'kdf_mem', 'check')");
    createOwnerKey(c);
}

void createOwnerKey(Context& c) {
    SQLite::Statement has(c.db,
                          "SELECT count(*) FROM " + c.schema + "._tp_meta WHERE name = 'salt'");
    has.executeStep();
    // An existing salt means the key is already made. Running this again therefore changes
    // nothing.
    if (has.getColumn(0).getInt() > 0) return;
    Bytes salt = randomBytes(16);
    auto key = deriveKey(c.ownerPassword, salt, c.kdf);
    // The key is derived before anything is written, so a failed derivation leaves the file
    // without half an owner key.
    if (!key) throw SQLite::Exception("the owner key cannot be derived");
    putMeta(c, "salt", salt);
    putMeta(c, "kdf_ops", textBytes(std::to_string(c.kdf.ops)));
    putMeta(c, "kdf_mem", textBytes(std::to_string(c.kdf.mem)));
    putMeta(c, "check", seal(*key, textBytes(kOwnerCheckText)));
}

}  // namespace tp::store::migrations
