// Shows a standard warning's box and runs the halt the store's table gives for the answer.
#include "shell/warnings.h"

namespace tp {

Prompter::~Prompter() = default;

}  // namespace tp

namespace tp::shell {

StandardWarnings::StandardWarnings(Prompter& prompter, const Translator& translator)
    : prompter_(prompter), translator_(translator) {}

int StandardWarnings::show(int number, const store::Error& error, std::string_view a1,
                           std::string_view a2) {
    const int button = prompter_.show(store::warningBox(number, error, a1, a2, translator_));
    const std::string_view halt = store::warningHalt(number, error, button);
    if (!halt.empty()) prompter_.endProgram(translator_.translate(halt));
    return button;
}

int StandardWarnings::show(const store::WarningRequest& request) {
    return show(request.number, request.error, request.a1, request.a2);
}

}  // namespace tp::shell
