// The member list is rebuilt from the presenter after every button; Insert follows the name entry
// as the user types (it works only with a name). A refused OK puts the focus back on the name.
#include "people/ui/group_list_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "shell/ui/dialog_parts.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/qt_text.h"

namespace tp::people::ui {

using shell::ui::toQString;
using shell::ui::toStdString;

// The constructor only builds widgets from the presenter's texts; the name, creator and members
// are filled in later by start.
GroupListDialog::GroupListDialog(shell::Session& session, const shell::WindowRequest& request,
                                 shell::Windows& windows, QWidget* parent)
    : QDialog(parent), presenter_(session, request, windows) {
    const GroupListFormTexts& t = presenter_.texts();
    shell::ui::nameWindow(*this, "GroupListDialog", GroupListFormPresenter::kHelpKey, t.title);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("groupName"));
    name_->setMaxLength(GroupListFormPresenter::kNameChars);
    name_->setToolTip(toQString(t.nameTip));
    // Each keystroke is handed to the presenter and then refresh runs, which also rebuilds the
    // member list and resets the buttons.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        presenter_.setName(toStdString(text));
        refresh();
    });
    shell::ui::addLabelledRow(form, t.nameLabel, name_, this);
    layout->addLayout(form);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("members"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({toQString(t.membersColumn), toQString(t.numberColumn)});
    layout->addWidget(list_);
    // clear and setCurrentItem inside refresh also emit currentItemChanged, and loading_ keeps
    // those emissions from being sent back to the presenter.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        if (loading_) return;
        // With no current item, indexOfTopLevelItem returns -1, which is passed on as the
        // selection.
        presenter_.select(list_->indexOfTopLevelItem(list_->currentItem()));
    });

    auto* buttons = new QHBoxLayout;
    // The helper adds each button to the row as it makes it; autoDefault is off so a focused
    // button never takes Return from OK, and an empty tip sets no tooltip.
    const auto button = [&](const std::string& text, const std::string& tip, const char* name) {
        auto* b = new QPushButton(toQString(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        if (!tip.empty()) b->setToolTip(toQString(tip));
        buttons->addWidget(b);
        return b;
    };
    insert_ = button(t.insert, t.insertTip, "insert");
    delete_ = button(t.remove, t.removeTip, "delete");
    print_ = button(t.print, t.printTip, "print");
    buttons->addStretch();
    // OK and Cancel get an empty tip, so they carry no tooltip.
    ok_ = button(t.ok, {}, "ok");
    ok_->setDefault(true);
    cancel_ = button(t.cancel, {}, "cancel");
    QPushButton* help = shell::ui::helpButton(t.help, this);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    auto* below = new QFormLayout;
    createdBy_ = new QLineEdit(this);
    createdBy_->setObjectName(QStringLiteral("createdBy"));
    createdBy_->setReadOnly(true);
    createdBy_->setFocusPolicy(Qt::NoFocus);
    shell::ui::addLabelledRow(below, t.createdBy, createdBy_, this);
    layout->addLayout(below);

    connect(insert_, &QPushButton::clicked, this, [this] {
        presenter_.insertMembers();
        refresh();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        presenter_.removeMember();
        refresh();
    });
    // Printing leaves the members unchanged, so no refresh follows it.
    connect(print_, &QPushButton::clicked, this, [this] { presenter_.print(); });
    connect(ok_, &QPushButton::clicked, this, &GroupListDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &GroupListDialog::reject);
    shell::ui::setTabChain({name_, list_, insert_, delete_, print_, ok_, cancel_, help});
}

// The name and creator are written only here; refresh never rewrites them, so later typing is not
// overwritten.
bool GroupListDialog::start() {
    if (!presenter_.open()) return false;
    name_->setText(toQString(presenter_.name()));
    createdBy_->setText(toQString(presenter_.createdBy()));
    refresh();
    name_->setFocus();
    return true;
}

// Rebuilds the member rows from the presenter with loading_ raised, then sets the three buttons
// from the presenter's flags.
void GroupListDialog::refresh() {
    loading_ = true;
    list_->clear();
    for (const GroupMember& m : presenter_.members())
        list_->addTopLevelItem(
            new QTreeWidgetItem({toQString(m.shortName), QString::number(m.personNumber)}));
    // A current() of -1 leaves no row highlighted; a current() of 2 highlights the third row.
    if (presenter_.current() >= 0) list_->setCurrentItem(list_->topLevelItem(presenter_.current()));
    loading_ = false;
    // The buttons are set after loading_ drops, from the member list just rebuilt.
    insert_->setEnabled(presenter_.insertEnabled());
    delete_->setEnabled(presenter_.removeEnabled());
    print_->setEnabled(presenter_.printEnabled());
}

void GroupListDialog::accept() {
    // The whole entry text is handed over again before ok(), so the presenter judges exactly the
    // name on screen.
    presenter_.setName(toStdString(name_->text()));
    if (shell::ui::finish(this, presenter_.ok())) return;
    // When ok() keeps the window, focus goes to the name only if the presenter refused the name;
    // otherwise it stays where it was.
    if (presenter_.nameRefused()) name_->setFocus();
}

void GroupListDialog::reject() {
    // The result of finish is not checked: a Cancel that keeps the window changes nothing on
    // screen.
    shell::ui::finish(this, presenter_.cancel());
}

shell::WindowOutcome runGroupListForm(shell::Session& session, const shell::WindowRequest& request,
                                      shell::Windows& windows, QWidget* parent) {
    // The outcome is read from the presenter whether or not exec ran.
    GroupListDialog dialog(session, request, windows, parent);
    if (dialog.start()) dialog.exec();
    return dialog.presenter().outcome();
}

}  // namespace tp::people::ui
