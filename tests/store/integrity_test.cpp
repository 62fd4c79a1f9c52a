// The delete and change routines on a real store: every cascade checked as the exact difference
// between all stored rows before and after, matching by the child key's letter-case rules, rollback
// when a child really fails (a refusing SQLite trigger), the transaction framing warning while
// another station writes, and a change that meets another station's newer version.
#include "store/integrity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "support/store_fixture.h"

namespace tp::store {
namespace {

// Marks every translated text so that tests see which texts went through the translator.
class MarkingTranslator final : public Translator {
  public:
    // Wraps the English text in square brackets, so "Delete" comes back as "[Delete]"; warning
    // arguments that went through the translator can then be told apart from table labels, which
    // are compared unbracketed.
    std::string translate(std::string_view english) const override {
        return "[" + std::string(english) + "]";
    }
};

// A row as "bob/10/OWNER": its non-empty field values in declared order (memos left out).
std::string render(const TableDef& def, const Row& row) {
    std::string out;
    // A field with dims greater than one fills dims consecutive slots starting at f.slot, so each
    // of those values is shown in turn.
    for (const FieldDef& f : def.fields)
        for (int i = 0; i < f.dims; ++i) {
            const Value& v = row.values[static_cast<std::size_t>(f.slot + i)];
            const auto* text = std::get_if<std::string>(&v);
            // Any value that is not a string is read as a 64-bit number; std::get throws
            // bad_variant_access if the variant holds some other alternative.
            const std::int64_t number = text ? 0 : std::get<std::int64_t>(v);
            // A zero number shows as empty, just like an empty string, so a record added as
            // "Build/50" with no owner renders as "Build/50" rather than "Build/50//0".
            const std::string shown = text ? *text : number ? std::to_string(number) : "";
            if (shown.empty()) continue;
            // The slash goes only between shown values, so skipped empties leave no doubled or
            // trailing separators.
            if (!out.empty()) out += '/';
            out += shown;
        }
    return out;
}

// Collects every stored row of one table, 50 per page, starting from the front of the table.
std::vector<StoredRow> readAll(Store& s, TableId table) {
    Cursor cursor(ReadOrder{table, {}});
    s.setToStart(cursor);
    std::vector<StoredRow> all, page;
    Error e;
    while ((e = s.nextPage(cursor, 50, page)).ok())
        all.insert(all.end(), page.begin(), page.end());
    // Reading must stop at end of file; any other error is recorded as a test failure, and the
    // rows read so far are still returned.
    EXPECT_EQ(e.code, kEndOfFile) << e.describe();
    return all;
}

// Every stored row by "LABEL@position": the row as "LABEL render" and its version.
using Versions = std::map<std::string, std::pair<std::string, std::int64_t>>;
// The key is the row's position, not its rendering. The same stored row can then be matched before
// and after a change even when its text changed, and its version can be compared.
Versions versions(Store& s) {
    Versions rows;
    // Every table is read, so a cascade that touches a table nobody expected still shows up in the
    // difference.
    for (const TableDef* def : allTables())
        for (const StoredRow& r : readAll(s, def->id))
            rows[def->label + "@" + std::to_string(r.stamp.pos.id)] = {
                def->label + " " + render(*def, r.row), r.stamp.version};
    return rows;
}

using Snapshot = std::multiset<std::string>;

// Positions and versions are dropped. A multiset keeps two rows that render alike as two entries,
// so deleting one of them is still seen.
Snapshot rowsOf(const Versions& stored) {
    Snapshot rows;
    for (const auto& [where, row] : stored)
        rows.insert(row.first);
    return rows;
}

// Every stored row of every table, as "LABEL render".
Snapshot snapshot(Store& s) {
    return rowsOf(versions(s));
}

// Multiset difference counts copies. If a rendering appears twice before and once after, one copy
// stays in the result. Iterating a multiset yields sorted order, which set_difference requires.
Snapshot minus(const Snapshot& a, const Snapshot& b) {
    Snapshot out;
    std::ranges::set_difference(a, b, std::inserter(out, out.end()));
    return out;
}

// The record of `table` rendered as `shown`, read as a form reads it: change detection armed.
StoredRow findRecord(Store& s, TableId table, std::string_view shown) {
    // The table is scanned in full and the first row whose rendering equals `shown` is taken; test
    // data keeps renderings unique within a table.
    const TableDef& def = tableDef(table);
    for (const StoredRow& r : readAll(s, table))
        if (render(def, r.row) == shown) {
            StoredRow watched;
            // The paged read only finds the row. The stamp the routines receive comes from this
            // read by position, with the last argument true, which is how a form loads a record.
            EXPECT_TRUE(s.getAt(table, r.stamp.pos, watched.row, &watched.stamp, true).ok());
            return watched;
        }
    // When nothing matches, the failure is recorded and a default StoredRow is returned, so the
    // test goes on with an empty stamp and fails later too.
    ADD_FAILURE() << "no " << def.label << " record " << shown;
    return {};
}

// Sets fields by name; the value is read as a number for numeric fields.
using Edits = std::vector<std::pair<std::string, std::string>>;
// Edits are applied in order, so a later edit of the same field wins.
void applyEdits(TableId table, const Edits& edits, Row& row) {
    const TableDef& def = tableDef(table);
    for (const auto& [name, value] : edits) {
        // A negative index means the table has no field by that name. The assertion returns from
        // this function only, so earlier edits stay applied.
        const int index = def.findField(name);
        ASSERT_GE(index, 0) << name;
        const FieldDef& f = def.fields[static_cast<std::size_t>(index)];
        // Only the first slot of the field is set. Any type other than String is parsed with
        // stoll, so "20" becomes 20 and non-numeric text throws.
        row.values[static_cast<std::size_t>(f.slot)] =
            f.type == FieldType::String ? Value(value) : Value(std::stoll(value));
    }
}

// Adds records given as "bob/10/OWNER": values of the named fields ("ShortName/PersonNumber/User").
void addRows(Store& s, TableId table, std::string_view fields,
             std::initializer_list<std::string_view> rows) {
    // Splits at every slash and keeps empty parts: "bob/10/OWNER" gives "bob", "10", "OWNER". For
    // the last part the slash is npos, and substr clamps the huge length to the end of the text.
    auto split = [](std::string_view text) {
        std::vector<std::string> parts;
        for (std::size_t from = 0;;) {
            const std::size_t slash = text.find('/', from);
            parts.emplace_back(text.substr(from, slash - from));
            if (slash == std::string_view::npos) return parts;
            from = slash + 1;
        }
    };
    const std::vector<std::string> names = split(fields);
    for (std::string_view shown : rows) {
        const std::vector<std::string> values = split(shown);
        // Each row must give exactly one value per named field; a mismatch stops the remaining
        // rows of this call from being added.
        ASSERT_EQ(values.size(), names.size()) << shown;
        Edits edits;
        for (std::size_t i = 0; i < names.size(); ++i)
            edits.emplace_back(names[i], values[i]);
        // Fields not named keep the empty row's values, which render as nothing.
        Row row = emptyRow(tableDef(table));
        applyEdits(table, edits, row);
        ASSERT_TRUE(s.add(table, row).ok()) << shown;
    }
}

// Records linked in every way the routines follow, plus look-alikes that must stay untouched:
// "BOB" rows match user bob through case-insensitive keys, person "Bob" does not (PEO:SHORT_KEY
// is case-sensitive), and person carl belongs to user bob only through PEO:User.
void addWorld(Store& s) {
    // Two users. bob is the one the cascades act on; ann holds records that must survive them.
    addRows(s, TableId::Users, "UserName/LastName", {"bob/Builder", "ann/Archer"});
    // bob/10 is user bob's own person. Bob/11 differs only in letter case, and carl/12 names bob
    // only through PEO:User. The cases expect both of these to stay.
    addRows(s, TableId::People, "ShortName/PersonNumber/User",
            {"bob/10/OWNER", "Bob/11/ann", "carl/12/bob", "ann/13/OWNER"});
    // Row 101 spells the name BOB, and the cases treat it as bob/10's. Row 102 pairs bob with
    // carl's number 12, and no case of person bob/10 touches it.
    addRows(s, TableId::Anniversary, "Date/Note/ShortName/Number/DayOfYear",
            {"100/birthday/bob/10/5", "101/feast/BOB/10/6", "102/other/bob/12/7",
             "103/wedding/carl/12/8"});
    addRows(s, TableId::GroupName, "GroupName/GroupNumber/User", {"Team/1/OWNER", "Club/2/OWNER"});
    // Club/2/BOB/10 links to person bob/10 despite the letter case; Club/2/ann/13 belongs to
    // person ann and must stay.
    addRows(s, TableId::GroupPeople, "GroupName/GroupNumber/ShortName/PersonNumber",
            {"Team/1/bob/10", "Club/2/BOB/10", "Team/1/carl/12", "Club/2/ann/13"});
    // Links go by person number: 10/ann goes with person bob/10, while 12/bob stays when user bob
    // is deleted even though it names bob.
    addRows(s, TableId::PeoUser, "PersonNumber/User", {"10/ann", "12/bob", "13/ann"});
    // Bob/carl matches user bob case-insensitively in the first column. ann/bob holds bob only in
    // the second column and stays on delete and rename.
    addRows(s, TableId::UserAssgn, "UserName/UserName2", {"bob/ann", "Bob/carl", "ann/bob"});
    addRows(s, TableId::UserPref, "UserName/Priority", {"bob/1", "ann/2"});
    addRows(s, TableId::UserView, "UserName/UserName2", {"bob/ann", "ann/bob"});
    addRows(s, TableId::UserGroups, "Group", {"Admins", "Staff"});
    addRows(s, TableId::UsGrpUsers, "Group/UserName", {"Admins/bob", "Staff/bob", "Staff/ann"});
    // Project Build belongs to bob, yet deleting user bob keeps it; only the Project case removes
    // it.
    addRows(s, TableId::Project, "Name/ProjNumber/User", {"Build/50/bob", "Plan/51/ann"});
    // Lower-case "build" shares project number 50, and the cases take or rename it with project
    // Build.
    addRows(s, TableId::ProjAssgn, "Name/ProjNumber/AssignNumber/User",
            {"Build/50/1/bob", "build/50/2/bob", "Plan/51/1/ann"});
    addRows(s, TableId::ProjUser, "Name/ProjNumber/User",
            {"Build/50/bob", "Build/50/ann", "Plan/51/ann"});
    // Assignment 3 names its person BOB. Assignment 2 has UserName bob, and the cases leave it
    // alone.
    addRows(s, TableId::Assignment, "AssignNumber/PersonNumber/Name/Person/UserName",
            {"1/10/Fix roof/bob/ann", "2/13/Paint/ann/bob", "3/10/Bake/BOB/ann"});
    // Reminders hang on assignment numbers: reminder 200 on assignment 1, reminder 201 on
    // assignment 2.
    addRows(s, TableId::Reminder, "Date/Note/AssignNumber/Person/User/RemindNumber",
            {"200/call/1/bob/ann/1", "201/mail/2/ann/bob/2"});
    addRows(s, TableId::SystemPref, "TCF/AccessTries", {"x.tcf/3"});
}

// The trigger lives in the schema of the file that holds the table ("users" or "main"), always
// named refuse. So only one table per file can be refused at a time.
std::string triggerTarget(TableId table) {
    const TableDef& def = tableDef(table);
    return std::string(def.file == FileId::Users ? "users" : "main") + ".refuse";
}

// Makes every `event` ("DELETE", "UPDATE") on the table fail inside SQLite.
void refuse(Store& s, TableId table, const char* event) {
    const TableDef& def = tableDef(table);
    // A BEFORE trigger raising ABORT makes SQLite fail the statement before the row changes, with
    // "refused" as its message; the failure tests look for that text in driverText.
    ASSERT_TRUE(s.execRaw("CREATE TRIGGER " + triggerTarget(table) + " BEFORE " + event + " ON \"" +
                          def.storedName + "\" BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .ok());
}

void allow(Store& s, TableId table) {
    ASSERT_TRUE(s.execRaw("DROP TRIGGER " + triggerTarget(table)).ok());
}

class IntegrityTest : public test::StoreTest {
  protected:
    // Each table is opened once here, making every useCount 1. That is the baseline
    // expectTablesReleased checks after each routine.
    void SetUp() override {
        StoreTest::SetUp();
        for (const TableDef* def : allTables())
            test::openTables(*store, {def->id});
        ASSERT_TRUE(store->begin({}).ok());  // one commit keeps the set-up fast
        addWorld(*store);
        ASSERT_TRUE(store->commit().ok());
    }
    // Each call builds a fresh Integrity over the fixture's store and the marking translator, so
    // no state carries over between calls.
    Integrity routines() { return Integrity(*store, tr); }
    // Every table is open once by the fixture; routines must give back what they open.
    void expectTablesReleased() {
        for (const TableDef* def : allTables())
            EXPECT_EQ(store->useCount(def->id), 1) << def->label;
    }
    // The record is read as a form would read it and copied; the edits go into the copy. The
    // untouched read goes along as the as-read version. False is the flag ChangedElsewhere varies;
    // with it false, a conflict is reported as warning 15.
    RoutineResult change(TableId table, std::string_view shown, const Edits& edits) {
        StoredRow r = findRecord(*store, table, shown);
        Row record = r.row;
        applyEdits(table, edits, record);
        return routines().changeRecord(table, record, r.stamp, r.row, false);
    }

    // Shared by every routine the fixture builds, so warning arguments come back bracketed when
    // they were translated.
    MarkingTranslator tr;
};

// ---- Delete cascades ----

struct DeleteCase {
    // Becomes the test's name through the suite's name generator, so it must be unique and a valid
    // identifier.
    const char* name;
    TableId table;
    // The record as render shows it, without its table label.
    const char* record;
    Snapshot dependants;  // every other row the delete removes
};

class DeleteCascade : public IntegrityTest, public ::testing::WithParamInterface<DeleteCase> {};

// Checks the routine removes exactly the record plus `dependants`, writes nothing else, ends its
// own transaction and gives back every table it opened.
TEST_P(DeleteCascade, RemovesTheRecordAndExactlyItsDependants) {
    const DeleteCase& c = GetParam();
    const Snapshot before = snapshot(*store);
    // The stamp comes from the form-style read, as a caller holding the record on screen would
    // pass it.
    RoutineResult r = routines().deleteRecord(c.table, findRecord(*store, c.table, c.record).stamp);
    // On failure the warning's error is printed to show why the routine stopped.
    ASSERT_TRUE(r.ok()) << (r.warning ? r.warning->error.describe() : "");
    EXPECT_FALSE(r.warning);
    Snapshot removed = c.dependants;
    // The record joins the expected set under its label, e.g. "USERS bob/Builder".
    removed.insert(tableDef(c.table).label + " " + c.record);
    const Snapshot after = snapshot(*store);
    // Equality proves both directions: every expected row went, and no unexpected row went.
    EXPECT_EQ(minus(before, after), removed);
    // A rewritten row would show up here as a new rendering, so this also proves the delete
    // changed no surviving row.
    EXPECT_EQ(minus(after, before), Snapshot{});
    EXPECT_FALSE(store->inTransaction());
    expectTablesReleased();
}

// The look-alikes in addWorld show up here by absence: Bob/11, carl/12, ANNIVERS 102 and USERASSGN
// ann/bob survive every case that deletes user or person bob.
INSTANTIATE_TEST_SUITE_P(
    Rules, DeleteCascade,
    ::testing::Values(
        // the user's person goes with its own dependants, but the assignments given to it stay
        DeleteCase{"User",
                   TableId::Users,
                   "bob/Builder",
                   {"GROUPPEOPLE Team/1/bob/10", "GROUPPEOPLE Club/2/BOB/10", "PEOPLE bob/10/OWNER",
                    "ANNIVERS 100/birthday/bob/10/5", "ANNIVERS 101/feast/BOB/10/6",
                    "PEOUSER 10/ann", "USERASSGN bob/ann", "USERASSGN Bob/carl", "USERPREF bob/1",
                    "USERVIEW bob/ann", "USGRPUSERS Admins/bob", "USGRPUSERS Staff/bob"}},
        DeleteCase{"Person",
                   TableId::People,
                   "bob/10/OWNER",
                   {"ANNIVERS 100/birthday/bob/10/5", "ANNIVERS 101/feast/BOB/10/6",
                    "GROUPPEOPLE Team/1/bob/10", "GROUPPEOPLE Club/2/BOB/10", "PEOUSER 10/ann"}},
        DeleteCase{"UserGroup",
                   TableId::UserGroups,
                   "Staff",
                   {"USGRPUSERS Staff/bob", "USGRPUSERS Staff/ann"}},
        DeleteCase{"Project",
                   TableId::Project,
                   "Build/50/bob",
                   {"PROJASSGN Build/50/1/bob", "PROJASSGN build/50/2/bob", "PROJUSER Build/50/bob",
                    "PROJUSER Build/50/ann"}},
        DeleteCase{"GroupList",
                   TableId::GroupName,
                   "Team/1/OWNER",
                   {"GROUPPEOPLE Team/1/bob/10", "GROUPPEOPLE Team/1/carl/12"}},
        DeleteCase{"Assignment",
                   TableId::Assignment,
                   "1/10/Fix roof/bob/ann",
                   {"PROJASSGN Build/50/1/bob", "PROJASSGN Plan/51/1/ann",
                    "REMINDER 200/call/1/bob/ann/1"}},
        DeleteCase{"UserPref", TableId::UserPref, "ann/2", {}},
        DeleteCase{"Reminder", TableId::Reminder, "201/mail/2/ann/bob/2", {}},
        DeleteCase{"ProjUser", TableId::ProjUser, "Plan/51/ann", {}},
        DeleteCase{"PeoUser", TableId::PeoUser, "13/ann", {}},
        DeleteCase{"Anniversary", TableId::Anniversary, "103/wedding/carl/12/8", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A batch goes with every dependant of each record, all or none: one record written since it was
// read undoes the whole batch.
TEST_F(IntegrityTest, ABatchDeleteTakesEveryDependantOrNothing) {
    const Snapshot before = snapshot(*store);
    std::vector<StoredRow> batch = {
        findRecord(*store, TableId::Assignment, "1/10/Fix roof/bob/ann"),
        findRecord(*store, TableId::Assignment, "2/13/Paint/ann/bob")};
    // Writing the second record back unchanged still counts as a write. Its entry in the batch
    // goes stale, while `written` holds the stamp the put leaves behind, which the retry uses.
    StoredRow written = batch[1];
    ASSERT_TRUE(store->put(TableId::Assignment, written.row, written.stamp).ok());
    RoutineResult r = routines().deleteRecords(TableId::Assignment, batch);
    // The first record's stamp is still good, yet the stale second one fails the whole batch.
    ASSERT_FALSE(r.ok());
    ASSERT_TRUE(r.warning);
    EXPECT_EQ(r.warning->number, warnings::kDeleteOperationError);
    EXPECT_EQ(r.warning->error.code, kChangedElsewhere);
    // Not even the first record or its dependants are gone, so the batch is undone as one unit.
    EXPECT_EQ(snapshot(*store), before);

    // With the refreshed stamp the same batch goes through.
    batch[1] = written;
    r = routines().deleteRecords(TableId::Assignment, batch);
    ASSERT_TRUE(r.ok()) << (r.warning ? r.warning->error.describe() : "");
    // Both assignments go, with every PROJASSGN entry naming number 1 or 2, in either project and
    // either letter case, and both reminders.
    EXPECT_EQ(
        minus(before, snapshot(*store)),
        (Snapshot{"ASSIGNMENT 1/10/Fix roof/bob/ann", "ASSIGNMENT 2/13/Paint/ann/bob",
                  "PROJASSGN Build/50/1/bob", "PROJASSGN Plan/51/1/ann", "PROJASSGN build/50/2/bob",
                  "REMINDER 200/call/1/bob/ann/1", "REMINDER 201/mail/2/ann/bob/2"}));
    EXPECT_FALSE(store->inTransaction());
    expectTablesReleased();
}

// ---- Change cascades ----

struct ChangeCase {
    const char* name;
    TableId table;
    const char* record;
    Edits edits;
    // Compared as a difference, so a row that changed into a rendering another row already had
    // would not be counted.
    Snapshot was;  // the rows that change (the record included), as they were
    Snapshot now;  // the same rows as they are afterwards
};

class ChangeCascade : public IntegrityTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeCascade, WritesTheRecordAndCarriesLinkedFieldsOver) {
    const ChangeCase& c = GetParam();
    // Kept with positions and versions, so rows that did not change can also be checked for not
    // being rewritten.
    const Versions before = versions(*store);
    RoutineResult r = change(c.table, c.record, c.edits);
    ASSERT_TRUE(r.ok()) << (r.warning ? r.warning->error.describe() : "");
    const Versions after = versions(*store);
    EXPECT_EQ(minus(rowsOf(before), rowsOf(after)), c.was);
    EXPECT_EQ(minus(rowsOf(after), rowsOf(before)), c.now);
    // rows that hold what they held were not written: a station watching them sees no change
    for (const auto& [where, was] : before) {
        // Rows matched by position whose rendering is the same must keep their version; rows that
        // changed are checked against was and now.
        if (after.at(where).first == was.first) {
            EXPECT_EQ(after.at(where).second, was.second) << was.first;
        }
    }
    EXPECT_FALSE(store->inTransaction());
    expectTablesReleased();
}

// Copied key fields are rewritten from the parent as a whole. In PersonNumberChanged, ANNIVERS 101
// "BOB" comes out as "bob/20", and in ProjectNumberChanged "build" becomes "Build/60", even though
// only a number was edited.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChangeCascade,
    ::testing::Values(
        // persons follow the user and their assignments follow them; assignment 2, which bob
        // gave, keeps ASS:UserName bob
        ChangeCase{
            "UserRenamed",
            TableId::Users,
            "bob/Builder",
            {{"UserName", "robert"}},
            {"USERS bob/Builder", "GROUPPEOPLE Team/1/bob/10", "GROUPPEOPLE Club/2/BOB/10",
             "PEOPLE bob/10/OWNER", "ANNIVERS 100/birthday/bob/10/5", "ANNIVERS 101/feast/BOB/10/6",
             "ASSIGNMENT 1/10/Fix roof/bob/ann", "ASSIGNMENT 3/10/Bake/BOB/ann",
             "USERASSGN bob/ann", "USERASSGN Bob/carl", "USERVIEW bob/ann", "USGRPUSERS Admins/bob",
             "USGRPUSERS Staff/bob", "USERPREF bob/1"},
            {"USERS robert/Builder", "GROUPPEOPLE Team/1/robert/10", "GROUPPEOPLE Club/2/robert/10",
             "PEOPLE robert/10/OWNER", "ANNIVERS 100/birthday/robert/10/5",
             "ANNIVERS 101/feast/robert/10/6", "ASSIGNMENT 1/10/Fix roof/robert/ann",
             "ASSIGNMENT 3/10/Bake/robert/ann", "USERASSGN robert/ann", "USERASSGN robert/carl",
             "USERVIEW robert/ann", "USGRPUSERS Admins/robert", "USGRPUSERS Staff/robert",
             "USERPREF robert/1"}},
        // a new letter case is a change too; USERASSGN Bob/carl, already written so, is left
        // unwritten
        ChangeCase{"UserRenamedInLetterCase",
                   TableId::Users,
                   "bob/Builder",
                   {{"UserName", "Bob"}},
                   {"USERS bob/Builder", "GROUPPEOPLE Team/1/bob/10", "GROUPPEOPLE Club/2/BOB/10",
                    "PEOPLE bob/10/OWNER", "ANNIVERS 100/birthday/bob/10/5",
                    "ANNIVERS 101/feast/BOB/10/6", "ASSIGNMENT 1/10/Fix roof/bob/ann",
                    "ASSIGNMENT 3/10/Bake/BOB/ann", "USERASSGN bob/ann", "USERVIEW bob/ann",
                    "USGRPUSERS Admins/bob", "USGRPUSERS Staff/bob", "USERPREF bob/1"},
                   {"USERS Bob/Builder", "GROUPPEOPLE Team/1/Bob/10", "GROUPPEOPLE Club/2/Bob/10",
                    "PEOPLE Bob/10/OWNER", "ANNIVERS 100/birthday/Bob/10/5",
                    "ANNIVERS 101/feast/Bob/10/6", "ASSIGNMENT 1/10/Fix roof/Bob/ann",
                    "ASSIGNMENT 3/10/Bake/Bob/ann", "USERASSGN Bob/ann", "USERVIEW Bob/ann",
                    "USGRPUSERS Admins/Bob", "USGRPUSERS Staff/Bob", "USERPREF Bob/1"}},
        ChangeCase{
            "PersonNumberChanged",
            TableId::People,
            "bob/10/OWNER",
            {{"PersonNumber", "20"}},
            {"PEOPLE bob/10/OWNER", "ANNIVERS 100/birthday/bob/10/5", "ANNIVERS 101/feast/BOB/10/6",
             "ASSIGNMENT 1/10/Fix roof/bob/ann", "ASSIGNMENT 3/10/Bake/BOB/ann",
             "GROUPPEOPLE Team/1/bob/10", "GROUPPEOPLE Club/2/BOB/10", "PEOUSER 10/ann"},
            {"PEOPLE bob/20/OWNER", "ANNIVERS 100/birthday/bob/20/5", "ANNIVERS 101/feast/bob/20/6",
             "ASSIGNMENT 1/20/Fix roof/bob/ann", "ASSIGNMENT 3/20/Bake/bob/ann",
             "GROUPPEOPLE Team/1/bob/20", "GROUPPEOPLE Club/2/bob/20", "PEOUSER 20/ann"}},
        // PEOUSER follows only a new number
        ChangeCase{
            "PersonRenamed",
            TableId::People,
            "bob/10/OWNER",
            {{"ShortName", "rob"}},
            {"PEOPLE bob/10/OWNER", "ANNIVERS 100/birthday/bob/10/5", "ANNIVERS 101/feast/BOB/10/6",
             "ASSIGNMENT 1/10/Fix roof/bob/ann", "ASSIGNMENT 3/10/Bake/BOB/ann",
             "GROUPPEOPLE Team/1/bob/10", "GROUPPEOPLE Club/2/BOB/10"},
            {"PEOPLE rob/10/OWNER", "ANNIVERS 100/birthday/rob/10/5", "ANNIVERS 101/feast/rob/10/6",
             "ASSIGNMENT 1/10/Fix roof/rob/ann", "ASSIGNMENT 3/10/Bake/rob/ann",
             "GROUPPEOPLE Team/1/rob/10", "GROUPPEOPLE Club/2/rob/10"}},
        ChangeCase{"UserGroupRenamed",
                   TableId::UserGroups,
                   "Staff",
                   {{"Group", "Crew"}},
                   {"USERGROUPS Staff", "USGRPUSERS Staff/bob", "USGRPUSERS Staff/ann"},
                   {"USERGROUPS Crew", "USGRPUSERS Crew/bob", "USGRPUSERS Crew/ann"}},
        // PROJUSER keeps its own copy of the name
        ChangeCase{"ProjectRenamed",
                   TableId::Project,
                   "Build/50/bob",
                   {{"Name", "Construct"}},
                   {"PROJECT Build/50/bob", "PROJASSGN Build/50/1/bob", "PROJASSGN build/50/2/bob"},
                   {"PROJECT Construct/50/bob", "PROJASSGN Construct/50/1/bob",
                    "PROJASSGN Construct/50/2/bob"}},
        ChangeCase{"ProjectNumberChanged",
                   TableId::Project,
                   "Build/50/bob",
                   {{"ProjNumber", "60"}},
                   {"PROJECT Build/50/bob", "PROJASSGN Build/50/1/bob", "PROJASSGN build/50/2/bob",
                    "PROJUSER Build/50/bob", "PROJUSER Build/50/ann"},
                   {"PROJECT Build/60/bob", "PROJASSGN Build/60/1/bob", "PROJASSGN Build/60/2/bob",
                    "PROJUSER Build/60/bob", "PROJUSER Build/60/ann"}},
        ChangeCase{
            "GroupNumberChanged",
            TableId::GroupName,
            "Team/1/OWNER",
            {{"GroupNumber", "5"}},
            {"GROUPNAME Team/1/OWNER", "GROUPPEOPLE Team/1/bob/10", "GROUPPEOPLE Team/1/carl/12"},
            {"GROUPNAME Team/5/OWNER", "GROUPPEOPLE Team/5/bob/10", "GROUPPEOPLE Team/5/carl/12"}},
        ChangeCase{"AssignmentNumberChanged",
                   TableId::Assignment,
                   "1/10/Fix roof/bob/ann",
                   {{"AssignNumber", "9"}},
                   {"ASSIGNMENT 1/10/Fix roof/bob/ann", "PROJASSGN Build/50/1/bob",
                    "PROJASSGN Plan/51/1/ann", "REMINDER 200/call/1/bob/ann/1"},
                   {"ASSIGNMENT 9/10/Fix roof/bob/ann", "PROJASSGN Build/50/9/bob",
                    "PROJASSGN Plan/51/9/ann", "REMINDER 200/call/9/bob/ann/1"}},
        ChangeCase{"AssignmentNameChanged",
                   TableId::Assignment,
                   "1/10/Fix roof/bob/ann",
                   {{"Name", "Fix the roof"}},
                   {"ASSIGNMENT 1/10/Fix roof/bob/ann"},
                   {"ASSIGNMENT 1/10/Fix the roof/bob/ann"}},
        ChangeCase{"SystemPrefChanged",
                   TableId::SystemPref,
                   "x.tcf/3",
                   {{"AccessTries", "5"}},
                   {"SYSTEMPREF x.tcf/3"},
                   {"SYSTEMPREF x.tcf/5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Failures leave everything as it was ----

struct FailureCase {
    const char* name;
    TableId table;
    const char* record;
    Edits edits;  // empty: the delete routine; otherwise the change routine with these edits
    // The table whose refuse trigger makes the routine fail partway.
    TableId refusing;
    int warning;  // 17 for a failed delete, 15 for a failed write
};

// Each case makes one table refuse and checks that the routine undoes everything and that a retry
// with the same stamp succeeds.
class RoutineFailure : public IntegrityTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RoutineFailure, RollsEverythingBackAndCanBeRetried) {
    const FailureCase& c = GetParam();
    const bool deleting = c.edits.empty();
    // The trigger is made before the snapshot. It is not a row of any table, so the snapshot is
    // the same with or without it.
    refuse(*store, c.refusing, deleting ? "DELETE" : "UPDATE");
    const Snapshot before = snapshot(*store);
    StoredRow found = findRecord(*store, c.table, c.record);
    Row record = found.row;
    Stamp stamp = found.stamp;
    // With no edits the record is left as read, which the delete path ignores anyway.
    applyEdits(c.table, c.edits, record);
    // Captures by reference, so the retry reuses the very same stamp and record after the first
    // failure.
    auto run = [&] {
        return deleting ? routines().deleteRecord(c.table, stamp)
                        : routines().changeRecord(c.table, record, stamp, found.row, false);
    };

    RoutineResult r = run();
    EXPECT_EQ(r.code, kRoutineFailed);
    ASSERT_TRUE(r.warning);
    EXPECT_EQ(r.warning->number, c.warning);
    // The warning names the table that failed, not the one the routine was called on: REMINDER for
    // an assignment delete.
    EXPECT_EQ(r.warning->a1, tableDef(c.refusing).label);
    // The SQLite abort comes back as a driver error carrying the trigger's message.
    EXPECT_EQ(r.warning->error.code, kDriverError);
    EXPECT_NE(r.warning->error.driverText.find("refused"), std::string::npos);
    // Rows deleted or rewritten before the refusing table was reached are all back.
    EXPECT_EQ(snapshot(*store), before);
    EXPECT_FALSE(store->inTransaction());
    expectTablesReleased();

    // the caller's stamp is still good: the same call succeeds once the child accepts
    allow(*store, c.refusing);
    // Success here shows the failed attempt left the stamp valid and the record unwritten.
    EXPECT_EQ(run().code, kRoutineOk);
    EXPECT_NE(snapshot(*store), before);
}

// Refusals are placed before, among and after the record's own write. UserItselfAfterItsChildren
// fails only once every child is gone, so their return proves the rollback spans the whole
// routine.
INSTANTIATE_TEST_SUITE_P(
    Children, RoutineFailure,
    ::testing::Values(
        FailureCase{"LastChildOfAssignment",
                    TableId::Assignment,
                    "1/10/Fix roof/bob/ann",
                    {},
                    TableId::Reminder,
                    17},
        FailureCase{
            "ChildOfTheUsersPerson", TableId::Users, "bob/Builder", {}, TableId::Anniversary, 17},
        FailureCase{
            "UserItselfAfterItsChildren", TableId::Users, "bob/Builder", {}, TableId::Users, 17},
        FailureCase{"AssignmentOfRenamedPerson",
                    TableId::Users,
                    "bob/Builder",
                    {{"UserName", "robert"}},
                    TableId::Assignment,
                    15},
        FailureCase{"LastChildOfRenamedUser",
                    TableId::Users,
                    "bob/Builder",
                    {{"UserName", "robert"}},
                    TableId::UserPref,
                    15},
        FailureCase{"ChangedRecordItself",
                    TableId::People,
                    "bob/10/OWNER",
                    {{"PersonNumber", "20"}},
                    TableId::People,
                    15}),
    [](const auto& info) { return std::string(info.param.name); });

// 13 is person ann's number, so the new key collides. The routine fails before any child follows
// the new number.
TEST_F(IntegrityTest, DuplicateKeyOfTheRecordIsWarning15WithItsLabel) {
    const Snapshot before = snapshot(*store);
    RoutineResult r = change(TableId::People, "bob/10/OWNER", {{"PersonNumber", "13"}});
    EXPECT_EQ(r.code, kRoutineFailed);
    ASSERT_TRUE(r.warning);
    EXPECT_EQ(r.warning->number, 15);
    // The label is of the record's own table, untranslated.
    EXPECT_EQ(r.warning->a1, "PEOPLE");
    EXPECT_EQ(r.warning->error.code, kDuplicateKey);
    EXPECT_EQ(snapshot(*store), before);
    expectTablesReleased();
}

// A second station deletes the project after it was read, so both routines start from a stamp
// whose row no longer exists.
TEST_F(IntegrityTest, RecordGoneBeforeTheRoutineIsWarning35) {
    StoredRow project = findRecord(*store, TableId::Project, "Build/50/bob");
    auto other = test::connectStation(folder.path());
    ASSERT_TRUE(other->remove(TableId::Project, project.stamp).ok());
    const Snapshot before = snapshot(*store);

    RoutineResult deleted = routines().deleteRecord(TableId::Project, project.stamp);
    Row record = project.row;
    RoutineResult changed =
        routines().changeRecord(TableId::Project, record, project.stamp, project.row, true);
    // Both routines report the same warning, naming the PROJECT label.
    for (const RoutineResult& r : {deleted, changed}) {
        EXPECT_EQ(r.code, kRoutineFailed);
        ASSERT_TRUE(r.warning);
        EXPECT_EQ(r.warning->number, 35);
        EXPECT_EQ(r.warning->a1, "PROJECT");
        EXPECT_EQ(r.warning->error.code, kNoRecord);
    }
    // Nothing was deleted: the project's dependants survive even though their parent is gone.
    EXPECT_EQ(snapshot(*store), before);
    expectTablesReleased();
}

// Checks that a routine inside a transaction the caller opened leaves it open, undoing its own
// partial work on failure and nothing of the caller's.
TEST_F(IntegrityTest, InsideTheCallersTransactionOnlyTheRoutinesOwnWorkIsUndone) {
    const Snapshot before = snapshot(*store);
    ASSERT_TRUE(store->begin({TableId::Reminder}).ok());
    // The caller's own write inside its open transaction, which must survive the routine's
    // failure.
    addRows(*store, TableId::Reminder, "Date/Note/RemindNumber", {"202/caller/3"});
    // Reminder 200 hangs on assignment 1, so the delete fails after reaching it.
    refuse(*store, TableId::Reminder, "DELETE");
    StoredRow assignment = findRecord(*store, TableId::Assignment, "1/10/Fix roof/bob/ann");
    EXPECT_EQ(routines().deleteRecord(TableId::Assignment, assignment.stamp).code, kRoutineFailed);
    // The caller's transaction survives the routine's failure.
    ASSERT_TRUE(store->inTransaction());
    // Committing keeps the caller's reminder; the assignment and its PROJASSGN rows are back, not
    // committed as deleted.
    ASSERT_TRUE(store->commit().ok());
    allow(*store, TableId::Reminder);
    // Expected is the set-up world plus only the caller's reminder.
    Snapshot expected = before;
    expected.insert("REMINDER 202/caller/3");
    EXPECT_EQ(snapshot(*store), expected);

    // a routine that succeeds inside the caller's transaction is undone with it
    ASSERT_TRUE(store->begin({TableId::Project}).ok());
    StoredRow project = findRecord(*store, TableId::Project, "Build/50/bob");
    EXPECT_TRUE(routines().deleteRecord(TableId::Project, project.stamp).ok());
    ASSERT_TRUE(store->inTransaction());
    // The caller's rollback takes the routine's successful delete with it, project and dependants
    // alike.
    ASSERT_TRUE(store->rollback().ok());
    EXPECT_EQ(snapshot(*store), expected);
}

// ---- Other stations ----

TEST_F(IntegrityTest, AnotherStationWritingIsWarning34NamingTheRoutineAndTable) {
    auto other = test::connectStation(folder.path(), 100);
    // The second station reads bob's person form-style while the first is still idle.
    StoredRow person = findRecord(*other, TableId::People, "bob/10/OWNER");
    // This station now holds an open write transaction, with a reminder written, while the other
    // station runs its routines.
    ASSERT_TRUE(store->begin({TableId::Reminder}).ok());
    addRows(*store, TableId::Reminder, "Date/Note/RemindNumber", {"202/held/3"});

    Integrity otherRoutines(*other, tr);
    Row record = person.row;
    applyEdits(TableId::People, {{"PersonNumber", "20"}}, record);
    // The routine names come back bracketed, showing they went through the translator; the table
    // label is passed untranslated.
    const std::pair<RoutineResult, const char*> results[] = {
        {otherRoutines.deleteRecord(TableId::People, person.stamp), "[Delete]"},
        {otherRoutines.changeRecord(TableId::People, record, person.stamp, person.row, false),
         "[Update]"}};
    for (const auto& [r, routine] : results) {
        EXPECT_EQ(r.code, kRoutineFailed);
        ASSERT_TRUE(r.warning);
        EXPECT_EQ(r.warning->number, 34);
        EXPECT_EQ(r.warning->a1, routine);
        EXPECT_EQ(r.warning->a2, "PEOPLE");
        EXPECT_EQ(r.warning->error.code, kFileLocked);
    }
    // Rebuilt with the identity translator and plain names to check the message wording that
    // warning 34 produces.
    const MessageBox box =
        warningBox(34, results[0].first.warning->error, "Delete", "PEOPLE", IdentityTranslator());
    EXPECT_NE(box.text.find("frame the delete transaction on PEOPLE. Delete transaction"),
              std::string::npos);
    // The other station opened no tables of its own, so a refused routine must leave every use
    // count at zero.
    for (const TableDef* def : allTables())
        EXPECT_EQ(other->useCount(def->id), 0) << def->label;

    // Once the holding transaction ends, the same stamp lets the delete through.
    ASSERT_TRUE(store->rollback().ok());
    EXPECT_TRUE(otherRoutines.deleteRecord(TableId::People, person.stamp).ok());
}

class ChangedElsewhere : public IntegrityTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChangedElsewhere, ReturnsTwoWithTheOtherStationsVersionWatchedAgain) {
    const bool showOtherChanges = GetParam();
    // A typed project record; ProjNumber 50 is set so the get under "AUTONUMBER_KEY" finds project
    // Build.
    Project mine;
    mine.ProjNumber = 50;
    Stamp stamp;
    ASSERT_TRUE(store->get("AUTONUMBER_KEY", mine, &stamp, true).ok());
    // The version as read, passed as the as-read record to the change routine.
    const Project asRead = mine;

    auto other = test::connectStation(folder.path());
    Project theirs;
    theirs.ProjNumber = 50;
    Stamp theirStamp;
    ASSERT_TRUE(other->get("AUTONUMBER_KEY", theirs, &theirStamp, true).ok());
    theirs.Type = "Closed";
    // The other station's write moves the stored version past this station's stamp.
    ASSERT_TRUE(other->put(theirs, theirStamp).ok());

    mine.Name = "Construct";
    const Snapshot before = snapshot(*store);
    // The rename meets the newer version, so the routine refuses to write.
    RoutineResult r = routines().changeRecord(mine, stamp, asRead, showOtherChanges);
    EXPECT_EQ(r.code, kRoutineChangedElsewhere);
    ASSERT_TRUE(r.warning);
    EXPECT_EQ(r.warning->error.code, kChangedElsewhere);
    if (showOtherChanges) {
        EXPECT_EQ(r.warning->number, 38);
    } else {
        EXPECT_EQ(r.warning->number, 15);
        EXPECT_EQ(r.warning->a1, "[Record Changed by Another Station]");
    }
    // The routine reloads the record in place: the rename is dropped and the other station's Type
    // is taken.
    EXPECT_EQ(mine, theirs);
    // The refreshed stamp is watched again, as after a form-style read.
    EXPECT_TRUE(stamp.watched);
    EXPECT_EQ(snapshot(*store), before);  // nothing written, no cascade run
    EXPECT_FALSE(store->inTransaction());
    expectTablesReleased();

    // the refreshed stamp lets the next save through, and the rename cascades then
    const Project read = mine;
    mine.Name = "Construct";
    ASSERT_TRUE(routines().changeRecord(mine, stamp, read, showOtherChanges).ok());
    // Now the rename is written on top of the other station's Type, which shows as "Closed" in the
    // project's rendering. PROJASSGN follows the rename, and PROJUSER keeps its own copy of the
    // name.
    EXPECT_EQ(minus(snapshot(*store), before),
              (Snapshot{"PROJECT Construct/50/bob/Closed", "PROJASSGN Construct/50/1/bob",
                        "PROJASSGN Construct/50/2/bob"}));
}

// Names the two instances after the flag, since a bare bool gives no readable test name.
INSTANTIATE_TEST_SUITE_P(Flag, ChangedElsewhere, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ShowChanges" : "Warn15"; });

// ---- Tables ----

TEST(IntegrityTables, MissingChildTableIsWarning30AndNothingIsDeleted) {
    // No fixture here: only Project and ProjAssgn are opened, so the routine meets a child table
    // that is not open.
    test::TempFolder folder;
    auto store = test::connectStation(folder.path());
    test::openTables(*store, {TableId::Project, TableId::ProjAssgn});
    // The project is added outside any transaction and without an owner, so it renders "Build/50".
    addRows(*store, TableId::Project, "Name/ProjNumber", {"Build/50"});
    const Stamp stamp = findRecord(*store, TableId::Project, "Build/50").stamp;

    MarkingTranslator tr;
    RoutineResult r = Integrity(*store, tr).deleteRecord(TableId::Project, stamp);
    EXPECT_EQ(r.code, kRoutineFailed);
    ASSERT_TRUE(r.warning);
    EXPECT_EQ(r.warning->number, 30);
    // The warning names PROJUSER, the table the routine could not open.
    EXPECT_EQ(r.warning->a1, "PROJUSER");
    EXPECT_EQ(r.warning->error.code, kFileNotFound);
    // ProjAssgn, opened by the test, has its count back at 1, so the routine gave back what it had
    // opened before failing.
    EXPECT_EQ(store->useCount(TableId::ProjAssgn), 1);
    std::int64_t n = 0;
    ASSERT_TRUE(store->count(TableId::Project, n).ok());
    // The project is still there, so the delete stopped before removing anything.
    EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace tp::store
