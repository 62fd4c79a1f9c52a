// The installation's owner password. A change reads every sealed record under the old key first,
// then gives both files a new owner key and seals each record again under it, all in one
// transaction, so a failure at any point leaves the old password in force everywhere.
#include <utility>
#include <vector>

#include "store/migrations/migrations.h"
#include "store/store_impl.h"

namespace tp::store {

// Asks each file without a recorded error for its owner key under the current password, and
// returns the first failure.
Error Store::checkOwnerKey() {
    for (FileId file : {FileId::Data, FileId::Users}) {
        if (impl_->fileError[static_cast<int>(file)]) continue;
        Error e;
        if (!impl_->ownerKey(file, e)) return e;
    }
    return {};
}

// Clearing the cached keys and mirrors makes later reads derive them again from the new password,
// not reuse those from the old one.
void Store::useOwnerPassword(std::string password) {
    impl_->options.ownerPassword = std::move(password);
    impl_->keys.clear();
    impl_->mirrors = {};
}

Error Store::changeOwnerPassword(std::string_view password) {
    Impl& s = *impl_;
    if (password.empty()) return Error::of(kAccessDenied, "an owner password cannot be empty");
    // Refusing inside another transaction keeps this change from being committed or rolled back
    // together with unrelated work.
    if (s.txDepth > 0)
        return Error::of(kTransactionFailed, "the owner password is not changed inside other work");
    // Proves the current password opens both files before anything is changed.
    if (Error e = checkOwnerKey()) return e;
    if (Error e = begin({})) return e;
    const std::string previous = s.options.ownerPassword;
    // Rollback restores the files, and restoring the previous password makes the cached keys
    // follow them again.
    const auto undo = [&](Error e) {
        rollback();
        useOwnerPassword(previous);
        return e;
    };
    struct Sealed {
        const TableDef* def;
        std::int64_t rid;
        Row row;
    };
    std::vector<Sealed> records;
    // Every sealed record is read into memory before either file's key is replaced, since the
    // reads need the old key.
    try {
        for (const TableDef* def : allTables()) {
            if (!def->encrypted || s.fileError[static_cast<int>(def->file)] ||
                !tableExists(*s.db, Impl::schemaOf(*def), def->storedName))
                continue;
            Error e;
            const auto key = s.ownerKey(def->file, e);
            if (!key) return undo(e);
            e = s.readSealed(*def, *key, [&](std::int64_t rid, std::int64_t, Row&& row) {
                records.push_back({def, rid, std::move(row)});
            });
            if (e) return undo(e);
        }
        for (FileId file : {FileId::Data, FileId::Users}) {
            if (s.fileError[static_cast<int>(file)]) continue;
            migrations::Context context{*s.db,
                                        file == FileId::Users ? "users" : "main",
                                        s.options.kdf,
                                        std::string(password),
                                        s.options.lockWaitMs,
                                        s.lockWait};
            migrations::replaceOwnerKey(context);
        }
        // From here on, writes seal under the new password.
        useOwnerPassword(std::string(password));
        for (Sealed& r : records) {
            // Each record is written again at its own row id.
            Stamp stamp{Position{r.rid}, 0, false};
            if (Error e = s.writeEncrypted(*r.def, r.row, &stamp, false)) return undo(e);
        }
        if (Error e = commit()) return undo(e);
        return {};
    } catch (const std::exception& e) {
        // An exception thrown at any step is undone in the same way as a returned error.
        return undo(s.fromException(e));
    }
}

}  // namespace tp::store
