// A Prompter for tests: records every box and halt, answers with scripted buttons and otherwise
// with each box's default button.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "shell/prompter.h"

namespace tp::test {

class RecordingPrompter final : public Prompter {
  public:
    std::deque<int> answers;
    std::vector<MessageBox> shown;
    std::vector<std::string> endings;
    int beeps = 0;

    int show(const MessageBox& box) override {
        shown.push_back(box);
        if (answers.empty()) return box.defaultButton;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void endProgram(const std::string& text) override { endings.push_back(text); }
    void beep() override { ++beeps; }
};

}  // namespace tp::test
