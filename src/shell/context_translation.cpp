// The whole text is asked first; only when it comes back unchanged is the bare text asked, so a
// context entry always wins over the text's general translation.
#include "shell/context_translation.h"

namespace tp::shell {

std::string translateInContext(const Translator& translator, std::string_view textWithContext) {
    const std::size_t mark = textWithContext.find(kContextMark);
    if (mark == std::string_view::npos) return translator.translate(textWithContext);
    std::string whole = translator.translate(textWithContext);
    if (whole != textWithContext) return whole;
    return translator.translate(textWithContext.substr(mark + 1));
}

}  // namespace tp::shell
