// Handing a telephone number to whatever places calls on this desktop. The person form and the
// people lists only prepare the request (the number's first 19 characters, trailing blanks removed,
// otherwise unchanged, and the person's short name); a Dialler implementation places it without
// blocking the window and without reporting back.
#pragma once

#include <string>
#include <string_view>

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

class Dialler {
  public:
    virtual ~Dialler() = default;
    // Returns at once; the result of the call is not examined.
    virtual void dial(const DialRequest& request) = 0;
};

}  // namespace tp::people
