// The stop box: the caller's text, a blank line and the question, answered Yes or No. No is the
// default, so that a key pressed by accident never ends the program.
#include "shell/stop.h"

#include <string>

namespace tp::shell {

bool stop(Prompter& prompter, const Translator& translator, std::string_view text) {
    MessageBox box;
    box.caption = translator.translate("Stop");
    box.text = std::string(text) + "\n\n" + translator.translate("Do you want to end the program?");
    box.icon = Icon::Warning;
    box.buttons = kYes | kNo;
    box.defaultButton = kNo;
    if (prompter.show(box) != kYes) return false;
    prompter.endProgram(std::string(text));
    return true;
}

}  // namespace tp::shell
