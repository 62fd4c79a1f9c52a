// Makes the window pictures of docs/screenshots (forms, lists, user administration, group lists,
// Look Forward, History, group assignment, reports): a new data folder in a temporary configuration
// folder, filled with a few people and assignments through the store, then the desktop program's
// own frame and table of windows, each window opened the way the program opens it, grabbed to PNG
// and closed. The clock is fixed, so the pictures come out the same on every run. Usage:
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
#include <tuple>
#include <vector>

#include "app/ui/desktop_windows.h"
#include "people/anniversaries.h"
#include "reports/catalogue.h"
#include "reports/ui/page_painter.h"
#include "reports/ui/preview_dialog.h"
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
#include "store/crypto.h"
#include "store/dates.h"
#include "store/store.h"
#include "store/warnings.h"
#include "users/ui/user_dialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace tp;
using shell::WindowId;
using shell::ui::toQString;
using shell::ui::toStdString;
namespace frame = shell::ui::frame;

// Tuesday 10 June 2025, 10:00.
const Long kToday = dayNumber(2025, 6, 10);
constexpr Long kNow = 10 * kHundredthsPerHour;
// The user who logs in: a System Administrator of the office, not the installation's first user.
const std::string kUser = "MWALKER";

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

// ---- Sample data ------------------------------------------------------------------------------

struct SamplePerson {
    const char* shortName;
    const char* last;
    const char* first;
    const char* position;
    const char* organization;
    const char* phone;
    const char* email;
    const char* type;
    const char* address;
    const char* comments;
};

const SamplePerson kPeople[] = {
    {"Anna", "Berg", "Anna", "Head of Finance", "Nordwind Trading", "+46 8 555 0142",
     "anna.berg@nordwind.example", "Open", "Nordwind Trading\nKungsgatan 12\n111 43 Stockholm",
     "Prefers meetings before noon.\nBudget owner for the logistics projects."},
    {"Carlos", "Mendes", "Carlos", "Logistics Coordinator", "Nordwind Trading", "+46 8 555 0178",
     "carlos.mendes@nordwind.example", "Open", "", ""},
    {"Dana", "Whitfield", "Dana", "Office Manager", "Whitfield & Partners", "+44 20 7946 0321",
     "dana@whitfield.example", "Open", "", ""},
    {"Erik", "Holm", "Erik", "IT Support", "Nordwind Trading", "+46 8 555 0190",
     "erik.holm@nordwind.example", "Open", "", ""},
    {"Farah", "Qureshi", "Farah", "Auditor", "Qureshi Audit Ltd", "+44 161 496 0750",
     "farah@qureshi-audit.example", "Private", "", ""},
    {"Greta", "Lindqvist", "Greta", "Sales Lead", "Nordwind Trading", "+46 8 555 0115",
     "greta.lindqvist@nordwind.example", "Open", "", ""},
};

struct SampleAssignment {
    const char* name;
    int person;  // index into kPeople
    int priority;
    int dueFromToday;
    const char* repeatType;
    int repNumber;
    const char* weekInMonth;
    const char* weekDay;
    int dayNo;
    const char* comments;
};

const SampleAssignment kAssignments[] = {
    {"Monthly budget report", 0, 1, 0, "Specific Weekday", 0, "2nd", "Tuesday", 2,
     "Figures from all three departments.\nSend a copy to the auditor."},
    {"Check the warehouse stock list", 1, 2, -3, "Weeks after Last Due", 2, "", "", 0, ""},
    {"Renew the office lease", 2, 3, -1, "No Repeats", 0, "", "", 0, ""},
    {"Back up the file server", 3, 2, 0, "Days after Last Due", 7, "", "", 0, ""},
    {"Prepare the audit documents", 4, 4, -6, "No Repeats", 0, "", "", 0, ""},
    {"Call the new customers", 5, 5, 0, "No Repeats", 0, "", "", 0, ""},
    {"Order printer paper", 2, 9, 4, "No Repeats", 0, "", "", 0, ""},
    {"Plan the summer party", 5, 7, 14, "No Repeats", 0, "", "", 0, ""},
};

std::string logLine(Long day, const char* time) {
    std::string user = kUser;
    user.resize(15, ' ');
    return std::string("Created ") + time + " " + toStdString(shell::ui::longDateText(day)) +
           " By " + user + "\r";
}

