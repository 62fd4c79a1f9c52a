// Handing a telephone number to whatever places calls on this desktop. The person form and the
// people lists only prepare the request (the number's first 19 characters, trailing blanks removed,
// otherwise unchanged, and the person's short name); a Dialler implementation places it without
// blocking the window and reports only whether it could hand the number over, which the user is
// told (the call itself is not followed).
#pragma once

#include <string>
#include <string_view>

namespace tp::shell {
class Session;
}

namespace tp::people {

struct DialRequest {
    std::string destination;  // at most 19 characters of the phone number field
    std::string calledParty;  // the short name, trailing blanks removed
    bool operator==(const DialRequest&) const = default;
};

// The request for a phone number and short name as stored.
DialRequest makeDialRequest(std::string_view phoneNumber, std::string_view shortName);

// The "tel:" URI of a destination, for handing to the desktop: letters, digits and the characters
// "+-._~()" stay as they are, every other byte (blanks, "/", "#", non-ASCII text) is
// percent-encoded, so whatever the field holds reaches the telephony program unchanged.
std::string telUri(std::string_view destination);

// Whether the number reached a program that places calls.
enum class DialReport {
    Handed,     // a program for "tel:" links has the number
    NoNumber,   // the destination is blank: nothing was handed over
    NoHandler,  // nothing on this computer takes "tel:" links, or it could not be started
};

class Dialler {
  public:
    virtual ~Dialler() = default;
    // Returns at once; the result of the call is not examined.
    virtual DialReport dial(const DialRequest& request) = 0;
};

// Dials and tells the user what became of it, by the session's prompter.
void dialAndTell(shell::Session& session, Dialler& dialler, const DialRequest& request);

}  // namespace tp::people
