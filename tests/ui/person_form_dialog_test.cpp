// The person form's window as a person uses it: typing into the entries and OK writes the person,
// the Type radios and entries are enabled as the presenter says, the Confidential Comments tab
// shows and hides with the type, the Comments label turns red, Print stays visible but disabled
// without the report window, Help asks for the window's topic, and Dial hands a "tel:" URI to the
// desktop launcher.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "people/ui/desktop_dialler.h"
#include "people/ui/person_form_dialog.h"
#include "shell/startup.h"
#include "shell/ui/help_keys.h"
#include "shell/ui/qt_text.h"
#include "support/temp_folder.h"
#include "ui_fixture.h"

namespace tp::people::ui {
namespace {

using shell::RequestedAction;
using shell::WindowResult;
using users::PersonType;

// A dialler that never dials; every request reports NoHandler, for tests that do not press Dial.
class NoDialler final : public Dialler {
  public:
    DialReport dial(const DialRequest&) override { return DialReport::NoHandler; }
};

class PersonFormDialogTest : public ::testing::Test {
  protected:
    // Each test starts logged in as the first user at access level 2, the level that the log-in
    // test treats as administrator.
    void SetUp() override {
        ui.session->GlobalUser = std::string(shell::kFirstUserName);
        ui.session->GlobalUserAccess = 2;
    }

    // The form for a request, started; the PEOPLE buffer is prepared by the caller for Change.
    std::unique_ptr<PersonFormDialog> form(RequestedAction action, Dialler& dialler) {
        // The request carries the PEOPLE buffer's stamp position, so for Change the caller must
        // first read the person into the buffer with its stamp; start must succeed before the
        // window is shown.
        auto dialog = std::make_unique<PersonFormDialog>(
            *ui.session, shell::WindowRequest{action, ui.session->buffers.of<Person>().stamp.pos},
            windows, dialler);
        EXPECT_TRUE(dialog->start());
        return dialog;
    }

    // Reads the stored person with this number through PERSONNUMBER_KEY; the tests take an empty
    // result to mean the person is not stored, for example after a cancelled insert.
    std::optional<Person> stored(Long number) {
        Person p;
        p.PersonNumber = number;
        if (ui.store->get("PERSONNUMBER_KEY", p)) return std::nullopt;
        return p;
    }

    // A real mouse click sent through QTest, so the widget reacts as it would to a user rather
    // than to a direct call.
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    test::UiSession ui;
    shell::WindowTable windows;
    NoDialler noDialler;
};

TEST_F(PersonFormDialogTest, TypingAndOkWritesThePerson) {
    auto dialog = form(RequestedAction::Insert, noDialler);
    ASSERT_TRUE(test::showActive(*dialog));
    // An insert opens with focus in Short Name, so the first typed text lands there.
    ASSERT_EQ(QApplication::focusWidget(), dialog->entry(PersonField::ShortName));
    test::typeText("carl");
    click(dialog->typeRadio(PersonType::Limited));
    dialog->entry(PersonField::LastName)->setFocus();
    test::typeText("Lind");
    dialog->entry(PersonField::PhoneNumber)->setFocus();
    test::typeText("555-0100");
    // The Comments entry lies on another tab page, which stays hidden until that tab is current,
    // and Qt gives no focus to a hidden widget.
    dialog->tabs()->setCurrentIndex(PersonFormDialog::CommentsTab);
    dialog->entry(PersonField::Comments)->setFocus();
    test::typeText("Met at the fair");
    click(dialog->okButton());

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->presenter().result(), WindowResult::Completed);
    const std::optional<Person> p = stored(2);  // the first user's entry is person 1
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ShortName, "carl");
    EXPECT_EQ(p->LastName, "Lind");
    EXPECT_EQ(p->PhoneNumber, "555-0100");
    EXPECT_EQ(p->Comments, "Met at the fair");
    // The chosen radio is stored as the type's text, and the owner is the logged-in user.
    EXPECT_EQ(p->Type, "Limited");
    EXPECT_EQ(p->User, std::string(shell::kFirstUserName));
}