// The user with the records a user has: the log-in, an address book entry and preferences.
bool addUser(store::Store& store, Long personNumber) {
    User user;
    user.UserName = kUser;
    user.LastName = "Walker";
    user.FirstName = "Maria";
    user.Department = "Administration";
    user.Password = store::hashPassword("walker-2025");
    user.AccessLevel = 2;
    Person person;
    person.ShortName = kUser;
    person.PersonNumber = personNumber;
    person.User = kUser;
    person.Type = "User";
    person.LastName = user.LastName;
    person.FirstName = user.FirstName;
    person.Organization = "Nordwind Trading";
    UserPref prefs;
    prefs.UserName = kUser;
    prefs.Priority = 5;
    for (const store::Error& e : {store.add(user), store.add(person), store.add(prefs)}) {
        if (e) {
            std::cerr << "tp_screenshots: user: " << e.describe() << '\n';
            return false;
        }
    }
    return true;
}

// Reminders of the user that have fallen due, for Current Reminders.
bool addReminders(store::Store& store) {
    const struct {
        Long assignment;
        int dayFromToday;
        const char* note;
        Byte alarm;
    } reminders[] = {
        {1, -2, "Ask Anna for the department figures", 1},
        {1, 0, "Book the meeting room for Tuesday", 0},
        {3, -1, "Landlord wants an answer by Friday", 1},
        {5, 0, "Collect last year's audit report", 1},
    };
    Long number = 1;
    for (const auto& r : reminders) {
        Reminder rem;
        rem.RemindNumber = number++;
        rem.AssignNumber = r.assignment;
        rem.Date = kToday + r.dayFromToday;
        rem.Note = r.note;
        rem.AlarmFlag = r.alarm;
        rem.User = kUser;
        if (const store::Error e = store.add(rem)) {
            std::cerr << "tp_screenshots: reminder: " << e.describe() << '\n';
            return false;
        }
    }
    return true;
}

// Assignments another user gave to the user and the user has not opened yet, for Unseen.
bool addUnseen(store::Store& store, Long number) {
    const struct {
        const char* name;
        int priority;
        int dueFromToday;
    } unseen[] = {
        {"Review the new travel policy", 3, 5},
        {"Approve the conference budget", 2, 2},
    };
    for (const auto& u : unseen) {
        Assignment a;
        a.AssignNumber = number++;
        a.Name = u.name;
        a.Person = kUser;
        a.PersonNumber = 2;
        a.UserName = "JDOE";
        a.Priority = static_cast<Byte>(u.priority);
        a.DueDate = kToday + u.dueFromToday;
        a.AssignedDate = kToday - 1;
        a.RepeatType = "No Repeats";
        if (const store::Error e = store.add(a)) {
            std::cerr << "tp_screenshots: assignment " << u.name << ": " << e.describe() << '\n';
            return false;
        }
    }
    return true;
}

bool addSampleData(store::Store& store) {
    Long number = 2;  // the first user's entry is person 1
    if (!addUser(store, number++)) return false;
    std::vector<Long> numbers;
    for (const SamplePerson& s : kPeople) {
        Person p;
        p.ShortName = s.shortName;
        p.PersonNumber = number;
        p.User = kUser;
        p.Type = s.type;
        p.LastName = s.last;
        p.FirstName = s.first;
        p.PositionHeld = s.position;
        p.Organization = s.organization;
        p.PhoneNumber = s.phone;
        p.Email = s.email;
        p.Date = kToday - 40;
        p.MailAddress = s.address;
        p.Comments = s.comments;
        if (const store::Error e = store.add(p)) {
            std::cerr << "tp_screenshots: person " << s.shortName << ": " << e.describe() << '\n';
            return false;
        }
        numbers.push_back(number++);
    }
    Long assignNumber = 1;
    for (const SampleAssignment& s : kAssignments) {
        const auto who = static_cast<std::size_t>(s.person);
        Assignment a;
        a.AssignNumber = assignNumber++;
        a.Name = s.name;
        a.Person = kPeople[who].shortName;
        a.PersonNumber = numbers[who];
        a.UserName = kUser;
        a.Priority = static_cast<Byte>(s.priority);
        a.DueDate = kToday + s.dueFromToday;
        a.AssignedDate = kToday - 21;
        a.RepeatType = s.repeatType;
        a.RepNumber = static_cast<Short>(s.repNumber);
        a.WeekInMonth = s.weekInMonth;
        a.WeekDay = s.weekDay;
        a.DayNo = static_cast<Byte>(s.dayNo);
        a.GeneralMemo = s.comments;
        a.Log = logLine(a.AssignedDate, "09:15");
        if (const store::Error e = store.add(a)) {
            std::cerr << "tp_screenshots: assignment " << s.name << ": " << e.describe() << '\n';
            return false;
        }
    }
    return addReminders(store) && addUnseen(store, assignNumber);
}

