// Placeholder merging for translated texts and the translator that keeps English. Merging is one
// left-to-right pass so that a value holding "%2" (a table label, a user's entry) stays literal.
#include "store/translator.h"

namespace tp {

Translator::~Translator() = default;

std::string IdentityTranslator::translate(std::string_view english) const {
    return std::string(english);
}

std::string mergeString(std::string_view text, std::span<const std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const int index = text[i + 1] - '1';
            if (index >= 0 && index < 3 && static_cast<std::size_t>(index) < values.size()) {
                out += values[static_cast<std::size_t>(index)];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string mergeString(std::string_view text, std::initializer_list<std::string_view> values) {
    return mergeString(text, std::span<const std::string_view>(values.begin(), values.size()));
}

}  // namespace tp
