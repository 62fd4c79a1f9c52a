// The access rules as tables: for people, one row per logged-in user (level, switches), person
// (type, owner, short name) and rights rows, with everything the rules decide for it; then the
// smaller rules (adding, assignments, projects, group lists, rights lists) and the store-backed
// lookup against real tables.
#include "users/access.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <utility>

#include "store/filter.h"
#include "store/key_names.h"
#include "support/store_fixture.h"

namespace tp::users {
namespace {

// Single-letter aliases let the expected columns of kPeople and the smaller case tables line up
// under their headings.
constexpr bool Y = true;
constexpr bool N = false;

// Rights rows that exist for the logged-in user "me".
enum Rights : unsigned { kNoRights = 0, kPeoUser = 1, kAssign = 2, kView = 4 };

// The three values are positional: the adding test varies the private-people switch in the first
// slot and the assignment test varies the confidential switch in the second, so these constants
// follow the same order.
constexpr Switches kOff{1, 0, 0};        // private people allowed, nothing else
constexpr Switches kConf{1, 1, 0};       // confidential comments shown to their owner
constexpr Switches kViewAll{1, 0, 1};    // every person assignable and viewable
constexpr Switches kNoPrivate{0, 1, 0};  // General Users may not add people

// Answers from sets of rows; every look-up is counted, and one may be made to fail.
class FakeLookup final : public RightsLookup {
  public:
    // Pairs of (person number, user); limitedPersonUser finds a person only when both parts match
    // exactly.
    std::set<std::pair<Long, std::string>> peoUser;
    // Pairs in (name, name2) order, so ("bob", "me") says nothing about ("me", "bob"); the table
    // test inserts the person's short name first and "me" second.
    std::set<std::pair<std::string, std::string>> assign;
    std::set<std::pair<std::string, std::string>> view;
    // Pairs of (project number, user), read by limitedProjectUser for Limited projects.
    std::set<std::pair<Long, std::string>> projUser;
    // When set, every look-up answers not found with kFileLocked, whatever the sets hold.
    bool failing = false;
    // Incremented before the failing check, so failed look-ups count too; the view-all test relies
    // on it staying 0.
    int calls = 0;

    // The string_view arguments are copied into std::string because the sets hold std::string
    // keys.
    Found limitedPersonUser(Long number, std::string_view user) override {
        return answer(peoUser.contains({number, std::string(user)}));
    }
    Found mayAssign(std::string_view name, std::string_view name2) override {
        return answer(assign.contains({std::string(name), std::string(name2)}));
    }
    Found mayView(std::string_view name, std::string_view name2) override {
        return answer(view.contains({std::string(name), std::string(name2)}));
    }
    Found limitedProjectUser(Long number, std::string_view user) override {
        return answer(projUser.contains({number, std::string(user)}));
    }

