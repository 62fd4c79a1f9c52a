// The dialling request, cut by characters, never inside a UTF-8 sequence, and its "tel:" URI,
// encoded byte by byte (RFC 3986 percent-encoding of the UTF-8 bytes).
#include "people/dialler.h"

#include "shell/session.h"
#include "store/casefold.h"

namespace tp::people {

void dialAndTell(shell::Session& session, Dialler& dialler, const DialRequest& request) {
    const Translator& tr = session.translator;
    MessageBox box;
    box.caption = tr.translate("Dial");
    // Only Handed sets the Information icon; NoNumber and NoHandler leave the box's icon as it was
    // created.
    switch (dialler.dial(request)) {
        case DialReport::Handed:
            box.icon = Icon::Information;
            box.text = mergeString(tr.translate("The number %1 was handed to the telephone "
                                                "program."),
                                   {request.destination});
            break;
        case DialReport::NoNumber:
            box.text = tr.translate("There is no phone number to dial.");
            break;
        case DialReport::NoHandler:
            box.text = mergeString(tr.translate("The number %1 could not be dialled: no program "
                                                "on this computer places calls for \"tel:\" "
                                                "links."),
                                   {request.destination});
            break;
    }
    session.prompter.show(box);
}

DialRequest makeDialRequest(std::string_view phoneNumber, std::string_view shortName) {
    // Trailing blanks go first, so they never use up the 19 characters: "555 0100   " becomes "555
    // 0100".
    return DialRequest{store::fitText(store::trimRight(phoneNumber), 19),
                       store::trimRight(shortName)};
}

std::string telUri(std::string_view destination) {
    constexpr std::string_view kKept = "+-._~()";
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "tel:";
    // Works byte by byte, so a character of several UTF-8 bytes becomes one %XX per byte.
    for (const char c : destination) {
        const auto byte = static_cast<unsigned char>(c);
        // Explicit ASCII ranges, so no byte above 0x7F ever counts as a letter, whatever the
        // locale.
        const bool alphanumeric = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                                  (byte >= 'a' && byte <= 'z');
        if (alphanumeric || kKept.find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            // High nibble, then low: a blank (0x20) becomes "%20", and "/" (0x2F) becomes "%2F".
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri;
}

}  // namespace tp::people