TEST_F(PersonFormDialogTest, RadiosAndEntriesFollowTheRules) {
    auto adding = form(RequestedAction::Insert, noDialler);
    // A new person defaults to Private; the User type cannot be chosen by hand, and the Limited
    // users button is disabled at first.
    EXPECT_TRUE(adding->typeRadio(PersonType::Private)->isChecked());
    EXPECT_FALSE(adding->typeRadio(PersonType::User)->isEnabled());
    for (const PersonType t : {PersonType::Open, PersonType::Private, PersonType::Limited})
        EXPECT_TRUE(adding->typeRadio(t)->isEnabled());
    EXPECT_FALSE(adding->limitedUsersButton()->isEnabled());
    // Closed before the second form, which is made under another user.
    adding->reject();

    // A General User looking at another user's entry: view only, no type to choose.
    ui.session->GlobalUser = "bob";
    ui.session->GlobalUserAccess = 0;
    auto& b = ui.session->buffers.of<Person>();
    b.clear();
    b.record.PersonNumber = 1;
    ASSERT_TRUE(ui.store->get("PERSONNUMBER_KEY", b.record, &b.stamp, true).ok());
    auto viewing = form(RequestedAction::Change, noDialler);
    EXPECT_TRUE(viewing->typeRadio(PersonType::User)->isChecked());
    for (const PersonType t : kTypeRadios)
        EXPECT_FALSE(viewing->typeRadio(t)->isEnabled());
    // Entries and OK are disabled, as are all the radios, while Cancel still works; the owner
    // field shows the first user and cannot be edited.
    EXPECT_FALSE(viewing->entry(PersonField::ShortName)->isEnabled());
    EXPECT_FALSE(viewing->entry(PersonField::Email)->isEnabled());
    EXPECT_FALSE(viewing->entry(PersonField::Comments)->isEnabled());
    EXPECT_FALSE(viewing->okButton()->isEnabled());
    EXPECT_TRUE(viewing->cancelButton()->isEnabled());
    EXPECT_EQ(viewing->ownerField()->text(), QString::fromLatin1(shell::kFirstUserName.data()));
    EXPECT_TRUE(viewing->ownerField()->isReadOnly());
}

TEST_F(PersonFormDialogTest, TabsFollowTypeAndText) {
    auto dialog = form(RequestedAction::Insert, noDialler);
    ASSERT_TRUE(test::showActive(*dialog));
    QTabWidget* tabs = dialog->tabs();
    // The Confidential Comments tab is shown for Private and hidden for Open, following each click
    // on a radio.
    EXPECT_TRUE(tabs->isTabVisible(PersonFormDialog::ConfidentialTab));
    click(dialog->typeRadio(PersonType::Open));
    EXPECT_FALSE(tabs->isTabVisible(PersonFormDialog::ConfidentialTab));
    click(dialog->typeRadio(PersonType::Private));
    EXPECT_TRUE(tabs->isTabVisible(PersonFormDialog::ConfidentialTab));

    // The Comments tab turns red as soon as its entry holds text and goes back when it is emptied:
    // one character is typed, then removed.
    const QColor before = tabs->tabBar()->tabTextColor(PersonFormDialog::CommentsTab);
    EXPECT_NE(before, QColor(Qt::red));
    tabs->setCurrentIndex(PersonFormDialog::CommentsTab);
    dialog->entry(PersonField::Comments)->setFocus();
    test::typeText("x");
    EXPECT_EQ(tabs->tabBar()->tabTextColor(PersonFormDialog::CommentsTab), QColor(Qt::red));
    test::pressKey(Qt::Key_Backspace);
    EXPECT_NE(tabs->tabBar()->tabTextColor(PersonFormDialog::CommentsTab), QColor(Qt::red));

    const QStringList names = {"General", "Mailing Address", "Comments", "Confidential Comments",
                               "Anniversaries"};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(tabs->tabText(i), names[i]);
    // An insert cannot use Change or Delete.
    EXPECT_EQ(dialog->windowTitle(), "Update PEOPLE");
    EXPECT_FALSE(dialog->changeButton()->isEnabled());
    EXPECT_FALSE(dialog->deleteButton()->isEnabled());
}

TEST_F(PersonFormDialogTest, PrintIsDisabledUntilTheReportExists) {
    auto without = form(RequestedAction::Insert, noDialler);
    // Print is laid out but disabled while no PersonReport window is registered.
    EXPECT_TRUE(without->printButton()->isVisibleTo(without.get()));
    EXPECT_FALSE(without->printButton()->isEnabled());
    without->reject();

    // Registering a PersonReport window before the next form is made is enough to enable Print on
    // that form.
    windows.set(shell::WindowId::PersonReport, [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Completed;
    });
    auto with = form(RequestedAction::Insert, noDialler);
    EXPECT_TRUE(with->printButton()->isEnabled());
}