  private:
    // Shared tail of all four look-ups: count the call, then either the forced kFileLocked failure
    // or the set's answer with a default error.
    Found answer(bool found) {
        ++calls;
        if (failing) return {false, store::Error::of(store::kFileLocked)};
        return {found, {}};
    }
};

// One row of kPeople: level through rights describe the viewer, the person and the rights rows;
// the eleven booleans after them are what each rule must decide.
struct PersonCase {
    const char* what;
    // The row labels name 0 a general user, 1 a people administrator and 2 a system administrator.
    Byte level;
    Switches switches;
    const char* type;
    const char* owner;
    const char* shortName;
    // A bitwise OR of Rights flags; the test turns each flag into a row in FakeLookup.
    unsigned rights;
    // What the rules decide.
    bool book, assignable, viewable;
    bool names, details, save;
    bool confidential, limitedUsers, deletable;
};

// clang-format off
const PersonCase kPeople[] = {
//   what                                    lvl switches    type       owner  short   rights
//       book assign view   names details save   conf limited delete
    {"general: open person of another",       0, kOff,      "Open",    "bob", "carl",  kNoRights,
         Y,   Y,     Y,     N,    N,      N,     N,   N,      N},
    {"general: own open person",              0, kOff,      "Open",    "me",  "carl",  kNoRights,
         Y,   Y,     Y,     N,    Y,      Y,     N,   N,      N},
    {"sysadmin: open person of another",      2, kOff,      "Open",    "bob", "carl",  kNoRights,
         Y,   Y,     Y,     Y,    Y,      Y,     N,   N,      Y},
    {"odd type text counts as open",          0, kOff,      "Opn",     "bob", "carl",  kNoRights,
         Y,   Y,     Y,     N,    N,      N,     N,   N,      N},
    {"general: another user's entry",         0, kOff,      "User",    "bob", "bob",   kNoRights,
         Y,   N,     N,     N,    N,      N,     N,   N,      N},
    {"general: another user's entry, rights", 0, kOff,      "User",    "bob", "bob",   kAssign | kView,
         Y,   Y,     Y,     N,    N,      N,     N,   N,      N},
    {"general: only assign right",            0, kOff,      "User",    "bob", "bob",   kAssign,
         Y,   Y,     N,     N,    N,      N,     N,   N,      N},
    {"general: own user entry, no rows",      0, kOff,      "User",    "me",  "me",    kNoRights,
         Y,   Y,     Y,     N,    N,      N,     N,   N,      N},
    {"people admin: user entry",              1, kOff,      "User",    "bob", "bob",   kNoRights,
         Y,   N,     N,     N,    Y,      Y,     N,   N,      N},
    {"sysadmin: user entry never deleted",    2, kOff,      "User",    "bob", "bob",   kNoRights,
         Y,   Y,     Y,     N,    Y,      Y,     N,   N,      N},
    {"general: own private person",           0, kOff,      "Private", "me",  "dora",  kNoRights,
         Y,   Y,     Y,     Y,    Y,      Y,     N,   N,      Y},
    {"own private, confidential on",          0, kConf,     "Private", "me",  "dora",  kNoRights,
         Y,   Y,     Y,     Y,    Y,      Y,     Y,   N,      Y},
    {"another's private person",              1, kConf,     "Private", "bob", "dora",  kNoRights,
         N,   N,     N,     Y,    Y,      Y,     N,   N,      Y},
    {"sysadmin: another's private person",    2, kConf,     "Private", "bob", "dora",  kNoRights,
         Y,   Y,     Y,     Y,    Y,      Y,     N,   N,      Y},
    {"view all: another's private person",    0, kViewAll,  "Private", "bob", "dora",  kNoRights,
         N,   Y,     Y,     Y,    Y,      Y,     N,   N,      Y},
    {"own limited person, not listed",        0, kOff,      "Limited", "me",  "erik",  kNoRights,
         Y,   N,     N,     N,    Y,      Y,     N,   Y,      N},
    {"people admin: own limited, not listed", 1, kOff,      "Limited", "me",  "erik",  kNoRights,
         Y,   N,     N,     N,    Y,      Y,     N,   Y,      N},
    {"own limited person, listed",            0, kOff,      "Limited", "me",  "erik",  kPeoUser,
         Y,   Y,     Y,     N,    Y,      Y,     N,   Y,      N},
    {"another's limited person, listed",      0, kOff,      "Limited", "bob", "erik",  kPeoUser,
         Y,   Y,     Y,     N,    N,      N,     N,   N,      N},
    {"another's limited person, not listed",  0, kOff,      "Limited", "bob", "erik",  kNoRights,
         N,   N,     N,     N,    N,      N,     N,   N,      N},
    {"view all: own limited, not listed",     0, kViewAll,  "Limited", "me",  "erik",  kNoRights,
         Y,   Y,     Y,     N,    Y,      Y,     N,   Y,      N},
    {"sysadmin: another's limited person",    2, kOff,      "Limited", "bob", "erik",  kNoRights,
         Y,   Y,     Y,     Y,    Y,      Y,     N,   Y,      Y},
    {"limited person without short name",     2, kOff,      "Limited", "bob", "",      kNoRights,
         Y,   Y,     Y,     Y,    Y,      Y,     N,   N,      Y},
    {"own entry named like the user",         0, kOff,      "Private", "bob", "me",    kNoRights,
         N,   Y,     Y,     Y,    Y,      Y,     N,   N,      Y},
};
// clang-format on

class PeopleRules : public ::testing::TestWithParam<PersonCase> {};

// Example, row "general: only assign right": kAssign inserts ("bob", "me") into assign only, so
// listedAsAssignable allows and listedAsViewable refuses.
TEST_P(PeopleRules, DecideWhatTheUserSeesAndDoes) {
    const PersonCase& c = GetParam();
    const Viewer viewer{"me", c.level, c.switches};
    Person person;
    person.PersonNumber = 7;
    person.Type = c.type;
    person.User = c.owner;
    person.ShortName = c.shortName;
    FakeLookup lookup;
    // The PEOUSER row uses number 7, so person.PersonNumber above must stay 7 or every "listed"
    // Limited row would fail.
    if (c.rights & kPeoUser) lookup.peoUser.insert({7, "me"});
    // Assign and view rows are keyed by the person's short name, so for a User entry the short
    // name must be the user whose rights are tested ("bob" in those rows).
    if (c.rights & kAssign) lookup.assign.insert({c.shortName, "me"});
    if (c.rights & kView) lookup.view.insert({c.shortName, "me"});

    EXPECT_EQ(seesInAddressBook(viewer, person, lookup).allowed, c.book);
    EXPECT_EQ(listedAsAssignable(viewer, person, lookup).allowed, c.assignable);
    EXPECT_EQ(listedAsViewable(viewer, person, lookup).allowed, c.viewable);
    // personEditing takes no lookup, so the rights rows cannot change names, details or save.
    const PersonEditing editing = personEditing(viewer, person);
    EXPECT_EQ(editing.names, c.names);
    EXPECT_EQ(editing.details, c.details);
    EXPECT_EQ(editing.save, c.save);
    // The last three rules take the parsed type, not the Person, so "Opn" reaches them as Open.
    const PersonType type = personType(person.Type);
    EXPECT_EQ(confidentialCommentsShown(viewer, type, person.User), c.confidential);
    EXPECT_EQ(limitedUsersEditable(viewer, type, person.User, person.ShortName), c.limitedUsers);
    const PersonDeletion deletion = personDeletion(viewer, type);
    EXPECT_EQ(deletion.allowed, c.deletable);
    // Together these two checks make exactly one of question and refusal non-empty: a question
    // when deletion is allowed, a refusal when it is not.
    EXPECT_NE(deletion.allowed, deletion.question.empty());
    EXPECT_NE(deletion.allowed, !deletion.refusal.empty());
}

// Test names may hold only letters, digits and underscores, so each other character becomes '_':
// "general: own open person" becomes "general__own_open_person"; the what texts must stay
// distinct.
INSTANTIATE_TEST_SUITE_P(Table, PeopleRules, ::testing::ValuesIn(kPeople), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// View all must answer without touching the lookup, while a viewer without it must pass a failed
// look-up on as a refusal with its error, not as a plain no.
TEST(PeopleRules, ViewAllNeedsNoLookupAndAFailedLookupIsReported) {
    Person limited;
    limited.Type = "Limited";
    limited.User = "bob";
    limited.ShortName = "erik";
    FakeLookup lookup;
    lookup.failing = true;

    const Verdict all = listedAsAssignable(Viewer{"me", 0, kViewAll}, limited, lookup);
    EXPECT_TRUE(all.allowed);
    EXPECT_EQ(lookup.calls, 0);

    // Both verdicts are computed when the list is built, before the loop runs; each goes to the
    // failing lookup.
    for (const Verdict& v : {seesInAddressBook(Viewer{"me", 0, kOff}, limited, lookup),
                             listedAsViewable(Viewer{"me", 0, kOff}, limited, lookup)}) {
        EXPECT_FALSE(v.allowed);
        EXPECT_EQ(v.error.code, store::kFileLocked);
    }
}

// For a general user each refused person type has its own refusal text, and an allowed deletion
// becomes a question box.
TEST(PeopleRules, DeletionTextsAndBoxes) {
    const IdentityTranslator english;
    const Viewer general{"me", 0, kOff};
    EXPECT_EQ(personDeletion(general, PersonType::User).refusal.translated(english),
              "Users can only be deleted by System Administrators. Use File>Users menu");
    EXPECT_EQ(personDeletion(general, PersonType::Open).refusal.translated(english),
              "Only System Administrators can delete an Open person");
    EXPECT_EQ(personDeletion(general, PersonType::Limited).refusal.translated(english),
              "Only System Administrators can delete a Limited person");

    // Private is deletable by a general user (see kPeople), so the box asks Yes/No with No as
    // default; a refused Open deletion gets only OK.
    const MessageBox question = deletionBox(personDeletion(general, PersonType::Private), english);
    EXPECT_EQ(question.text, "All assignments for this person will be concluded. Continue?");
    EXPECT_EQ(question.buttons, kYes | kNo);
    EXPECT_EQ(question.defaultButton, kNo);
    EXPECT_EQ(deletionBox(personDeletion(general, PersonType::Open), english).buttons, kOk);
}

// Each type survives a round trip through its text; trailing blanks are ignored, while empty or
// differently cased texts are read as Open.
TEST(PeopleRules, TypesReadAndWrittenBack) {
    for (const PersonType type :
         {PersonType::User, PersonType::Open, PersonType::Limited, PersonType::Private})
        EXPECT_EQ(personType(typeText(type)), type);
    EXPECT_EQ(personType("Private  "), PersonType::Private);
    EXPECT_EQ(personType(""), PersonType::Open);
    EXPECT_EQ(personType("private"), PersonType::Open);  // stored texts are exact
}

struct AddingCase {
    Byte level;
    Byte privatePeople;
    bool allowed;
    PersonType type;
    bool choosable;
};

// Only level 0 with private people off is refused; with the switch on the default type is Private,
// otherwise Open, and the type can be chosen only at levels 1 and 2 with the switch on.
TEST(PeopleRules, AddingDependsOnLevelAndPrivatePeople) {
    const AddingCase cases[] = {
        {0, 0, N, PersonType::Private, N}, {0, 1, Y, PersonType::Private, N},
        {1, 0, Y, PersonType::Open, N},    {1, 1, Y, PersonType::Private, Y},
        {2, 0, Y, PersonType::Open, N},    {2, 1, Y, PersonType::Private, Y},
    };
    const IdentityTranslator english;
    for (const AddingCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << int(c.level) << " private " << int(c.privatePeople));
        // Only the first switch varies here; the other two stay 0.
        const PersonAdding adding = personAdding(Viewer{"me", c.level, {c.privatePeople, 0, 0}});
        EXPECT_EQ(adding.allowed, c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(adding.refusal.translated(english),
                      "You do not have authority to add people to system");
            // A refused adding is checked for its text only; its type fields are not compared.
            continue;
        }
        EXPECT_EQ(adding.type, c.type);
        EXPECT_EQ(adding.typeChoosable, c.choosable);
        EXPECT_FALSE(typeSelectable(adding, PersonType::User));
        EXPECT_EQ(typeSelectable(adding, PersonType::Limited), c.choosable);
    }
}

// With the confidential switch off nothing is shown or printed, even at level 2; with it on, the
// tab shows for the viewer's own assignment or a new one (at level 0), but printing needs the
// viewer to own it.
TEST(AssignmentRules, ConfidentialTabAndPrinting) {
    struct Case {
        Byte confidential;
        Byte level;
        const char* owner;
        bool isNew;
        bool shown;
        bool printable;
    };
    const Case cases[] = {
        {0, 0, "me", N, N, N},  {0, 2, "me", Y, N, N},  {1, 0, "me", N, Y, Y},
        {1, 0, "bob", Y, Y, N}, {1, 0, "bob", N, N, N}, {1, 2, "bob", N, N, N},
    };
    for (const Case& c : cases) {
        const Viewer viewer{"me", c.level, {1, c.confidential, 0}};
        EXPECT_EQ(assignmentConfidentialShown(viewer, c.owner, c.isNew), c.shown);
        EXPECT_EQ(assignmentConfidentialPrintable(viewer, c.owner), c.printable);
    }
}

// Open projects are seen by all, Private ones only by their owner, Limited ones only with a
// PROJUSER row (even for the owner), and level 2 sees everything; deletion is allowed at level 2
// or for any Private project.
TEST(ProjectRules, WhoSeesRenamesAndDeletes) {
    struct Case {
        Byte level;
        const char* type;
        const char* owner;
        bool projUser;
        bool sees;
        bool renames;
        bool deletes;
    };
    const Case cases[] = {
        {0, "Open", "bob", N, Y, N, N},    {0, "Open", "me", N, Y, Y, N},
        {1, "Open", "bob", N, Y, Y, N},    {2, "Open", "bob", N, Y, Y, Y},
        {0, "Private", "me", N, Y, Y, Y},  {0, "Private", "bob", N, N, N, Y},
        {0, "Limited", "me", N, N, Y, N},  {0, "Limited", "me", Y, Y, Y, N},
        {0, "Limited", "bob", Y, Y, N, N}, {2, "Limited", "bob", N, Y, Y, Y},
    };
    const IdentityTranslator english;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.level) << " " << c.type << " " << c.owner);
        const Viewer viewer{"me", c.level, kOff};
        Project project;
        project.ProjNumber = 3;
        project.Type = c.type;
        project.User = c.owner;
        FakeLookup lookup;
        // The PROJUSER row uses number 3, matching ProjNumber above.
        if (c.projUser) lookup.projUser.insert({3, "me"});
        EXPECT_EQ(seesProject(viewer, project, lookup).allowed, c.sees);
        EXPECT_EQ(projectRenamable(viewer, project), c.renames);
        const ProjectDeletion deletion = projectDeletion(viewer, project);
        EXPECT_EQ(deletion.allowed, c.deletes);
        if (!deletion.allowed) {
            EXPECT_EQ(deletion.refusal.translated(english),
                      "Only System Administrator can delete open or limited project");
        }
    }
    // A general user's new project is fixed as Private and owned by that user; from level 1 the
    // type can be chosen.
    const ProjectAdding general = projectAdding(Viewer{"me", 0, kOff});
    EXPECT_EQ(general.type, ProjectType::Private);
    EXPECT_EQ(general.owner, "me");
    EXPECT_FALSE(general.typeChoosable);
    EXPECT_TRUE(projectAdding(Viewer{"me", 1, kOff}).typeChoosable);
}

