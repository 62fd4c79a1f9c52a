// Pieces every small dialog of the program is built from, so that they all look and behave the
// same: a labelled entry whose label carries the mnemonic, and an OK / Cancel row where Enter means
// OK and Esc means Cancel.
#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <string>
#include <string_view>

#include "shell/session.h"
#include "shell/window_request.h"

namespace tp::shell::ui {

struct OkCancel {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;  // the buttons' row, for buttons after them (Help)
};

// Names a window (for tests and style sheets), gives it its help topic for F1 and its title, the
// English text translated before.
void nameWindow(QWidget& window, const char* objectName, std::string_view helpKey,
                const std::string& title);

// Adds a row to the form with a label whose buddy is the field, or `buddy` when the field is a
// row of widgets.
void addLabelledRow(QFormLayout* form, std::string_view label, QWidget* field, QWidget* parent,
                    QWidget* buddy = nullptr);

// Adds the OK / Cancel row to the dialog's layout, wired to accept() and reject(), and fixes the
// dialog's size to its contents.
OkCancel addOkCancel(QDialog* dialog, QBoxLayout* layout, std::string_view ok,
                     std::string_view cancel);

// An entry that hides what is typed (a password), named for tests.
QLineEdit* hiddenEntry(const char* objectName, QWidget* parent);

// Sets the tab order along the widgets, in the order given.
void setTabChain(std::initializer_list<QWidget*> widgets);

// Closes the dialog the way its presenter's OK ended it (accepted or rejected, without calling the
// dialog's own overrides again); false when the window stays open.
bool finish(QDialog* dialog, WindowResult result);

}  // namespace tp::shell::ui
