// What the assignment form's tests share: a started station with Ann, Bob and their preferences,
// scripted nested windows and file dialog, and helpers that store assignments, reminders and
// project links and read them back. Failures of the store are made with temporary triggers on
// the station's own connection, so they happen at once and exactly where a test wants them.
#pragma once

#include <gtest/gtest.h>

#include "assign/assignment_form.h"
#include "support/iso_date.h"
#include "support/station_harness.h"

namespace tp::assign::test {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using shell::test::kToday;
using shell::test::Station;
using store::TableId;

// Dates as the tests write them: "2026-03-10".
using tp::test::isoDate;

class ScriptedFiles final : public shell::FileChooser {
  public:
    std::optional<std::filesystem::path> answer;
    std::vector<shell::SaveFileQuestion> asked;
    std::optional<std::filesystem::path> chooseSaveFile(
        const shell::SaveFileQuestion& question) override {
        asked.push_back(question);
        return answer;
    }
};

inline constexpr Long kPersonAnn = 11;
inline constexpr Long kPersonBob = 12;

// Ann (General User) gives assignments to Bob; Carl is a General User with no part in them and
// Root a System Administrator (the form knows users by the name and level of the log-in only).
// Ann's preferences default new assignments to priority 3 with "Assignee can conclude" set. The
// clock shows 10 March 2026, 09:30.
class AssignmentFormTest : public shell::test::StartedStationTest {
  protected:
    void prepare() override {
        // Every table the form uses exists, as it does once any station has used the form.
        tp::test::openTables(*station->store, {TableId::Project, TableId::ProjAssgn});
        addPerson("ann", kPersonAnn);
        addPerson("bob", kPersonBob);
        UserPref prefs;
        prefs.UserName = "ann";
        prefs.Priority = 3;
        prefs.AssigneeConclude = 1;
        ASSERT_TRUE(station->store->add(prefs).ok());
        for (const char* name : {"bob", "carl", "root"}) {
            prefs = {};
            prefs.UserName = name;
            ASSERT_TRUE(station->store->add(prefs).ok());
        }
        station->clock.set(LocalMoment{kToday, (9 * 60 + 30) * 6000});
        logIn("ann");
    }

    void addPerson(const char* shortName, Long number) {
        Person p;
        p.ShortName = shortName;
        p.PersonNumber = number;
        p.User = shortName;
        p.Type = "User";
        ASSERT_TRUE(station->store->add(p).ok());
    }

    shell::Session& session() { return station->session; }
    store::Store& store() { return *station->store; }
    shell::RecordBuffer<Assignment>& buffer() { return session().buffers.of<Assignment>(); }
    const std::vector<MessageBox>& shown() { return station->prompter.shown; }
    std::deque<int>& answers() { return station->prompter.answers; }

    void logIn(const char* user, Byte access = 0) {
        session().GlobalUser = user;
        session().GlobalUserAccess = access;
    }
    void confidentialComments(bool on) {
        session().buffers.of<SystemPref>().record.Confidential = on ? 1 : 0;
    }

    std::unique_ptr<AssignmentForm> form(RequestedAction request) {
        return std::make_unique<AssignmentForm>(
            session(), shell::WindowRequest{request, buffer().stamp.pos, fromList},
            FormServices{windows, files, isoDate, report, std::nullopt});
    }
    std::unique_ptr<AssignmentForm> openInsert() {
        buffer().clear();
        auto f = form(RequestedAction::Insert);
        EXPECT_TRUE(f->open());
        return f;
    }
    std::unique_ptr<AssignmentForm> openChange(Long number) {
        readWatched(number);
        auto f = form(RequestedAction::Change);
        EXPECT_TRUE(f->open());
        return f;
    }
    // As a list hands an assignment to the form: read again with change detection.
    void readWatched(Long number) {
        buffer().clear();
        buffer().record.AssignNumber = number;
        ASSERT_TRUE(store().get("NUMBER_KEY", buffer().record, &buffer().stamp, true).ok());
    }

