// Makes the window pictures of docs/screenshots (forms, lists, user administration, group lists,
// Look Forward, History, group assignment, reports): a new data folder in a temporary configuration
// folder, filled with the sample records of sample_data.h, then the desktop program's own frame and
// table of windows, each window opened the way the program opens it, grabbed to PNG and closed.
// The clock is fixed, so the pictures come out the same on every run. Usage:
// tp_screenshots <output folder>.
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ui/desktop_windows.h"
#include "reports/catalogue.h"
#include "reports/ui/page_painter.h"
#include "reports/ui/preview_dialog.h"
#include "sample_data.h"
#include "shell/open_routine.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/translation.h"
#include "shell/ui/form_parts.h"
#include "shell/ui/frame_items.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/qt_text.h"
#include "shell/window_tables.h"
#include "store/dates.h"
#include "store/store.h"
#include "store/warnings.h"
#include "users/ui/user_dialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace tp;
using shell::WindowId;
using shell::ui::toQString;
namespace frame = shell::ui::frame;
using namespace tp::screenshots;

// A configuration folder of its own, removed at the end.
class TempHome {
  public:
    TempHome() {
        std::string pattern = (fs::temp_directory_path() / "tp-screenshots-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempHome() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// No one answers the boxes of an unattended run: each is reported and gets its default button.
class ReportingPrompter final : public Prompter {
  public:
    int show(const MessageBox& box) override {
        std::cerr << "tp_screenshots: message: " << box.text << '\n';
        ++shown;
        return box.defaultButton;
    }
    void endProgram(const std::string& text) override {
        std::cerr << "tp_screenshots: program ended: " << text << '\n';
        ++shown;
    }
    int shown = 0;
};

// Lets the event loop lay out and paint for a moment.
void settle(int milliseconds = 150) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The window as the desktop shows it: a dialog grabbed on its own has no title bar, so one is
// drawn above it in the style's look (the one the frame's child windows have).
QPixmap withTitleBar(QWidget& window) {
    const QPixmap body = window.grab();
    QStyleOptionTitleBar bar;
    bar.initFrom(&window);
    bar.text = window.windowTitle();
    bar.icon = window.windowIcon();
    bar.titleBarFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    bar.titleBarState = Qt::WindowActive;
    bar.state |= QStyle::State_Active;
    bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
    const int height = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &window);
    bar.rect = QRect(0, 0, body.width(), height);
    QPixmap picture(body.width(), body.height() + height);
    picture.fill(window.palette().color(QPalette::Window));
    QPainter painter(&picture);
    window.style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, &window);
    painter.drawPixmap(0, height, body);
    return picture;
}

class Shooter {
  public:
    explicit Shooter(fs::path folder) : folder_(std::move(folder)) {}

    bool save(QWidget& window, const char* file) {
        settle();
        const QString path = toQString((folder_ / file).string());
        const QPixmap picture = window.isWindow() ? withTitleBar(window) : window.grab();
        if (!picture.save(path, "PNG")) {
            std::cerr << "tp_screenshots: cannot write " << path.toStdString() << '\n';
            ++failures_;
            return false;
        }
        std::cout << "tp_screenshots: wrote " << path.toStdString() << '\n';
        return true;
    }

    // Runs `open`, which opens a modal window and returns when it is closed; the window is
    // grabbed once it is showing (after `before` has set it up) and then closed with Cancel (or
    // closed outright if Cancel keeps it open).
    void modal(const char* file, const std::function<void()>& open,
               const std::function<void(QDialog&)>& before = {}) {
        bool grabbed = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [this, &poll, file, &grabbed, &before] {
            QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            poll.stop();
            if (before) before(*dialog);
            grabbed = save(*dialog, file);
            if (dialog) dialog->reject();
            if (dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
        });
        poll.start();
        open();
        poll.stop();
        if (!grabbed) {
            std::cerr << "tp_screenshots: " << file << ": the window did not open\n";
            ++failures_;
        }
    }

    // Triggers a frame item that opens a child window of the frame, grabs that window at `size`
    // and closes it.
    void child(shell::ui::MainFrame& main, std::string_view item, QSize size, const char* file) {
        main.action(item)->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        if (!sub) {
            std::cerr << "tp_screenshots: " << file << ": no window opened\n";
            ++failures_;
            return;
        }
        sub->move(0, 0);
        sub->resize(size);
        save(*sub, file);
        sub->close();
        settle(50);
    }

    int failures() const { return failures_; }

