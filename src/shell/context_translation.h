// Texts whose translation depends on the noun they qualify: French says "Ouvert" of a project but
// "Ouverte" of a person, while English says "Open" of both. Such a text is written with its
// context first, "project|Open"; the translation file may hold an entry for that whole text, and
// a language without one (English included) shows the text after the mark, translated alone.
#pragma once

#include <string>
#include <string_view>

#include "store/translator.h"

namespace tp::shell {

inline constexpr char kContextMark = '|';

std::string translateInContext(const Translator& translator, std::string_view textWithContext);

}  // namespace tp::shell
