// Texts of the store's error codes, and the "message (code)" form shown inside standard warnings.
#include "store/error.h"

namespace tp::store {

// Any code without a case, including numbers the enum does not list, gives "Error".
std::string errorText(int code) {
    switch (code) {
        case kOk:
            return "No error";
        case kFileNotFound:
            return "File Not Found";
        case kAccessDenied:
            return "Access Denied";
        case kFileLocked:
            return "File Is Locked";
        case kEndOfFile:
            return "Record Not Available";
        case kNoRecord:
            return "Record Not Found";
        case kInvalidFilter:
            return "Invalid Filter";
        case kNotOpen:
            return "File Not Open";
        case kDuplicateKey:
            return "Creates Duplicate Key";
        case kInvalidKeyFile:
            return "Invalid Key File";
        case kLayoutDiffers:
            return "Invalid Record Declaration";
        case kAlreadyOpen:
            return "File Already Open";
        case kTransactionFailed:
            return "Transaction Failed";
        case kInvalidFile:
            return "Invalid Data File";
        case kChangedElsewhere:
            return "Record Changed By Another Station";
        case kDriverError:
            return "File System Error";
        default:
            return "Error";
    }
}

// Detail follows a colon: of(kNoRecord, "CUSTOMER") gives the message "Record Not Found:
// CUSTOMER".
Error Error::of(int code, std::string detail) {
    Error e;
    e.code = code;
    e.message = errorText(code);
    if (!detail.empty()) e.message += ": " + detail;
    return e;
}

// The code is kDriverError (90); the engine's own code and text are kept beside it, and the
// message is the plain driver text.
Error Error::driver(int sqliteCode, std::string sqliteText) {
    Error e = of(kDriverError);
    e.driverCode = sqliteCode;
    e.driverText = std::move(sqliteText);
    return e;
}

std::string Error::describe() const {
    // No error gives an empty string.
    if (code == kOk) return {};
    // A driver error with engine text shows that text and the engine's code rather than the
    // store's message and 90.
    if (code == kDriverError && !driverText.empty())
        return driverText + " (" + std::to_string(driverCode) + ")";
    return message + " (" + std::to_string(code) + ")";
}

}  // namespace tp::store
