// A translator for tests: it translates the texts it holds and shows every other text unchanged,
// so a test can give a few texts another language and see where they appear.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "store/translator.h"

namespace tp::test {

class MapTranslator final : public Translator {
  public:
    MapTranslator() = default;
    explicit MapTranslator(std::map<std::string, std::string, std::less<>> known)
        : texts(std::move(known)) {}

    std::string translate(std::string_view english) const override {
        const auto found = texts.find(english);
        return found != texts.end() ? found->second : std::string(english);
    }

    std::map<std::string, std::string, std::less<>> texts;
};

}  // namespace tp::test