  private:
    fs::path folder_;
    int failures_ = 0;
};

// Reads a record into its session buffer for a Change, watched as the lists read it.
template <class Record>
bool loadForChange(shell::Session& session, const char* key, Record record) {
    auto& buffer = session.buffers.of<Record>();
    buffer.clear();
    buffer.record = std::move(record);
    if (const store::Error e = session.store.get(key, buffer.record, &buffer.stamp, true)) {
        std::cerr << "tp_screenshots: " << key << ": " << e.describe() << '\n';
        return false;
    }
    return true;
}

// The request a list hands over with the record loadForChange read.
template <class Record>
shell::WindowRequest changeOf(const shell::Session& session) {
    return {shell::RequestedAction::Change, session.buffers.of<Record>().stamp.pos};
}

}  // namespace

// The group lists and the group list form, Look Forward and History (General), and the group
// assignment form.
void shootGroupsAndViews(Shooter& shoot, shell::ui::MainFrame& main, shell::Session& session,
                         app::ui::DesktopWindows& desktop) {
    shoot.child(main, frame::kGroupLists, {420, 260}, "group-lists.png");
    if (loadForChange(session, "GROUPNAME_KEY", GroupList{"Finance team", 0, {}}))
        shoot.modal("group-list-form.png", [&] {
            desktop.windows().run(WindowId::GroupListForm, session, changeOf<GroupList>(session));
        });
    shoot.child(main, frame::kLookForwardGeneral, {900, 360}, "look-forward.png");
    // History lists nothing until its period is set: the last month, as the user left it.
    UserPref prefs;
    prefs.UserName = kUser;
    store::Stamp stamp;
    if (!session.store.get("USERNAME_KEY", prefs, &stamp)) {
        prefs.HistStartDate = kToday - 30;
        prefs.HistEndDate = kToday;
        session.store.put(prefs, stamp);
    }
    shoot.child(main, frame::kHistoryGeneral, {900, 360}, "history.png");
    shoot.modal("group-assignment.png",
                [&] { main.action(frame::kAddAssignmentGroup)->trigger(); });
}

// Lays a report out as the program does and returns its pages (none when it fails).
std::vector<reports::Page> reportPages(shell::Session& session, reports::ReportKind kind) {
    reports::ReportContext context = reports::reportContext(
        session, [](Long day) { return shell::ui::toStdString(shell::ui::shortDateText(day)); });
    reports::ReportRun run(session.store, reports::makeReport(kind, context),
                           reports::PageSize::a4());
    reports::RunStatus status = run.begin();
    while (status == reports::RunStatus::Running)
        status = run.advance(100);
    return run.takePages();
}

// The Report Selection window, the preview (thumbnails, then zoomed) and the first page of one
// report of each family, in docs/screenshots/reports.
void shootReports(Shooter& shoot, const fs::path& out, shell::Session& session,
                  shell::ui::MainFrame& main) {
    // Shown with History (Person) chosen: the person selector and both dates.
    shoot.modal(
        "reports/report-selection.png", [&] { main.action(frame::kReports)->trigger(); },
        [](QDialog& dialog) {
            for (QRadioButton* type : dialog.findChildren<QRadioButton*>())
                if (type->text() == QStringLiteral("History (Person)")) type->click();
            if (auto* person = dialog.findChild<QLineEdit*>(QStringLiteral("person")))
                person->setText(QStringLiteral("Anna"));
        });
    shell::ReportOptions& o = session.reportOptions;
    o.clear();
    o.Secondary = 1;
    o.IncludeDueNow = 1;
    o.GenComms = 1;
    o.ListBy = 1;
    o.StartDate = kToday - 60;
    o.EndDate = kToday + 30;
    session.buffers.of<Project>().record = Project{"Office move", 1, kUser, "Open", {}};
    session.buffers.of<GroupList>().record = GroupList{"Finance team", 1, kUser};
    const std::pair<reports::ReportKind, const char*> families[] = {
        {reports::ReportKind::AssignmentsDueSummary, "reports/assignments-due.png"},
        {reports::ReportKind::LookForwardGeneral, "reports/look-forward.png"},
        {reports::ReportKind::HistoryGeneral, "reports/history.png"},
        {reports::ReportKind::ProjectFull, "reports/project.png"},
        {reports::ReportKind::ProjectAll, "reports/all-projects.png"},
        {reports::ReportKind::AddressBookByLastName, "reports/address-book.png"},
        {reports::ReportKind::PeopleInGroupList, "reports/group-list.png"},
    };
    for (const auto& [kind, file] : families) {
        o.EndDate = kToday + 30;  // Assignments Due sets it to today
        const std::vector<reports::Page> pages = reportPages(session, kind);
        if (pages.empty()) {
            std::cerr << "tp_screenshots: " << file << ": nothing laid out\n";
            continue;
        }
        const QString path = toQString((out / file).string());
        if (reports::ui::pageImage(pages[0], reports::PageSize::a4(), 1.5).save(path, "PNG"))
            std::cout << "tp_screenshots: wrote " << path.toStdString() << '\n';
        else
            std::cerr << "tp_screenshots: cannot write " << path.toStdString() << '\n';
    }
    o.EndDate = kToday + 30;
    const std::vector<reports::Page> pages =
        reportPages(session, reports::ReportKind::LookForwardGeneral);
    reports::ui::PreviewDialog preview({pages, reports::PageSize::a4(), session.translator, {}},
                                       &main);
    preview.resize(900, 700);
    preview.show();
    if (auto* across = preview.findChild<QSpinBox*>(QStringLiteral("across"))) across->setValue(2);
    shoot.save(preview, "reports/preview-thumbnails.png");
    preview.presenter().setZoom(reports::Zoom::P100);
    preview.refresh();
    shoot.save(preview, "reports/preview-zoomed.png");
    preview.close();
}

