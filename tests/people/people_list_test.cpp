// The people lists against a started station: which people each list admits for each kind of
// user, the deletion rules in front of the person form, dialling the first person of a short
// name, and the buttons of each list in browse and select mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "people/people_list.h"
#include "support/station_harness.h"
#include "support/store_fixture.h"

namespace tp::people {
namespace {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using views::ActionKind;

// A dialler that records each request and always reports Handed. Dial results therefore never vary
// here.
class RecordingDialler final : public Dialler {
  public:
    std::vector<DialRequest> calls;
    DialReport dial(const DialRequest& request) override {
        calls.push_back(request);
        return DialReport::Handed;
    }
};

// Fixture on a started station. It logs in ANN as a general user (level 0) and seeds people of
// every type for the visibility and deletion rules.
class PeopleListTest : public shell::test::StartedStationTest {
  protected:
    void prepare() override {
        auto& s = station->session;
        s.GlobalUser = "ANN";
        s.GlobalUserAccess = 0;
        // Opens the people tables and the assignment and viewing grant tables that the list rules
        // consult.
        tp::test::openTables(*station->store,
                             {store::TableId::People, store::TableId::PeoUser,
                              store::TableId::UserAssgn, store::TableId::UserView});
        // Without the first user's entry, so that only the people below are listed.
        ASSERT_FALSE(station->store->execRaw("DELETE FROM PEOPLE"));
        // Three users, each with password "pw". ANN is the user whose lists are checked in most
        // cases.
        addUser("ANN", "pw");
        addUser("BOB", "pw");
        addUser("CAT", "pw");
        // Everyone a general user may or may not see, by name.
        person("ANN", "User", "ANN");
        person("BOB", "User", "BOB");
        person("CAT", "User", "CAT");
        // "OPEN" is owned by BOB but is Open, so every list shows it. The Private and Limited
        // people are split between ANN and BOB so that owner rules show up in the results.
        person("OPEN", "Open", "BOB");
        person("MYPRIV", "Private", "ANN");
        person("BOBPRIV", "Private", "BOB");
        person("LIMSEEN", "Limited", "BOB");
        person("LIMOWN", "Limited", "ANN");
        // The PEOUSER row lists ANN for BOB's Limited person. "LIMSEEN" is therefore visible to
        // ANN, while "LIMOWN" is only owned by her.
        peoUser("LIMSEEN", "ANN");
        // This grant is what admits BOB to ANN's Assignable list in the case table.
        UserAssgn ua;  // ANN may give assignments to BOB
        ua.UserName = "BOB";
        ua.UserName2 = "ANN";
        ASSERT_FALSE(station->store->add(ua));
        // This grant is what admits CAT to ANN's Viewable list.
        UserView uv;  // ANN may view CAT's assignments
        uv.UserName = "CAT";
        uv.UserName2 = "ANN";
        ASSERT_FALSE(station->store->add(uv));
    }

    // Numbers people 1, 2, 3 and so on in call order and remembers each number by short name. A
    // short name added twice keeps the later number in `numbers`.
    Long person(const char* shortName, const char* type, const char* owner,
                const char* phone = "") {
        Person p;
        p.ShortName = shortName;
        p.PersonNumber = ++lastNumber;
        p.Type = type;
        p.User = owner;
        p.PhoneNumber = phone;
        const store::Error e = station->store->add(p);
        EXPECT_FALSE(e) << e.describe();
        numbers[shortName] = p.PersonNumber;
        return p.PersonNumber;
    }
    // Looks the person up through `numbers`. With `std::map::operator[]`, a short name never
    // passed to person() gives number 0.
    void peoUser(const char* shortName, const char* user) {
        PeoUser pu;
        pu.PersonNumber = numbers[shortName];
        pu.User = user;
        ASSERT_FALSE(station->store->add(pu));
    }
    // Reads the settings record into the session buffer and changes only ViewAll. It writes back
    // with the stamp just read, so the put targets the version it read.
    void setSwitches(Byte viewAll) {
        SystemPref prefs;
        store::Stamp stamp;
        ASSERT_FALSE(
            shell::readSettingsRecord(*station->store, station->session.buffers.of<SystemPref>()));
        prefs = station->session.buffers.of<SystemPref>().record;
        stamp = station->session.buffers.of<SystemPref>().stamp;
        prefs.ViewAll = viewAll;
        ASSERT_FALSE(station->store->put(prefs, stamp));
    }