// A group list is seen by its creator or at level 2; level 1 alone is not enough.
TEST(GroupListRules, CreatorOrSystemAdministratorAndTheSameAsFilter) {
    GroupList mine{"Friends", 1, "me"};
    GroupList theirs{"Team", 2, "bob"};
    EXPECT_TRUE(seesGroupList(Viewer{"me", 0, kOff}, mine));
    EXPECT_FALSE(seesGroupList(Viewer{"me", 1, kOff}, theirs));
    EXPECT_TRUE(seesGroupList(Viewer{"me", 2, kOff}, theirs));

    // valid() checks only the parse; compile then checks the filter against the GroupName table
    // with both bound names, without running it.
    const store::Filter filter = store::Filter::parse(kGroupListFilter);
    ASSERT_TRUE(filter.valid()) << filter.error().describe();
    store::FilterBindings bindings;
    bindings.set("GlobalUser", std::string("me"));
    bindings.set("GlobalUserAccess", std::int64_t{0});
    EXPECT_TRUE(filter.compile(store::tableDef(store::TableId::GroupName), bindings).ok());
}

// The third argument decides whether the user may be added to their own list; with false the same
// name is kept out.
TEST(RightsListRules, AUserChosenAloneNeverEntersHisOwnList) {
    EXPECT_FALSE(entersRightsList("me", "me", false));
    EXPECT_TRUE(entersRightsList("me", "bob", false));
    EXPECT_TRUE(entersRightsList("me", "me", true));
}

