// The store's error codes and the error value every store operation returns. Codes are the numbers
// the rest of the program tests (33 end of table, 35 no record, 40 duplicate key, 89 changed by
// another station, ...); texts are plain English and are shown through the translator by callers.
#pragma once

#include <string>

namespace tp::store {

enum ErrorCode : int {
    kOk = 0,
    kFileNotFound = 2,        // the table (or its file) does not exist
    kAccessDenied = 5,        // wrong owner password, or an operation the open mode does not allow
    kFileLocked = 32,         // another station holds the table or the file is locked
    kEndOfFile = 33,          // no record before the start or after the end
    kNoRecord = 35,           // get by key or position found nothing
    kInvalidFilter = 36,      // a filter that does not parse or names an unknown field
    kDuplicateKey = 40,       // an add or change would duplicate a unique key
    kInvalidKeyFile = 46,     // the keys stored with the table differ from the declared ones
    kLayoutDiffers = 47,      // the stored record layout differs from the declared one
    kAlreadyOpen = 52,        // the table is already open at this station
    kNotOpen = 37,            // an operation on a table that is not open
    kTransactionFailed = 56,  // a transaction could not begin, commit or roll back
    kInvalidFile = 88,        // the file is not a table file of this program
    kChangedElsewhere = 89,   // the record changed at another station since it was read
    kDriverError = 90,        // the database engine reported an error of its own
};

// English text of a store error code.
std::string errorText(int code);

struct Error {
    int code = kOk;
    std::string message;     // errorText(code), possibly with detail
    int driverCode = 0;      // the database engine's own code, for kDriverError
    std::string driverText;  // the database engine's own message

    bool ok() const { return code == kOk; }
    explicit operator bool() const { return code != kOk; }  // true when there is an error
    static Error none() { return {}; }
    static Error of(int code, std::string detail = {});
    static Error driver(int sqliteCode, std::string sqliteText);
    // "Record Not Found (35)": the message, a blank and the code in parentheses; for driver
    // errors the driver's own message and code.
    std::string describe() const;
};

}  // namespace tp::store
