// Translation of user-visible texts: every text shown at run time is looked up by its English text,
// and values are merged into the translated text afterwards so that a language can move them.
// The core sees only this interface; the loaded translation files live behind it in the shell.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tp {

class Translator {
  public:
    virtual ~Translator();
    // The translation of an English text, or the text itself when there is none.
    virtual std::string translate(std::string_view english) const = 0;
};

// Shows every text in English, unchanged.
class IdentityTranslator final : public Translator {
  public:
    std::string translate(std::string_view english) const override;
};

// The text with "%1", "%2" and "%3" replaced by the first, second and third value, in one pass:
// placeholders inside the values are not replaced again. A placeholder without a value stays as
// written; values after the third are ignored.
std::string mergeString(std::string_view text, std::span<const std::string_view> values);
std::string mergeString(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace tp