    // Builds the list of the given kind with the request as its mode. The 50-row size leaves room
    // for every seeded person, so none falls outside the visible rows.
    std::unique_ptr<views::ListPresenter> openList(
        PeopleListKind kind, RequestedAction request = RequestedAction::None) {
        auto list = makePeopleList(kind, station->session, windows, dialler, {request});
        list->resize(50);
        EXPECT_TRUE(list->open());
        return list;
    }
    // Converts each model row back into a Person and keeps its short name, in display order.
    static std::vector<std::string> shown(views::ListPresenter& list) {
        std::vector<std::string> names;
        for (const auto& r : list.model().rows())
            names.push_back(store::fromRow<Person>(r.row).ShortName);
        return names;
    }
    // Returns -1 when no action carries the label; trigger() passes that index on unchanged.
    static int actionIndex(views::ListPresenter& list, const std::string& label) {
        const auto& actions = list.config().actions;
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i].label == label) return static_cast<int>(i);
        return -1;
    }
    static void trigger(views::ListPresenter& list, const std::string& label) {
        list.trigger(actionIndex(list, label));
    }
    void highlight(views::ListPresenter& list, const std::string& shortName) {
        const auto names = shown(list);
        const auto it = std::find(names.begin(), names.end(), shortName);
        ASSERT_NE(it, names.end()) << shortName;
        // The list's highlight is one-based. For example, "ANN" at index 0 becomes highlight 1.
        // With duplicate short names, `find` picks the first one.
        list.setHighlight(static_cast<int>(it - names.begin()) + 1);
    }

    Long lastNumber = 0;
    std::map<std::string, Long> numbers;
    shell::WindowTable windows;
    RecordingDialler dialler;
};

TEST_F(PeopleListTest, EachListAdmitsThePeopleItsRuleAllows) {
    struct Case {
        const char* user;
        Byte access;
        Byte viewAll;
        PeopleListKind kind;
        std::vector<std::string> expected;  // in short-name order
    };
    // All eight seeded people in short-name order, which is the order the lists show.
    const std::vector<std::string> everyone{"ANN",    "BOB",     "BOBPRIV", "CAT",
                                            "LIMOWN", "LIMSEEN", "MYPRIV",  "OPEN"};
    const Case cases[] = {
        // A general user's address book: users, open people, his own private and limited people
        // and the limited people listed for him.
        {"ANN",
         0,
         0,
         PeopleListKind::Edit,
         {"ANN", "BOB", "CAT", "LIMOWN", "LIMSEEN", "MYPRIV", "OPEN"}},
        // Assignable: own entry, users he may assign to, open, own private, limited listed for
        // him; not the limited person he merely owns.
        {"ANN", 0, 0, PeopleListKind::Assignable, {"ANN", "BOB", "LIMSEEN", "MYPRIV", "OPEN"}},
        {"ANN", 0, 0, PeopleListKind::Viewable, {"ANN", "CAT", "LIMSEEN", "MYPRIV", "OPEN"}},
        // ViewAll lists everybody in the choosing lists, but not in the address book.
        {"ANN", 0, 1, PeopleListKind::Assignable, everyone},
        {"ANN", 0, 1, PeopleListKind::Viewable, everyone},
        {"ANN",
         0,
         1,
         PeopleListKind::Edit,
         {"ANN", "BOB", "CAT", "LIMOWN", "LIMSEEN", "MYPRIV", "OPEN"}},
        // A System Administrator sees every person in all three lists.
        {"CAT", 2, 0, PeopleListKind::Edit, everyone},
        {"CAT", 2, 0, PeopleListKind::Assignable, everyone},
        {"CAT", 2, 0, PeopleListKind::Viewable, everyone},
    };
    // All cases share one fixture. Each case writes its own ViewAll and sets the user and level
    // directly on the session before opening a new list.
    for (const Case& c : cases) {
        setSwitches(c.viewAll);
        station->session.GlobalUser = c.user;
        station->session.GlobalUserAccess = c.access;
        auto list = openList(c.kind);
        EXPECT_EQ(shown(*list), c.expected) << c.user << " level " << int(c.access) << " viewAll "
                                            << int(c.viewAll) << " " << peopleListTitle(c.kind);
    }
}