// On the active modal list window, once it shows, clicks the row holding `row` in its first
// column and presses the button with the text (a list dialog's Select), so a window that opens a
// chooser first can be pictured with a choice made.
void chooseOnNextModal(QTimer& poll, const QString& row, const QString& button) {
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&poll, row, button] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll.stop();
        if (auto* table = dialog->findChild<QTableView*>(QStringLiteral("list")))
            for (int r = 0; r < table->model()->rowCount(); ++r)
                if (table->model()->index(r, 0).data().toString() == row) {
                    const QPoint at = table->visualRect(table->model()->index(r, 0)).center();
                    for (QEvent::Type type :
                         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                        QMouseEvent click(type, at, table->viewport()->mapToGlobal(at),
                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(table->viewport(), &click);
                    }
                }
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == button) b->click();
    });
    poll.start();
}

// Browse Projects, the project form, Upcoming Anniversaries and the three deletion windows.
void shootProjectsAndDeletions(Shooter& shoot, shell::ui::MainFrame& main, shell::Session& session,
                               app::ui::DesktopWindows& desktop) {
    shoot.child(main, frame::kProjects, {520, 240}, "browse-projects.png");
    if (loadForChange(session, "AUTONUMBER_KEY", Project{"", 1, "", "", ""}))
        shoot.modal("project-form.png", [&] {
            desktop.windows().run(WindowId::ProjectForm, session, changeOf<Project>(session));
        });
    shoot.modal(
        "upcoming-anniversaries.png", [&] { main.action(frame::kAnniversaryDates)->trigger(); },
        [](QDialog& dialog) {
            auto* end = dialog.findChild<QLineEdit*>();
            end->setText(QStringLiteral("2025-07-10"));
            emit end->returnPressed();
        });
    shoot.modal(
        "delete-concluded.png", [&] { main.action(frame::kDeleteByDate)->trigger(); },
        [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("date"))
                ->setText(QStringLiteral("2025-01-01"));
        });
    shoot.modal(
        "delete-for-person.png", [&] { main.action(frame::kDeleteByPerson)->trigger(); },
        [](QDialog& dialog) {
            auto* person = dialog.findChild<QLineEdit*>(QStringLiteral("person"));
            person->setText(QStringLiteral("Anna"));
            emit person->editingFinished();
        });
    // The window opens the assignable people at once; Anna is chosen.
    QTimer choose;
    chooseOnNextModal(choose, QStringLiteral("Anna"), QStringLiteral("Select"));
    shoot.child(main, frame::kDeleteAnAssignment, {720, 260}, "delete-individual.png");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: tp_screenshots <output folder>\n";
        return 2;
    }
    const fs::path out = fs::absolute(argv[1]);
    std::error_code ec;
    fs::create_directories(out, ec);

    const TempHome home;
    ReportingPrompter prompter;
    shell::Settings settings = shell::Settings::load(home.path());
    shell::FileTranslator translator(fs::path(TASKPILOT_RESOURCE_DIR) / "translations",
                                     "en_US.UTF-8");
    const shell::LanguageChoice language = shell::chooseLanguage(translator, settings.language());
    if (language.error != shell::kTranslatorOk) {
        std::cerr << "tp_screenshots: " << language.errorText << '\n';
        return 1;
    }
    shell::StandardWarnings warnings(prompter, translator);
    fs::create_directories(settings.dataFolder(), ec);
    store::StoreOptions options;
    options.folder = settings.dataFolder();
    store::Error error;
    const std::unique_ptr<store::Store> store = store::Store::connect(options, error);
    if (!store) {
        std::cerr << "tp_screenshots: " << error.describe() << '\n';
        return 1;
    }
    shell::OpenRoutine opener(*store, warnings, prompter, translator);
    const FixedClock clock(LocalMoment{kToday, kNow});
    shell::Session session({*store, translator, prompter, warnings, opener, settings, clock},
                           home.path());
    session.languageFile = language.languageFile;
    shell::Startup startup(session);
    // The tables the report pictures read, open for the whole run as a report window opens them.
    shell::WindowTables reportTables(*store, opener);
    if (startup.openTables().ended || startup.prepareUsers().ended || !addSampleData(*store) ||
        !reportTables.open(
            {store::TableId::Project, store::TableId::ProjAssgn, store::TableId::ProjUser,
             store::TableId::GroupName, store::TableId::GroupPeople, store::TableId::People,
             store::TableId::PeoUser, store::TableId::UserView, store::TableId::Assignment}) ||
        !addReportSamples(*store))
        return 1;
    session.GlobalUser = kUser;
    session.GlobalUserAccess = 2;

    shell::ui::MainFrame main(translator);
    main.resize(1100, 720);
    main.show();
    shell::ui::showLoggedIn(main, session);
    app::ui::DesktopWindows desktop(session, main, assign::RuleTexts{});
    desktop.connectFrame();
    settle();

    Shooter shoot(out);
    Person anna;
    anna.ShortName = kFirstPerson;
    if (loadForChange(session, "SHORT_KEY", anna))
        shoot.modal("person-form.png", [&] {
            desktop.windows().run(WindowId::PersonForm, session, changeOf<Person>(session));
        });
    shoot.child(main, frame::kBrowsePeople, {760, 330}, "people-list.png");

    Assignment budget;
    budget.AssignNumber = 1;
    if (loadForChange(session, "NUMBER_KEY", budget))
        shoot.modal("assignment-form.png", [&] {
            desktop.windows().run(WindowId::AssignmentForm, session, changeOf<Assignment>(session));
        });
    if (loadForChange(session, "NUMBER_KEY", budget))
        shoot.modal("repeat-window.png", [&] {
            desktop.windows().run(WindowId::RepeatRules, session, changeOf<Assignment>(session));
        });
    shoot.child(main, frame::kAssignmentsDueNow, {840, 320}, "due-now.png");
    shoot.child(main, frame::kCurrentReminders, {840, 320}, "current-reminders.png");
    shoot.child(main, frame::kUnseenAssignments, {700, 280}, "unseen.png");

    if (addColleagues(*store)) {
        shoot.child(main, frame::kAddEditUsers, {780, 260}, "browse-users.png");
        shoot.child(main, frame::kUserGroups, {360, 240}, "user-groups.png");
        User walker;
        walker.UserName = kUser;
        if (loadForChange(session, "USERNAME_KEY", walker)) {
            users::ui::UserDialog form(session, changeOf<User>(session), desktop.windows(), &main);
            if (form.start()) {
                form.tabs()->setCurrentIndex(1);
                form.show();
                shoot.save(form, "user-rights.png");
                form.done(QDialog::Rejected);
            }
        }
        UserPref prefs;
        prefs.UserName = kUser;
        if (loadForChange(session, "USERNAME_KEY", prefs))
            shoot.modal("user-preferences.png", [&] {
                desktop.windows().run(WindowId::UserPreferences, session,
                                      changeOf<UserPref>(session));
            });
        shoot.modal("system-settings.png", [&] {
            desktop.windows().run(WindowId::SystemSettings, session,
                                  {shell::RequestedAction::Change});
        });
    }

    shootGroupsAndViews(shoot, main, session, desktop);
    fs::create_directories(out / "reports", ec);
    shootReports(shoot, out, session, main);
    // After the reports, whose pictures list the projects there are.
    if (addProjectSamples(*store)) shootProjectsAndDeletions(shoot, main, session, desktop);

    if (prompter.shown > 0) std::cerr << "tp_screenshots: messages were shown\n";
    return shoot.failures() == 0 && prompter.shown == 0 ? 0 : 1;
}