// ---- The lookup over the store ----

class StoreLookup : public tp::test::StoreTest {
  protected:
    // One row per rights table, in the same shapes as the fake's sets: PEOUSER (7, "me"), assign
    // ("bob", "me"), view ("carl", "me"), PROJUSER project 3 for "me".
    void SetUp() override {
        StoreTest::SetUp();
        using store::TableId;
        tp::test::openTables(
            *store, {TableId::PeoUser, TableId::UserAssgn, TableId::UserView, TableId::ProjUser});
        PeoUser peoUser{7, "me"};
        UserAssgn assign{"bob", "me"};
        UserView view{"carl", "me"};
        ProjUser projUser{"Plan", 3, "me"};
        ASSERT_TRUE(store->add(peoUser).ok());
        ASSERT_TRUE(store->add(assign).ok());
        ASSERT_TRUE(store->add(view).ok());
        ASSERT_TRUE(store->add(projUser).ok());
    }
};

// Each key is checked for a hit and for a near miss.
TEST_F(StoreLookup, FindsTheRowsByTheirKeys) {
    StoreRightsLookup lookup(*store);
    EXPECT_TRUE(lookup.limitedPersonUser(7, "me").found);
    EXPECT_FALSE(lookup.limitedPersonUser(8, "me").found);
    EXPECT_TRUE(lookup.mayAssign("bob", "me").found);
    EXPECT_FALSE(lookup.mayAssign("me", "bob").found);  // the direction counts
    EXPECT_TRUE(lookup.mayView("carl", "me").found);
    EXPECT_FALSE(lookup.mayView("bob", "me").found);
    EXPECT_TRUE(lookup.limitedProjectUser(3, "me").found);
    EXPECT_FALSE(lookup.limitedProjectUser(3, "bob").found);
    // A miss is found == false with an ok error, unlike a missing table below.
    EXPECT_TRUE(lookup.limitedProjectUser(3, "bob").error.ok());
}