TEST_F(PeopleListTest, ButtonsDependOnTheListAndTheMode) {
    struct Case {
        PeopleListKind kind;
        RequestedAction request;
        std::vector<std::string> visible;
    };
    // Browse mode on the address book offers Delete and no Select. Select mode on the choosing
    // lists puts Select first; the Viewable list has View in place of Insert and Change/View.
    const Case cases[] = {
        {PeopleListKind::Edit,
         RequestedAction::None,
         {"Insert", "Change/View", "Delete", "Dial", "Close", "Help"}},
        {PeopleListKind::Assignable,
         RequestedAction::Select,
         {"Select", "Insert", "Change/View", "Dial", "Close", "Help"}},
        {PeopleListKind::Viewable,
         RequestedAction::Select,
         {"Select", "View", "Dial", "Close", "Help"}},
    };
    for (const Case& c : cases) {
        auto list = openList(c.kind, c.request);
        std::vector<std::string> visible;
        const auto& actions = list->config().actions;
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (list->actionState(static_cast<int>(i)).visible) visible.push_back(actions[i].label);
        EXPECT_EQ(visible, c.visible) << peopleListTitle(c.kind);
        // Only in Select mode is Select the default button, and using it must end the list as
        // Completed with the chosen person in the PEOPLE buffer.
        if (c.request == RequestedAction::Select) {
            EXPECT_TRUE(list->actionState(actionIndex(*list, "Select")).isDefault);
            // Select hands the highlighted person back in the buffer.
            highlight(*list, "OPEN");
            list->select();
            EXPECT_EQ(list->result(), WindowResult::Completed);
            EXPECT_EQ(station->session.buffers.of<Person>().record.ShortName, "OPEN");
        }
    }
}

// The person picker of the assignment form: a missing person is added, a wrong one corrected,
// without leaving the choice; Delete stays off while choosing.
TEST_F(PeopleListTest, ChoosingAPersonStillOffersInsertAndChange) {
    // Records which request each nested person form was opened with. Returning Cancelled keeps the
    // list open for the next step.
    std::vector<RequestedAction> opened;
    windows.set(WindowId::PersonForm, [&](shell::Session&, const shell::WindowRequest& request) {
        opened.push_back(request.action);
        return WindowResult::Cancelled;
    });
    auto list = openList(PeopleListKind::Assignable, RequestedAction::Select);
    EXPECT_TRUE(list->actionState(actionIndex(*list, "Insert")).enabled);
    EXPECT_TRUE(list->actionState(actionIndex(*list, "Change/View")).enabled);
    list->trigger(actionIndex(*list, "Insert"));
    list->trigger(actionIndex(*list, "Change/View"));
    EXPECT_EQ(opened,
              (std::vector<RequestedAction>{RequestedAction::Insert, RequestedAction::Change}));
    // After both nested forms close, the list is still in Select mode and Select remains
    // available.
    EXPECT_TRUE(list->actionState(actionIndex(*list, "Select")).enabled) << "still choosing";

    auto edit = openList(PeopleListKind::Edit, RequestedAction::Select);
    EXPECT_FALSE(edit->actionState(actionIndex(*edit, "Delete")).enabled);
    auto viewable = openList(PeopleListKind::Viewable, RequestedAction::Select);
    EXPECT_TRUE(viewable->actionState(actionIndex(*viewable, "View")).enabled);
}

TEST_F(PeopleListTest, AnEmptyListDisablesWhatNeedsAPerson) {
    // An unknown user with every person deleted gives an empty list. Only Insert, which needs no
    // highlighted row, stays enabled.
    station->session.GlobalUser = "NOBODY";
    ASSERT_FALSE(station->store->execRaw("DELETE FROM PEOPLE"));
    windows.set(WindowId::PersonForm, [](shell::Session&, const shell::WindowRequest&) {
        return WindowResult::Cancelled;
    });
    auto list = openList(PeopleListKind::Edit);
    EXPECT_TRUE(list->model().empty());
    EXPECT_FALSE(list->actionState(actionIndex(*list, "Change/View")).enabled);
    EXPECT_FALSE(list->actionState(actionIndex(*list, "Delete")).enabled);
    EXPECT_TRUE(list->actionState(actionIndex(*list, "Insert")).enabled);
}