TEST_F(PersonFormDialogTest, CancelAfterTypingAsksAndDropsTheReservedPerson) {
    auto dialog = form(RequestedAction::Insert, noDialler);
    ASSERT_TRUE(test::showActive(*dialog));
    test::typeText("dora");
    // Typing alone already reserves person 2 in the store, before any OK.
    ASSERT_TRUE(stored(2));
    // Escape asks first: No keeps the window and returns focus to Short Name, then Yes on Cancel
    // closes it and removes the reserved person.
    ui.prompter.answers = {kNo};
    test::pressKey(Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->entry(PersonField::ShortName));
    ui.prompter.answers = {kYes};
    click(dialog->cancelButton());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(stored(2));
}

TEST_F(PersonFormDialogTest, HelpAsksForTheWindowsTopic) {
    std::string asked;
    // The filter is installed on the whole application to catch the help request, and it is
    // removed before it goes out of scope so the application keeps no pointer to it.
    shell::ui::HelpKeyFilter filter([&](const std::string& key) { asked = key; });
    qApp->installEventFilter(&filter);
    auto dialog = form(RequestedAction::Insert, noDialler);
    ASSERT_TRUE(test::showActive(*dialog));
    click(dialog->findChild<QPushButton*>(QStringLiteral("help")));
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(asked, "~Person_Information_Window");
}