// The Browse Projects filter run by the store accepts exactly what seesProject allows over the
// same records: every project type (and texts the rule reads as Open), owners and PROJUSER rows
// differing in letter case, trailing blanks and width, for viewers of every level; the PROJUSER
// test is an index search of NUMBERUSER_KEY, never a scan.
TEST_F(StoreLookup, ProjectListFilterAcceptsWhatSeesProjectAllows) {
    using store::TableId;
    // The Project table is opened only in this test; SetUp already opened PROJUSER.
    tp::test::openTables(*store, {TableId::Project});
    const std::string longName = "abcdefghijklmnopqrs";  // past the 15 characters of User
    struct Made {
        const char* type;
        std::string owner;
        std::vector<std::string> users;  // PROJUSER rows of the project
    };
    // Rows vary type text, owner case and width, and PROJUSER users, including rows that differ
    // from "me" only by case or trailing text.
    const std::vector<Made> made = {
        {"Open", "bob", {}},
        {"open", "bob", {}},
        {"private", "bob", {}},
        {"Other", "bob", {"me"}},
        {"Private", "me", {}},
        {"Private", "ME", {}},
        {"Private", "bob", {"me"}},
        {"Private", longName, {}},
        {"Limited", "bob", {"me"}},
        {"Limited", "bob", {"ME", "carl"}},
        {"Limited", "bob", {"carl"}},
        {"Limited", "me", {}},
        {"Limited", "bob", {longName}},
        {"Limited", "bob", {"me   x"}},
    };
    for (std::size_t i = 0; i < made.size(); ++i) {
        Project p;
        // Project numbers start at 10, so made[i] is project i + 10; the reference loop below
        // rebuilds the same numbers.
        p.ProjNumber = static_cast<Long>(i + 10);
        p.Name = "Project " + std::to_string(i + 10);
        p.Type = made[i].type;
        p.User = made[i].owner;
        ASSERT_TRUE(store->add(p).ok());
        for (const std::string& user : made[i].users) {
            ProjUser u{p.Name, p.ProjNumber, user};
            ASSERT_TRUE(store->add(u).ok());
        }
    }
    // Viewers differ from "me" by case, trailing blanks and width, plus other owners, level 1 and
    // level 2.
    const std::vector<Viewer> viewers = {
        {"me", 0, kOff},  {"me", 1, kOff},   {"ME", 0, kOff},     {"me  ", 0, kOff},
        {"bob", 0, kOff}, {"carl", 0, kOff}, {longName, 0, kOff}, {"me", 2, kOff},
    };
    StoreRightsLookup lookup(*store);
    for (const Viewer& viewer : viewers) {
        SCOPED_TRACE(testing::Message() << "'" << viewer.user << "' level " << int(viewer.access));
        store::FilterBindings bindings;
        bindings.set("GlobalUser", viewer.user);
        bindings.set("GlobalUserAccess", std::int64_t{viewer.access});
        // The filter text comes from projectListFilter and its variables from the bindings, so the
        // store, not seesProject, decides what this cursor returns.
        const store::Cursor cursor(store::ReadOrder{TableId::Project, store::keys::project::kName},
                                   store::Filter::parse(projectListFilter(viewer)), bindings);
        std::vector<Long> listed;
        // Paging advances a copy, keeping cursor unchanged for the pageSql call below.
        store::Cursor reading = cursor;
        std::vector<store::StoredRow> page;
        // Pages of at most five rows are read until kEndOfFile; any other error stops the test.
        for (;;) {
            const store::Error e = store->nextPage(reading, 5, page);
            if (e.code == store::kEndOfFile) break;
            ASSERT_TRUE(e.ok()) << e.describe();
            for (const store::StoredRow& row : page)
                listed.push_back(store::fromRow<Project>(row.row).ProjNumber);
        }
        // Each project is read back from the store before seesProject judges it, so the rule sees
        // stored values such as an owner cut to the column width.
        std::vector<Long> allowed;
        for (std::size_t i = 0; i < made.size(); ++i) {
            Project p;
            p.ProjNumber = static_cast<Long>(i + 10);
            ASSERT_TRUE(store->get(store::keys::project::kAutoNumber, p).ok());
            const Verdict v = seesProject(viewer, p, lookup);
            ASSERT_TRUE(v.error.ok());
            if (v.allowed) allowed.push_back(p.ProjNumber);
        }
        // listed is in name order and allowed in number order; they agree because "Project 10" to
        // "Project 23" all have two digits, so name order equals number order.
        EXPECT_EQ(listed, allowed);
        // The index check applies only to viewers below level 2.
        if (viewer.isSystemAdministrator()) continue;
        // The plan of a 20-row page from the untouched cursor must search PROJUSER through
        // PROJUSER_NUMBERUSER_KEY and contain no "SCAN _x" step.
        const std::string plan = store->explain(store->pageSql(cursor, true, 20));
        EXPECT_NE(plan.find("USING INDEX PROJUSER_NUMBERUSER_KEY"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN _x"), std::string::npos) << plan;
    }
}

// After USERVIEW is dropped, mayView returns not found with a failed error, so a missing table is
// told apart from a missing row.
TEST_F(StoreLookup, AMissingTableIsAnErrorNotANo) {
    ASSERT_TRUE(store->execRaw("DROP TABLE USERVIEW").ok());
    StoreRightsLookup lookup(*store);
    const Found found = lookup.mayView("carl", "me");
    EXPECT_FALSE(found.found);
    EXPECT_FALSE(found.error.ok());
}

}  // namespace
}  // namespace tp::users