TEST_F(PeopleListTest, DeletionRulesComeBeforeThePersonForm) {
    struct Case {
        const char* user;
        Byte access;
        const char* person;
        int answer;             // to the question, when one is asked
        bool formRuns;          // the person form is run with the Delete request
        const char* firstText;  // what the box begins with
    };
    // The first three cases are refused before any question: CAT deleting the User "BOB", and ANN
    // deleting an Open or a Limited person. CAT answering No to the warning stops before the form.
    // The last two answer Yes, and the form runs with the highlighted person.
    const Case cases[] = {
        {"CAT", 2, "BOB", kOk, false, "Users can only be deleted by System Administrators."},
        {"ANN", 0, "OPEN", kOk, false, "Only System Administrators can delete an Open person"},
        {"ANN", 0, "LIMOWN", kOk, false, "Only System Administrators can delete a Limited person"},
        {"CAT", 2, "OPEN", kNo, false, "All assignments for this person will be concluded."},
        {"ANN", 0, "MYPRIV", kYes, true, "All assignments for this person will be concluded."},
        {"CAT", 2, "LIMSEEN", kYes, true, "All assignments for this person will be concluded."},
    };
    for (const Case& c : cases) {
        station->session.GlobalUser = c.user;
        station->session.GlobalUserAccess = c.access;
        int formRuns = 0;
        std::string formPerson;
        // The scripted person form must receive a Delete request with the person read watched into
        // the buffer, and it records whose record that was.
        windows.set(WindowId::PersonForm,
                    [&](shell::Session& s, const shell::WindowRequest& request) {
                        ++formRuns;
                        EXPECT_EQ(request.action, RequestedAction::Delete);
                        EXPECT_TRUE(s.buffers.of<Person>().stamp.watched);
                        formPerson = s.buffers.of<Person>().record.ShortName;
                        return WindowResult::Cancelled;
                    });
        auto list = openList(PeopleListKind::Edit);
        highlight(*list, c.person);
        // Clearing the shown boxes makes shown[0] the single box produced by this Delete.
        station->prompter.shown.clear();
        station->prompter.answers = {c.answer};
        trigger(*list, "Delete");
        ASSERT_EQ(station->prompter.shown.size(), 1u) << c.person;
        // `rfind` from position 0 returning 0 means the box text begins with the expected wording.
        EXPECT_EQ(station->prompter.shown[0].text.rfind(c.firstText, 0), 0u)
            << station->prompter.shown[0].text;
        EXPECT_EQ(formRuns, c.formRuns ? 1 : 0) << c.person;
        if (c.formRuns) {
            EXPECT_EQ(formPerson, c.person);
        }
    }
}

TEST_F(PeopleListTest, DialUsesTheFirstPersonOfTheShortName) {
    // At administrator level both TWIN entries are listed, whichever user owns each.
    station->session.GlobalUserAccess = 2;
    // The two TWIN people get numbers after the eight seeded ones. The ANN-owned one is added
    // first and is expected to come first in short-name order.
    person("TWIN", "Private", "ANN", "+33 1 23 45 67 89 ext. 1234");
    person("TWIN", "Private", "BOB", "999");
    auto list = openList(PeopleListKind::Edit);
    // Highlight the second TWIN: the dial still goes to the first in short-name order.
    highlight(*list, "TWIN");
    // highlight() lands on the first TWIN; RowDown moves to the second, and the assertion confirms
    // it is BOB's.
    list->move(views::Movement::RowDown);
    ASSERT_EQ(store::fromRow<Person>(list->model().current()->row).User, "BOB");
    trigger(*list, "Dial");
    ASSERT_EQ(dialler.calls.size(), 1u);
    // The request carries only the first 19 characters of the first TWIN's stored phone number,
    // together with its short name.
    EXPECT_EQ(dialler.calls[0], (DialRequest{"+33 1 23 45 67 89 e", "TWIN"}));
}

}  // namespace
}  // namespace tp::people