// After another station saved the person first: the form shows that version, Ctrl+' in an entry
// puts back what was typed there, Ditto the rest, and OK saves them over the new version.
TEST_F(PersonFormDialogTest, CtrlQuoteAndDittoRecallTheEditAfterAnotherSave) {
    // Person 7 is stored and read into the PEOPLE buffer with its stamp, as a Change would find
    // it.
    Person p;
    p.PersonNumber = 7;
    p.ShortName = "dora";
    p.Type = "Open";
    p.User = std::string(shell::kFirstUserName);
    ASSERT_TRUE(ui.store->add(p).ok());
    auto& buffer = ui.session->buffers.of<Person>();
    buffer.clear();
    buffer.record.PersonNumber = 7;
    ASSERT_TRUE(ui.store->get("PERSONNUMBER_KEY", buffer.record, &buffer.stamp, true).ok());
    auto dialog = form(RequestedAction::Change, noDialler);
    ASSERT_TRUE(test::showActive(*dialog));
    const auto line = [&](PersonField field) {
        return qobject_cast<QLineEdit*>(dialog->entry(field));
    };
    EXPECT_FALSE(dialog->dittoButton()->isEnabled()) << "nothing to recall yet";
    line(PersonField::LastName)->setFocus();
    test::typeText("Mine");
    line(PersonField::PhoneNumber)->setFocus();
    test::typeText("555 0100");

    Person theirs;  // the other station's save, with a stamp of its own
    theirs.PersonNumber = 7;
    store::Stamp stamp;
    // Read with a stamp of its own and saved, the other station's version replaces the one the
    // form was opened on.
    ASSERT_TRUE(ui.store->get("PERSONNUMBER_KEY", theirs, &stamp, true).ok());
    theirs.FirstName = "Theirs";
    ASSERT_TRUE(ui.store->put(theirs, stamp).ok());

    ui.prompter.answers = {kOk, kCancel};  // back to the form
    // OK now meets the newer version: the form stays open and shows it, without what was typed,
    // and Ditto becomes usable because there is an edit to recall.
    click(dialog->okButton());
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(line(PersonField::FirstName)->text(), "Theirs");
    EXPECT_EQ(line(PersonField::LastName)->text(), "");
    EXPECT_TRUE(dialog->dittoButton()->isEnabled());

    line(PersonField::LastName)->setFocus();
    // Ctrl+' restores the typed text in the focused entry only; Ditto then restores the other
    // entries.
    QTest::keyClick(line(PersonField::LastName), Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_EQ(line(PersonField::LastName)->text(), "Mine");
    EXPECT_EQ(line(PersonField::PhoneNumber)->text(), "") << "only the entry with the cursor";
    click(dialog->dittoButton());
    EXPECT_EQ(line(PersonField::PhoneNumber)->text(), "555 0100");
    EXPECT_EQ(stored(7)->LastName, "") << "nothing written before OK";

    // The second OK saves the recalled entries over the newer version and keeps that version's
    // first name.
    click(dialog->okButton());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(stored(7)->LastName, "Mine");
    EXPECT_EQ(stored(7)->PhoneNumber, "555 0100");
    EXPECT_EQ(stored(7)->FirstName, "Theirs");
}

// A script standing for a desktop program: `body` is its shell text.
std::filesystem::path script(const test::TempFolder& folder, const char* name,
                             const std::string& body) {
    // The stream closes at the end of the block, before the permissions change and before the
    // script can run.
    const std::filesystem::path path = folder.path() / name;
    {
        std::ofstream out(path);
        out << "#!/bin/sh\n" << body << "\n";
    }
    // owner_all replaces the permissions, giving the owner read, write and run rights and no one
    // else any.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

TEST_F(PersonFormDialogTest, DialHandsATelUriToTheLauncherAndSaysSo) {
    test::TempFolder folder;
    const std::filesystem::path dialled = folder.path() / "dialled";
    // The launcher writes its first argument to the file named dialled; the query answers with a
    // desktop file, so a tel handler counts as present.
    const auto launcher =
        script(folder, "launch", "printf '%s' \"$1\" > '" + dialled.string() + "'");
    const auto query = script(folder, "query", "echo softphone.desktop");
    DesktopDialler dialler(shell::ui::toQString(launcher.string()),
                           shell::ui::toQString(query.string()));
    auto dialog = form(RequestedAction::Insert, dialler);
    ASSERT_TRUE(test::showActive(*dialog));
    dialog->entry(PersonField::PhoneNumber)->setFocus();
    // The entry keeps only "+1 (555) 010-9999 e" of this text, as both the URI and the message
    // show; the blanks go into the URI as %20.
    test::typeText("+1 (555) 010-9999 ext 12");
    click(dialog->dialButton());
    QFile file(shell::ui::toQString(dialled.string()));
    // The launcher may run after the click returns, so the test polls for up to ten seconds until
    // the file has content.
    EXPECT_TRUE(QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, 10000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "tel:+1%20(555)%20010-9999%20e");
    ASSERT_EQ(ui.prompter.shown.size(), 1u);
    EXPECT_EQ(ui.prompter.shown[0].text,
              "The number +1 (555) 010-9999 e was handed to the telephone program.");
}

// Without a program for "tel:" links the user is told, and nothing is launched.
TEST_F(PersonFormDialogTest, DialWithoutATelephoneProgramSaysSo) {
    test::TempFolder folder;
    const std::filesystem::path launched = folder.path() / "launched";
    const auto launcher = script(folder, "launch", "touch '" + launched.string() + "'");
    // Two ways of lacking a handler: a query that prints nothing, and a query program that does
    // not exist.
    const auto none = script(folder, "query", "exit 0");
    for (const QString& query :
         {shell::ui::toQString(none.string()), QStringLiteral("/no/such/xdg-mime")}) {
        SCOPED_TRACE(query.toStdString());
        ui.prompter.shown.clear();
        DesktopDialler dialler(shell::ui::toQString(launcher.string()), query);
        // Called directly, the dialler reports NoHandler for a number and NoNumber for an empty
        // one, before any form is involved.
        EXPECT_EQ(dialler.dial({"555 0100", "dora"}), DialReport::NoHandler);
        EXPECT_EQ(dialler.dial({"", "dora"}), DialReport::NoNumber);
        auto dialog = form(RequestedAction::Insert, dialler);
        ASSERT_TRUE(test::showActive(*dialog));
        dialog->entry(PersonField::PhoneNumber)->setFocus();
        test::typeText("555 0100");
        click(dialog->dialButton());
        ASSERT_EQ(ui.prompter.shown.size(), 1u);
        EXPECT_TRUE(
            ui.prompter.shown[0].text.starts_with("The number 555 0100 could not be "
                                                  "dialled"));
        // The typed number makes the form ask before closing; answering Yes lets it close, so the
        // next round starts from a fresh form.
        ui.prompter.answers = {kYes};
        dialog->reject();
    }
    // Neither round may have run the launcher.
    EXPECT_FALSE(std::filesystem::exists(launched));
}

}  // namespace
}  // namespace tp::people::ui
