// The dialling request: cut by characters, never inside a UTF-8 sequence.
#include "people/dialler.h"

#include "store/casefold.h"

namespace tp::people {

DialRequest makeDialRequest(std::string_view phoneNumber, std::string_view shortName) {
    return DialRequest{store::fitText(store::trimRight(phoneNumber), 19),
                       store::trimRight(shortName)};
}

}  // namespace tp::people
