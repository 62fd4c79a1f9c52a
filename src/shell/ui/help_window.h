// The help viewer over a HelpBook: a topic list with a search field on the left (all topics while
// the field is empty, the book's search results otherwise) and the topic's text on the right, with
// back and forward through the topics seen, the contents page and the page on using help.
// HelpDesk owns the book, answers F1 in every window with the topic of that window's help key and
// connects the Help menu's items. The help window opens beside the window it was asked from,
// Escape closes it, and it outlives a dialog that opened it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "shell/help.h"
#include "store/translator.h"

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

namespace tp::shell::ui {

class HelpKeyFilter;
class MainFrame;

class HelpWindow final : public QWidget {
    Q_OBJECT

  public:
    HelpWindow(const HelpBook& book, const Translator& translator, QWidget* parent = nullptr);

    // Shows the topic of `key` (the contents when the book has none) and remembers it for Back.
    void showTopic(std::string_view key);
    // Puts the focus in the search field with its text selected.
    void startSearch();
    // The key of the topic shown.
    const std::string& currentKey() const { return history_.at(current_); }

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return search_; }
    QListWidget* topicList() const { return topics_; }

  private:
    void display();
    void listTopics();
    void step(int by);

    const HelpBook& book_;
    QLineEdit* search_ = nullptr;
    QListWidget* topics_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    std::vector<std::string> history_;
    std::size_t current_ = 0;
};

class HelpDesk final : public QObject {
    Q_OBJECT

  public:
    // Installs the F1 filter on the application; `frame` owns the help window while no modal
    // window is open.
    HelpDesk(HelpBook book, const Translator& translator, QWidget* frame);
    ~HelpDesk() override;

    // Opens the help window at the topic of `key`; an empty key opens the contents.
    HelpWindow* showTopic(std::string_view key);
    HelpWindow* startSearch();
    // Connects Contents, Search for Help On... and How to Use Help.
    void connectTo(MainFrame& frame);

    // The open help window, if any.
    HelpWindow* window() const { return window_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    HelpWindow* windowForUse();
    // Makes `owner` the help window's parent, keeping its place and whether it shows.
    void adopt(QWidget* owner);
    void placeBeside(const QWidget& caller);

    HelpBook book_;
    const Translator& translator_;
    QWidget* frame_;
    HelpKeyFilter* filter_ = nullptr;
    QPointer<HelpWindow> window_;
};

}  // namespace tp::shell::ui