    // Ann's assignment to Bob, already seen by him.
    Assignment sample() {
        Assignment a;
        a.Name = "Quarterly report";
        a.Person = "bob";
        a.PersonNumber = kPersonBob;
        a.UserName = "ann";
        a.Priority = 5;
        a.DueDate = kToday + 7;
        a.AssignedDate = kToday - 1;
        a.RepeatType = "No Repeats";
        a.Seen = 1;
        return a;
    }
    Long addAssignment(Assignment a) {
        store::Cursor last(store::ReadOrder{TableId::Assignment, "NUMBER_KEY"});
        store().setToEnd(last);
        store::StoredRow row;
        a.AssignNumber =
            store().previous(last, row) ? 1 : store::fromRow<Assignment>(row.row).AssignNumber + 1;
        EXPECT_TRUE(store().add(a).ok());
        return a.AssignNumber;
    }
    std::optional<Assignment> stored(Long number) {
        Assignment a;
        a.AssignNumber = number;
        if (store().get("NUMBER_KEY", a)) return std::nullopt;
        return a;
    }
    void addReminder(Long assignNumber, Long remindNumber, const char* note) {
        Reminder r;
        r.AssignNumber = assignNumber;
        r.RemindNumber = remindNumber;
        r.Note = note;
        r.Date = kToday + 2;
        ASSERT_TRUE(store().add(r).ok());
    }
    void addLink(Long assignNumber, Long projNumber, const char* name) {
        ProjAssgn link;
        link.AssignNumber = assignNumber;
        link.ProjNumber = projNumber;
        link.Name = name;
        ASSERT_TRUE(store().add(link).ok());
    }
    // Every record of T linked to the assignment, read in physical order.
    template <class T>
    std::vector<T> linkedTo(Long number, Long T::*field) {
        std::vector<T> found;
        store::Cursor c(store::ReadOrder{store::RecordTable<T>::id, ""});
        store().setToStart(c);
        store::StoredRow row;
        while (store().next(c, row).ok()) {
            T record = store::fromRow<T>(row.row);
            if (record.*field == number) found.push_back(record);
        }
        return found;
    }
    std::vector<Reminder> remindersOf(Long number) {
        return linkedTo<Reminder>(number, &Reminder::AssignNumber);
    }
    std::vector<ProjAssgn> linksOf(Long number) {
        return linkedTo<ProjAssgn>(number, &ProjAssgn::AssignNumber);
    }
    std::int64_t assignmentCount() {
        std::int64_t n = 0;
        EXPECT_TRUE(store().count(TableId::Assignment, n).ok());
        return n;
    }

    // Makes the station's writes of one kind to a table (ASSIGNMENT unless named by its stored
    // name) fail until allowed again.
    void refuse(const std::string& event, const std::string& table = "ASSIGNME") {
        ASSERT_TRUE(store()
                        .execRaw("CREATE TEMP TRIGGER refuse_" + table + "_" + event + " BEFORE " +
                                 event + " ON main." + table +
                                 " BEGIN SELECT RAISE(FAIL, 'refused'); END")
                        .ok());
    }
    void allow(const std::string& event, const std::string& table = "ASSIGNME") {
        ASSERT_TRUE(store().execRaw("DROP TRIGGER temp.refuse_" + table + "_" + event).ok());
    }

    // The person list: chooses `person` (or cancels when empty) and notes the request it ran with.
    void personList(std::string person, Long number) {
        windows.set(WindowId::PeopleAssignable,
                    [this, person, number](shell::Session& s, const shell::WindowRequest& request) {
                        requests.push_back(request.action);
                        if (person.empty()) return WindowResult::Cancelled;
                        s.buffers.of<Person>().record.ShortName = person;
                        s.buffers.of<Person>().record.PersonNumber = number;
                        return WindowResult::Completed;
                    });
    }
    std::unique_ptr<AssignmentForm> filledInsert() {
        personList("bob", kPersonBob);
        auto f = openInsert();
        f->setName("Budget");
        f->choosePerson();
        return f;
    }

    shell::WindowTable windows;
    ScriptedFiles files;
    std::optional<WindowId> report;
    std::vector<RequestedAction> requests;
    bool fromList = false;  // the form is opened by a list
};

}  // namespace tp::assign::test
