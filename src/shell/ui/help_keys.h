// F1 help for every window: a window names its help topic with setHelpKey(), and one event filter
// on the application turns F1 into a request for the topic of the window that has the focus (the
// nearest key on the focused widget or its parents, so a child window inside the frame's MDI area
// wins over the frame). Without a key the request is for the contents.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace tp::shell::ui {

void setHelpKey(QWidget& window, std::string_view key);
// The help key of the widget or of its nearest parent that has one; empty when none has.
std::string helpKeyOf(const QWidget* widget);

class HelpKeyFilter final : public QObject {
  public:
    // `open` receives the help key of the focused window, or an empty key for the contents.
    explicit HelpKeyFilter(std::function<void(const std::string& key)> open,
                           QObject* parent = nullptr)
        : QObject(parent), open_(std::move(open)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const std::string&)> open_;
};

}  // namespace tp::shell::ui