// Two colleagues of the user, the rights they share with her and a user group, for the user
// administration's windows.
bool addColleagues(store::Store& store) {
    const struct {
        const char* name;
        const char* last;
        const char* first;
        const char* department;
        Byte level;
    } colleagues[] = {{"JBROWN", "Brown", "James", "Sales", 0},
                      {"TNGUYEN", "Nguyen", "Thi", "Accounts", 1}};
    std::vector<store::Error> results;
    for (const auto& c : colleagues) {
        User u;
        u.UserName = c.name;
        u.LastName = c.last;
        u.FirstName = c.first;
        u.Department = c.department;
        u.AccessLevel = c.level;
        u.Password = store::hashPassword("colleague-1");
        UserAssgn givesTo{c.name, kUser};
        UserView views{c.name, kUser};
        UsGrpUser member{"Sales team", c.name};
        results.push_back(store.add(u));
        results.push_back(store.add(givesTo));
        results.push_back(store.add(views));
        results.push_back(store.add(member));
    }
    UserAssgn assignsToHer{kUser, "JBROWN"};
    UserGroup team;
    team.Group = "Sales team";
    results.push_back(store.add(assignsToHer));
    results.push_back(store.add(team));
    for (const store::Error& e : results) {
        if (e) {
            std::cerr << "tp_screenshots: colleagues: " << e.describe() << '\n';
            return false;
        }
    }
    return true;
}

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

// A project over the first three assignments and a group list of two people, for the project and
// group list reports.
bool addReportSamples(store::Store& store) {
    const auto added = [&store](auto record) {
        const store::Error e = store.add(record);
        if (e) std::cerr << "tp_screenshots: report samples: " << e.describe() << '\n';
        return !e;
    };
    const Project office{"Office move", 1, kUser, "Open",
                         "Movers booked for the last week of June."};
    if (!added(office)) return false;
    for (Long a : {1, 2, 3})
        if (!added(ProjAssgn{office.Name, office.ProjNumber, a, kUser})) return false;
    // Three assignments concluded in the last weeks, for History.
    const std::tuple<Long, const char*, const char*, Long, int> concluded[] = {
        {20, "Send the quarterly VAT return", "Anna", 3, 9},
        {21, "Replace the meeting room projector", "Erik", 6, 5},
        {22, "Sign the cleaning contract", "Dana", 5, 2},
    };
    for (const auto& [number, name, person, personNumber, daysAgo] : concluded) {
        Assignment a;
        a.AssignNumber = number;
        a.Name = name;
        a.Person = person;
        a.PersonNumber = personNumber;
        a.UserName = kUser;
        a.Priority = 3;
        a.AssignedDate = kToday - 30;
        a.DueDate = kToday - daysAgo - 1;
        a.CloseDate = kToday - daysAgo;
        a.RepeatType = "No Repeats";
        if (!added(a)) return false;
    }
    if (!added(GroupList{"Finance team", 1, kUser})) return false;
    for (const auto& [name, number] : {std::pair{"Anna", 3}, std::pair{"Farah", 7}})
        if (!added(GroupPeople{"Finance team", 1, name, number})) return false;
    return true;
}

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

// Projects of each type beside the report's one, and anniversaries over the coming weeks, for
// Browse Projects and Upcoming Anniversaries.
bool addProjectSamples(store::Store& store) {
    std::vector<store::Error> results;
    const auto add = [&results, &store](auto record) { results.push_back(store.add(record)); };
    add(Project{"Annual audit", 2, kUser, "Limited", ""});
    add(Project{"Customer survey", 3, "JDOE", "Open", ""});
    add(Project{"Website relaunch", 4, kUser, "Private", ""});
    add(ProjAssgn{"Annual audit", 2, 5, kUser});
    const struct {
        Long person;
        const char* shortName;
        Long date;
        const char* note;
    } days[] = {{3, "Anna", dayNumber(1984, 6, 14), "Birthday"},
                {4, "Carlos", dayNumber(2019, 6, 20), "Five years with Nordwind"},
                {8, "Greta", dayNumber(1991, 7, 2), "Birthday"},
                {5, "Dana", dayNumber(2010, 7, 8), "Whitfield & Partners founded"}};
    for (const auto& d : days) {
        add(Anniversary{d.date, d.note, d.shortName, d.person, people::dayOfYear(d.date)});
    }
    for (const store::Error& e : results) {
        if (e) {
            std::cerr << "tp_screenshots: projects and anniversaries: " << e.describe() << '\n';
            return false;
        }
    }
    return true;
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
    anna.ShortName = kPeople[0].shortName;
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
