// Tests of the filter language: parse results and error positions, the SQL and parameters compiled
// for typical filters, name resolution and type errors, and the meaning of compiled filters checked
// against a real in-memory SQLite table shaped like ASSIGNME, including hostile texts that must
// stay data and never become SQL.
#include "store/filter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "store/casefold.h"
#include "store/row.h"

namespace tp::store {
namespace {

using Numbers = std::vector<std::int64_t>;

// The definition of the assignment table, which most cases below filter and compile against.
const TableDef& assignments() {
    return tableDef(TableId::Assignment);
}

// The binding set used by most tests; the compile cases show GlobalUser reaching the SQL as
// "ALICE", and TODAY or TODAY() reaching it as 150.
FilterBindings standardBindings() {
    FilterBindings b;
    b.set("GlobalUser", std::string("ALICE   "));  // bound text loses its trailing blanks
    b.set("GlobalUserAccess", std::int64_t{2});
    b.today = 150;
    return b;
}

// Concatenates n copies of s; it is used to build filters at and just past the parser's limits.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Parsing

TEST(FilterParse, AcceptsTheLanguage) {
    const char* cases[] = {
        "ASS:DueDate = 0",
        "ass:duedate=0",
        "DueDate >= -5",
        "ASS:DueDate = -9223372036854775808",
        "(ASS:DueDate) = 0",
        "((ASS:DueDate = 0))",
        "ASS:Name = 'it''s'",
        "ASS:Name = \"say \"\"hi\"\"\"",
        "ASS:DueDate <= TODAY AND ASS:DueDate >= today()",
        "UPPER(UPPER(ASS:Name)) = upper('x')",
        "ASS:SetDayRept[3] = 1 and ASS:SetDayRept [ 7 ] <> 0",
        "a = 1 AND b = 2 or c = 3",
        "a<>1 AND a<1 AND a>1 AND a<=1 AND a>=1",
        "ASS:Name = '' OR\tASS:Name = 'x'\r\n",
        "EXISTS PRU:NUMBERUSER_KEY(ASS:AssignNumber, GlobalUser)",
        "exists pru:number_key((5)) AND ASS:Seen = 1",
    };
    // text() must return the input exactly as given, trailing tabs and line breaks included, and
    // every case must parse to a non-empty valid filter.
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Filter f = Filter::parse(text);
        EXPECT_TRUE(f.valid()) << f.error().describe();
        EXPECT_FALSE(f.empty());
        EXPECT_EQ(f.text(), text);
    }
}

TEST(FilterParse, BlankTextIsTheEmptyFilter) {
    for (const char* text : {"", "   ", " \t\r\n"}) {
        // Text holding only spaces, tabs and line breaks parses to a valid filter that is empty,
        // the same as a default-constructed one.
        Filter f = Filter::parse(text);
        EXPECT_TRUE(f.valid());
        EXPECT_TRUE(f.empty());
    }
    EXPECT_TRUE(Filter().empty());
}

// One text that must fail to parse: the zero-based character index where the error is reported,
// and a fragment the message must contain.
struct ParseError {
    std::string text;
    int position;
    const char* message;  // a part of the message
};

TEST(FilterParse, ReportsErrorsWithPositions) {
    // Positions point at the offending character: in "ASS:Name = 'abc" the unclosed quote is at
    // index 11, and in "1 = = 2" the second '=' is at index 4; errors reported at 0, such as NOT
    // or an unknown function, point at the start of the text.
    const ParseError cases[] = {
        {"ASS:Name = 'abc", 11, "not closed"},
        {"ASS:Name = \"abc''", 11, "not closed"},
        {"ASS:DueDate = 0 # 1", 16, "unexpected character '#'"},
        {"1 = = 2", 4, "expected a value"},
        {"ASS:DueDate == 1", 13, "expected a value"},
        {"()", 1, "expected a value"},
        {"ASS:DueDate = 0 )", 16, "unexpected ')'"},
        {"ASS:DueDate = 0 AND", 19, "expected a value"},
        {"ASS:DueDate = 0 AND OR ASS:Seen = 1", 20, "expected a value"},
        {"(ASS:DueDate = 0", 16, "expected ')'"},
        {"ASS:Name = 'x'; DROP TABLE ASSIGNME; --", 14, "unexpected character ';'"},
        {"ASS:Name = x' OR '1'='1", 12, "unexpected"},
        {"ASS:DueDate", 11, "expected a comparison operator"},
        {"ASS:DueDate AND ASS:Seen = 1", 12, "expected a comparison operator"},
        {"ASS:Seen = 1 OR ASS:DueDate", 27, "expected a comparison operator"},
        {"1 = 2 = 3", 6, "unexpected '='"},
        {"(1 = 2) = 3", 8, "cannot be compared"},
        {"1 = (2 = 3)", 4, "cannot be compared"},
        {"NOT ASS:Seen = 1", 0, "NOT"},
        {"LOWER(ASS:Name) = 'x'", 0, "unknown function LOWER"},
        {"UPPER ASS:Name = 'x'", 6, "expected '(' after UPPER"},
        {"UPPER(ASS:Seen = 1) = 'x'", 0, "UPPER needs a value"},
        {"TODAY(1) = 1", 6, "expected ')'"},
        {"ASS:SetDayRept[0] = 1", 15, "start at 1"},
        {"ASS:SetDayRept[x] = 1", 15, "expected an element number"},
        {"ASS:SetDayRept[2 = 1", 17, "expected ']'"},
        {"ASS: = 1", 4, "must follow the colon"},
        {"ASS:DueDate = 12abc", 16, "whole number"},
        {"ASS:DueDate = 1.5", 15, "whole number"},
        {"ASS:DueDate = 99999999999999999999", 14, "too large"},
        {"ASS:DueDate = 9223372036854775808", 14, "too large"},
        {"ASS:DueDate = - 1", 14, "unexpected character '-'"},
        {std::string("ASS:Name = 'x' \x01", 16), 15, "unexpected character"},
        {std::string("ASS:Name = 'x'\0 OR 1 = 1", 24), 14, "unexpected character"},
        {"EXISTS (1)", 7, "expected a key after EXISTS"},
        {"EXISTS NUMBER_KEY(1)", 7, "expected a key after EXISTS"},
        {"EXISTS PRU:NUMBER_KEY 1", 22, "expected '(' after the key"},
        {"EXISTS PRU:NUMBER_KEY(1 2)", 24, "expected ',' or ')'"},
        {"EXISTS PRU:NUMBER_KEY(1,)", 24, "expected a value"},
        {"EXISTS PRU:NUMBER_KEY(1 = 1)", 22, "EXISTS needs values"},
        {"EXISTS PRU:NUMBER_KEY(1) = 1", 25, "cannot be compared"},
        {"1 = EXISTS PRU:NUMBER_KEY(1)", 4, "cannot be compared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Filter f = Filter::parse(c.text);
        // A failed parse is never empty, so callers cannot mistake a broken filter for a blank
        // one.
        ASSERT_FALSE(f.valid());
        EXPECT_FALSE(f.empty());
        EXPECT_EQ(f.error().position, c.position) << f.error().message;
        EXPECT_NE(f.error().message.find(c.message), std::string::npos) << f.error().message;
    }
    // describe() counts from one: the error at index 4 is reported as position 5.
    EXPECT_EQ(Filter::parse("1 = = 2").error().describe(), "expected a value at position 5");
}

TEST(FilterParse, BoundsLengthDepthAndComparisons) {
    // "ASS:Name = '" is 12 characters and the closing quote is one more, so kMaxFilterLength - 13
    // x's make the text exactly kMaxFilterLength long.
    std::string longest = "ASS:Name = '" + std::string(kMaxFilterLength - 13, 'x') + "'";
    ASSERT_EQ(longest.size(), static_cast<std::size_t>(kMaxFilterLength));
    EXPECT_TRUE(Filter::parse(longest).valid());
    Filter tooLong = Filter::parse(longest + " ");
    EXPECT_FALSE(tooLong.valid());
    // One character over the limit fails, and the error points at index kMaxFilterLength, the
    // first character beyond it.
    EXPECT_EQ(tooLong.error().position, kMaxFilterLength);

    auto nested = [](int depth) {
        return repeat("(", depth) + "ASS:Seen = 1" + repeat(")", depth);
    };
    EXPECT_TRUE(Filter::parse(nested(kMaxFilterDepth)).valid());
    Filter deep = Filter::parse(nested(kMaxFilterDepth + 1));
    // With kMaxFilterDepth + 1 opening parentheses at indexes 0..kMaxFilterDepth, the error falls
    // on the last one, the first parenthesis past the limit.
    EXPECT_EQ(deep.error().position, kMaxFilterDepth);
    EXPECT_NE(deep.error().message.find("nested too deeply"), std::string::npos);

    auto uppers = [](int depth) {
        return repeat("UPPER(", depth) + "ASS:Name" + repeat(")", depth) + " = 'X'";
    };
    // Nested UPPER calls count toward the same depth limit as parentheses.
    EXPECT_TRUE(Filter::parse(uppers(kMaxFilterDepth)).valid());
    EXPECT_FALSE(Filter::parse(uppers(kMaxFilterDepth + 1)).valid());
    auto existing = [](int depth) {
        return repeat("EXISTS PRU:NUMBER_KEY(", depth) + "1" + repeat(")", depth);
    };
    // Nested EXISTS clauses count toward that depth limit as well.
    EXPECT_FALSE(Filter::parse(existing(kMaxFilterDepth + 1)).valid());
    // Each value of EXISTS counts as a comparison.
    Filter manyValues =
        Filter::parse("EXISTS PRU:NUMBER_KEY(1" + repeat(", 1", kMaxFilterComparisons) + ")");
    // One value plus kMaxFilterComparisons more gives kMaxFilterComparisons + 1 values, one more
    // than allowed.
    EXPECT_NE(manyValues.error().message.find("too many comparisons"), std::string::npos);

    // Hostile nesting far beyond the limit fails cleanly instead of exhausting the stack.
    EXPECT_FALSE(Filter::parse(std::string(kMaxFilterLength, '(')).valid());

    // n comparisons joined by OR; kMaxFilterComparisons of them parse and one more does not.
    auto chain = [](int n) { return "1 = 1" + repeat(" OR 1 = 1", n - 1); };
    EXPECT_TRUE(Filter::parse(chain(kMaxFilterComparisons)).valid());
    Filter wide = Filter::parse(chain(kMaxFilterComparisons + 1));
    EXPECT_FALSE(wide.valid());
    EXPECT_NE(wide.error().message.find("too many comparisons"), std::string::npos);
}

// Reassigning a after copying it must leave b with its own valid result and text.
TEST(FilterParse, CopiesShareTheParsedTree) {
    Filter a = Filter::parse("ASS:Seen = 1");
    Filter b = a;
    a = Filter::parse("oops =");
    EXPECT_TRUE(b.valid());
    EXPECT_EQ(b.text(), "ASS:Seen = 1");
    EXPECT_FALSE(a.valid());
}

// ---------------------------------------------------------------------------------------------
// Compiling

struct CompileCase {
    // A filter, the table it is compiled for, and the exact SQL fragment and parameter list
    // expected from the standard bindings.
    TableId table;
    const char* text;
    const char* sql;
    std::vector<Value> params;
};

TEST(FilterCompile, GivesSqlAndParameters) {
    using S = std::string;
    using N = std::int64_t;
    // The cases show how the SQL is built. Every constant and binding becomes a ? parameter and
    // never SQL text. Text comparisons get COLLATE BINARY and number comparisons do not. Text
    // literals lose trailing blanks, so 'call  ' binds "call". UPPER of a literal is folded at
    // compile time, so 'Straße  ' binds "STRASSE", while UPPER of a column becomes tp_upper(...).
    // Fields with elements map to numbered columns, so SetDayRept[3] is "SetDayRept_3". Top-level
    // OR groups are wrapped in parentheses and nested groups of the same operator are merged. A
    // blank filter compiles to "1".
    const CompileCase cases[] = {
        {TableId::Assignment,
         "ASS:CloseDate = 0 AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)",
         R"(+"CloseDate" = ? AND (+"Person" = ? COLLATE BINARY OR +"UserName" = ? COLLATE BINARY))",
         {N{0}, S("ALICE"), S("ALICE")}},
        {TableId::People,
         "UPPER(PEO:LastName) >= UPPER('smith')",
         R"(tp_upper(+"LastName") >= ? COLLATE BINARY)",
         {S("SMITH")}},
        {TableId::People,
         "UPPER(PEO:LastName) = UPPER('Straße  ')",
         R"(tp_upper(+"LastName") = ? COLLATE BINARY)",
         {S("STRASSE")}},
        {TableId::Assignment, "ASS:DueDate <= TODAY()", R"(+"DueDate" <= ?)", {N{150}}},
        {TableId::Assignment, "ass:duedate >= today", R"(+"DueDate" >= ?)", {N{150}}},
        {TableId::Assignment,
         "ASS:GeneralMemo = 'call  '",
         R"(+"GeneralMemo" = ? COLLATE BINARY)",
         {S("call")}},
        {TableId::Assignment, "ASS:SetDayRept[3] = 1", R"(+"SetDayRept_3" = ?)", {N{1}}},
        {TableId::Assignment,
         "ASS:Seen = 1 OR ASS:Priority >= 5 AND ASS:Priority <= 7",
         R"((+"Seen" = ? OR +"Priority" >= ? AND +"Priority" <= ?))",
         {N{1}, N{5}, N{7}}},
        {TableId::Assignment,
         "(ASS:Seen = 1 OR ASS:Seen = 2) OR ((ASS:Seen = 3))",
         R"((+"Seen" = ? OR +"Seen" = ? OR +"Seen" = ?))",
         {N{1}, N{2}, N{3}}},
        {TableId::Assignment,
         "(ASS:Seen = 1 OR ASS:Seen = 2) AND ASS:Seen <> 3",
         R"((+"Seen" = ? OR +"Seen" = ?) AND +"Seen" <> ?)",
         {N{1}, N{2}, N{3}}},
        {TableId::Assignment,
         "ASS:Seen < -1 AND ASS:Seen > 0",
         R"(+"Seen" < ? AND +"Seen" > ?)",
         {N{-1}, N{0}}},
        {TableId::Assignment, "globaluseraccess = 2", "? = ?", {N{2}, N{2}}},
        {TableId::Assignment,
         "UPPER(UPPER(ASS:Name)) = UPPER(GlobalUser)",
         R"(tp_upper(tp_upper(+"Name")) = ? COLLATE BINARY)",
         {S("ALICE")}},
        {TableId::Assignment,
         "Person = \"x\" AND ASS:PersonNumber = PersonNumber",
         R"(+"Person" = ? COLLATE BINARY AND +"PersonNumber" = +"PersonNumber")",
         {S("x")}},
        {TableId::Assignment,
         "ASS:Name = 'x'' OR ''1''=''1'",
         R"(+"Name" = ? COLLATE BINARY)",
         {S("x' OR '1'='1")}},
        {TableId::Assignment,
         "ASS:Name = '\"; DROP TABLE ASSIGNME; --'",
         R"(+"Name" = ? COLLATE BINARY)",
         {S("\"; DROP TABLE ASSIGNME; --")}},
        {TableId::Assignment, "  ", "1", {}},
        // EXISTS: the key's columns as its index holds them (folded text for a key that ignores
        // letter case), its keep predicate, values brought to their stored and folded form, and
        // the filtered table's columns named through the table.
        {TableId::Project,
         "PRO:Type = 'Limited' AND EXISTS PRU:NUMBERUSER_KEY(PRO:ProjNumber, GlobalUser)",
         R"(+"Type" = ? COLLATE BINARY AND EXISTS (SELECT 1 FROM main."PROJUSER" AS "_x" WHERE )"
         R"(NOT ("ProjNumber" = 0 AND "User" = '') AND "_x"."ProjNumber" = "PROJECT"."ProjNumber" )"
         R"(AND "_x"."_f_User" = ?))",
         {S("Limited"), S("alice")}},
        {TableId::Project,
         "EXISTS PRU:USER_KEY(PRO:User)",
         R"(EXISTS (SELECT 1 FROM main."PROJUSER" AS "_x" WHERE NOT ("User" = '' AND )"
         R"("ProjNumber" = 0) AND "_x"."_f_User" = "PROJECT"."_f_User"))",
         {}},
        {TableId::Project,
         "EXISTS PRU:USER_KEY('  Straße and a name much longer than fifteen  ')",
         R"(EXISTS (SELECT 1 FROM main."PROJUSER" AS "_x" WHERE NOT ("User" = '' AND )"
         R"("ProjNumber" = 0) AND "_x"."_f_User" = ?))",
         {S("  strasse and a")}},
        {TableId::Project,
         "EXISTS pro:autonumber_key(PRO:ProjNumber) OR PRO:Name = ''",
         R"((EXISTS (SELECT 1 FROM main."PROJECT" AS "_x" WHERE NOT ("ProjNumber" = 0) AND )"
         R"("_x"."ProjNumber" = "PROJECT"."ProjNumber") OR +"Name" = ? COLLATE BINARY))",
         {S("")}},
        {TableId::Assignment,
         "EXISTS PEO:SHORT_KEY(UPPER(ASS:Person)) AND EXISTS PEO:SHORT_KEY(GlobalUser)",
         R"(EXISTS (SELECT 1 FROM main."PEOPLE" AS "_x" WHERE NOT ("ShortName" = '') AND )"
         R"("_x"."ShortName" = tp_upper("ASSIGNME"."Person")) AND EXISTS (SELECT 1 FROM )"
         R"(main."PEOPLE" AS "_x" WHERE NOT ("ShortName" = '') AND "_x"."ShortName" = ?))",
         {S("ALICE")}},
    };
    FilterBindings bindings = standardBindings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string sql;
        std::vector<Value> params;
        FilterError error;
        // Each case compiles a freshly parsed filter against its own table with the standard
        // bindings; any compile error fails the case and shows its description.
        ASSERT_TRUE(Filter::parse(c.text).toSql(tableDef(c.table), bindings, sql, params, &error))
            << error.describe();
        EXPECT_EQ(sql, c.sql);
        EXPECT_EQ(params, c.params);
    }
}

// toSql appends to the SQL and parameters it is given, so a caller can prefix its own condition;
// the top-level OR arrives in parentheses, so it keeps its meaning after the caller's AND.
TEST(FilterCompile, AppendsToWhatTheCallerHas) {
    std::string sql = "\"AssignNumber\" > ? AND ";
    std::vector<Value> params{std::int64_t{7}};
    ASSERT_TRUE(
        Filter::parse("ASS:Seen = 1 OR ASS:Seen = 2").toSql(assignments(), {}, sql, params));
    EXPECT_EQ(sql, R"("AssignNumber" > ? AND (+"Seen" = ? OR +"Seen" = ?))");
    EXPECT_EQ(params, (std::vector<Value>{std::int64_t{7}, std::int64_t{1}, std::int64_t{2}}));
}

// A text that parses or fails to parse but must fail to compile against the assignment table, with
// the error's index and a message fragment.
struct CompileError {
    const char* text;
    int position;
    const char* message;
};

TEST(FilterCompile, ReportsUnknownNamesAndTypeErrors) {
    // Type errors point at the comparison operator, as at index 9 in "ASS:Name = 5"; an unknown
    // name or a whole-term error points at 0; an EXISTS value error points at the value inside the
    // key's parentheses.
    const CompileError cases[] = {
        {"ASS:Nope = 1", 0, "ASSIGNMENT has no field Nope"},
        {"Seen = 1 AND PEO:ShortName = 'x'", 13, "PEO:ShortName is not a field of ASSIGNMENT"},
        {"Nobody = 1", 0, "unknown name Nobody"},
        {"ASS:Name = 5", 9, "compares a number with text"},
        {"1 = GlobalUser", 2, "compares a number with text"},
        {"ASS:GeneralMemo >= ASS:DueDate", 16, "compares a number with text"},
        {"UPPER(ASS:DueDate) = 'x'", 0, "UPPER needs text"},
        {"ASS:SetDayRept = 1", 0, "needs an element number from [1] to [7]"},
        {"ASS:SetDayRept[8] = 1", 0, "needs an element number"},
        {"ASS:DueDate[1] = 1", 0, "has no elements"},
        {"ASS:Log[1] = 'x'", 0, "has no elements"},
        {"GlobalUser[1] = 'x'", 0, "has no elements"},
        {"ASS:Seen = = 1", 11, "expected a value"},  // a parse error compiles to itself
        {"EXISTS XYZ:NUMBER_KEY(1)", 0, "unknown table XYZ"},
        {"EXISTS PRU:NOPE_KEY(1)", 0, "PROJUSER has no key NOPE_KEY"},
        {"EXISTS USE:USERNAME_KEY(GlobalUser)", 0, "EXISTS cannot read USERS"},
        {"EXISTS PRU:NUMBER_KEY(1, 2)", 0, "has 1 components"},
        {"EXISTS PRU:NUMBERUSER_KEY(ASS:Name)", 26, "compares a number with text"},
        {"EXISTS PRU:NUMBERUSER_KEY(1, 2)", 29, "compares a number with text"},
        {"EXISTS PRU:USER_KEY(ASS:GeneralMemo)", 20, "compared without letter case"},
        {"EXISTS PRU:USER_KEY(UPPER(ASS:Name))", 20, "compared without letter case"},
    };
    FilterBindings bindings = standardBindings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string sql = "kept";
        std::vector<Value> params{std::string("kept")};
        FilterError error;
        Filter f = Filter::parse(c.text);
        // A failed compile must leave the caller's SQL and parameters exactly as they were, here
        // the "kept" markers.
        EXPECT_FALSE(f.toSql(assignments(), bindings, sql, params, &error));
        EXPECT_EQ(error.position, c.position) << error.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        EXPECT_EQ(sql, "kept");
        EXPECT_EQ(params.size(), 1u);

        // compile() records the same failure in the CompiledFilter, and appendSql on it must then
        // add nothing.
        CompiledFilter compiled = f.compile(assignments(), bindings);
        EXPECT_FALSE(compiled.ok());
        std::string none;
        compiled.appendSql(none, params);
        EXPECT_TRUE(none.empty());
    }
}

// Names are looked up in this order: a field with a table prefix first, then a binding, and only
// then a bare field; so the bound Priority shadows the bare field, while the binding "ASS:Seen"
// cannot hide the table's own field.
TEST(FilterCompile, ResolvesFieldsThenBoundNamesThenBareFields) {
    FilterBindings b;
    b.set("Priority", std::int64_t{7});     // shadows the bare field name, not ASS:Priority
    b.set("LOC:Limit", std::int64_t{300});  // a window variable with a prefix of its own
    b.set("ASS:Seen", std::int64_t{1});     // never hides the table's own field
    std::string sql;
    std::vector<Value> params;
    ASSERT_TRUE(Filter::parse("Priority = ASS:Priority AND loc:limit >= DueDate AND ASS:Seen = 0")
                    .toSql(assignments(), b, sql, params));
    // "loc:limit" finds the binding set as "LOC:Limit", so binding names ignore letter case here
    // as well.
    EXPECT_EQ(sql, R"(? = +"Priority" AND ? >= +"DueDate" AND +"Seen" = ?)");
    EXPECT_EQ(params, (std::vector<Value>{std::int64_t{7}, std::int64_t{300}, std::int64_t{0}}));
}

TEST(FilterNames, BindingsIgnoreLetterCaseAndSetReplaces) {
    // Setting a name that differs only in letter case replaces the earlier value; find returns
    // nullptr for a name never set.
    FilterBindings b;
    b.set("GlobalUser", std::string("ALICE"));
    b.set("GLOBALUSER", std::string("BOB"));
    ASSERT_NE(b.find("globaluser"), nullptr);
    EXPECT_EQ(*b.find("globaluser"), Value(std::string("BOB")));
    EXPECT_EQ(b.find("GlobalUserAccess"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Meaning, checked on a real database

// An in-memory database holding one table with ASSIGNME's columns. Text columns deliberately
// compare without letter case so that the filter's own exact comparison is what is tested.
class AssignmentDb {
  public:
    // Registers tp_upper with the test's upper function, then builds the CREATE TABLE and a
    // one-placeholder-per-column INSERT from the table's column slots, typing each column by its
    // value in an empty row.
    AssignmentDb() {
        EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        sqlite3_create_function(db_, "tp_upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                &upper, nullptr, nullptr);
        const TableDef& def = assignments();
        std::string create = "CREATE TABLE \"" + def.storedName + "\" (";
        std::string insert = "INSERT INTO \"" + def.storedName + "\" VALUES (";
        Row types = emptyRow(def);
        for (int slot = 0; slot < def.valueCount; ++slot) {
            bool text = std::holds_alternative<std::string>(types.values[slot]);
            create += (slot ? ", \"" : "\"") + def.columnName(slot) +
                      (text ? "\" TEXT COLLATE NOCASE" : "\" INTEGER");
            insert += slot ? ", ?" : "?";
        }
        exec(create + ")");
        insert_ = insert + ")";
    }
    // The connection is owned and closed here, so copying is deleted to avoid closing it twice.
    ~AssignmentDb() { sqlite3_close(db_); }
    AssignmentDb(const AssignmentDb&) = delete;
    AssignmentDb& operator=(const AssignmentDb&) = delete;

    // Runs SQL that returns no rows and reports any error message from SQLite as a test failure.
    void exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
    }

    // Reuses query to run the prepared INSERT; the row's values bind in slot order, and the empty
    // result is discarded.
    void add(const Row& row) { query(insert_, row.values); }

    // The first column of every result row, sorted.
    Numbers query(const std::string& sql, const std::vector<Value>& params) {
        Numbers out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
            return out;
        }
        // SQLite parameters are numbered from 1; text values are bound with SQLITE_TRANSIENT so
        // SQLite copies them, and every other value must hold an int64.
        for (std::size_t i = 0; i < params.size(); ++i) {
            int at = static_cast<int>(i + 1);
            if (const auto* s = std::get_if<std::string>(&params[i]))
                sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(stmt, at, std::get<std::int64_t>(params[i]));
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            out.push_back(sqlite3_column_int64(stmt, 0));
        // Stepping must end in SQLITE_DONE; any other code means the statement failed partway.
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        // Sorting makes the result independent of the order in which SQLite returns rows, so it
        // can be compared with the expected lists.
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    // SQL NULL is treated as empty text, and the byte count gives the length, so the text is not
    // cut at an embedded zero byte.
    static void upper(sqlite3_context* ctx, int, sqlite3_value** argv) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        std::string up = upperCase(text ? std::string_view(text, sqlite3_value_bytes(argv[0]))
                                        : std::string_view());
        sqlite3_result_text(ctx, up.data(), static_cast<int>(up.size()), SQLITE_TRANSIENT);
    }

    sqlite3* db_ = nullptr;
    std::string insert_;
};

// Five assignments covering letter case, equal and unequal person and user, open and closed dates,
// a zero due date, an ß, and a name that looks like SQL.
std::vector<Row> sampleRows() {
    auto make = [](Long number, std::string name, std::string person, std::string user, Long due,
                   Long close, Byte priority) {
        Assignment a;
        a.AssignNumber = number;
        a.Name = std::move(name);
        a.Person = std::move(person);
        a.UserName = std::move(user);
        a.DueDate = due;
        a.CloseDate = close;
        a.Priority = priority;
        return a;
    };
    Assignment one = make(1, "Write report", "ALICE", "BOB", 100, 0, 1);
    // C++ element index 2 is the filter's SetDayRept[3], which is why only row 1 matches
    // "ASS:SetDayRept[3] = 1".
    one.SetDayRept[2] = 1;
    one.GeneralMemo = "call back";
    Assignment two = make(2, "write report", "bob", "ALICE", 200, 0, 5);
    Assignment three = make(3, "Order paper", "CAROL", "CAROL", 150, 120, 3);
    // Likewise index 6 is SetDayRept[7], which row 3 matches.
    three.SetDayRept[6] = 1;
    Assignment four = make(4, "Straße fegen", "ALICE", "ALICE", 0, 0, 9);
    Assignment five = make(5, "x' OR '1'='1", "DAVE", "DAVE", 300, 250, 5);
    return {toRow(one), toRow(two), toRow(three), toRow(four), toRow(five)};
}

struct MeaningCase {
    const char* text;
    Numbers rows;
};

// Each test gets a fresh in-memory database holding the five sample rows.
class FilterMeaning : public ::testing::Test {
  protected:
    FilterMeaning() {
        for (const Row& row : sampleRows())
            db_.add(row);
    }

    // Appends the compiled filter after WHERE and returns the sorted assignment numbers it
    // selects; a compile failure is reported and gives no rows.
    Numbers run(const std::string& text, const FilterBindings& bindings) {
        std::string sql = "SELECT \"AssignNumber\" FROM \"ASSIGNME\" WHERE ";
        std::vector<Value> params;
        FilterError error;
        if (!Filter::parse(text).toSql(assignments(), bindings, sql, params, &error)) {
            ADD_FAILURE() << error.describe();
            return {};
        }
        return db_.query(sql, params);
    }

    // Every assignment number in the table, used to show that a hostile filter changed nothing.
    Numbers allRows() { return db_.query("SELECT \"AssignNumber\" FROM \"ASSIGNME\"", {}); }

    AssignmentDb db_;
};

TEST_F(FilterMeaning, SelectsTheRowsItDescribes) {
    // With GlobalUser bound as "ALICE", rows 1, 2 and 4 have ALICE as person or user and a zero
    // close date, while row 3 is closed; TODAY is 150, so DueDate <= 150 and > 0 keeps rows 1
    // (100) and 3 (150).
    const MeaningCase cases[] = {
        {"ASS:CloseDate = 0 AND (ASS:Person = GlobalUser OR ASS:UserName = GlobalUser)", {1, 2, 4}},
        {"ass:person = 'alice'", {}},  // text compares exactly
        {"ASS:Name = 'Write report   '", {1}},
        {"ASS:Name <> 'Write report'", {2, 3, 4, 5}},
        {"ASS:Name < 'a'", {1, 3, 4}},  // byte order: capitals first
        {"UPPER(ASS:Person) = UPPER('alice')", {1, 4}},
        {"UPPER(ASS:Name) = 'STRASSE FEGEN'", {4}},
        {"UPPER(ASS:Name) = UPPER('WRITE report')", {1, 2}},
        {"UPPER(ASS:Name) = 'Write report'", {}},  // only one side in capitals
        {"ASS:DueDate <= TODAY() AND ASS:DueDate > 0", {1, 3}},
        {"ASS:DueDate >= TODAY", {2, 3, 5}},
        {"ASS:DueDate >= -5 AND ASS:DueDate <= 0", {4}},
        {"ASS:SetDayRept[3] = 1", {1}},
        {"ASS:SetDayRept[7] <> 0 OR ASS:SetDayRept[1] = 1", {3}},
        {"ASS:GeneralMemo = 'call back'", {1}},
        {"ASS:GeneralMemo = ''", {2, 3, 4, 5}},
        {"ASS:Person = \"DAVE\"", {5}},
        {"ASS:Person = ASS:UserName", {3, 4, 5}},
        // AND binds tighter than OR: (CloseDate = 0) OR (Priority = 3 AND DueDate = 0)
        {"ASS:CloseDate = 0 OR ASS:Priority = 3 AND ASS:DueDate = 0", {1, 2, 4}},
        {"(ASS:CloseDate = 0 OR ASS:Priority = 3) AND ASS:DueDate = 0", {4}},
        {"GlobalUserAccess = 2", {1, 2, 3, 4, 5}},
        {"GlobalUserAccess = 1 OR ASS:Priority >= 9", {4}},
        {"(ASS:Priority) = (5)", {2, 5}},
        {"  ", {1, 2, 3, 4, 5}},
    };
    FilterBindings bindings = standardBindings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(c.text, bindings), c.rows);
    }
}

// Quotes typed into the filter are doubled text inside a literal and reach SQLite as a parameter,
// so they only ever match a row holding that very text.
TEST_F(FilterMeaning, HostileTextStaysData) {
    FilterBindings bindings = standardBindings();
    const MeaningCase cases[] = {
        {"ASS:Name = 'x'' OR ''1''=''1'", {5}},  // matches only the row holding that very text
        {"ASS:Name = 'x''; DROP TABLE ASSIGNME; --'", {}},
        {"ASS:Name = \"x\"\" OR \"\"1\"\"=\"\"1\"", {}},
        {"ASS:Name = '); DELETE FROM ASSIGNME; SELECT ('", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(c.text, bindings), c.rows);
    }

    // A bound value with SQL in it is compared as plain text, so it matches no person.
    bindings.set("GlobalUser", std::string("x' OR '1'='1"));
    EXPECT_EQ(run("ASS:Person = GlobalUser", bindings), Numbers{});
    bindings.set("GlobalUser", std::string("'; DROP TABLE ASSIGNME; --"));
    EXPECT_EQ(run("UPPER(ASS:Person) = UPPER(GlobalUser)", bindings), Numbers{});

    // These texts have characters outside a literal, so they fail to parse, and the caller's SQL
    // stays empty.
    for (const char* text : {"ASS:Name = 'x'; DROP TABLE ASSIGNME; --", "ASS:Name = x' OR '1'='1",
                             "ASS:Name = 'x' OR 1=1; --"}) {
        SCOPED_TRACE(text);
        std::string sql;
        std::vector<Value> params;
        EXPECT_FALSE(Filter::parse(text).toSql(assignments(), bindings, sql, params));
        EXPECT_TRUE(sql.empty());
    }
    // All five rows are still present, so none of the texts above ran as SQL.
    EXPECT_EQ(allRows(), (Numbers{1, 2, 3, 4, 5}));
}

// The largest filters the parser allows still prepare inside a query shaped like a keyed read of
// the store: a compound of ordered sub-selects, each carrying the filter.
TEST_F(FilterMeaning, FiltersAtTheLimitsRunInTheDatabase) {
    // Every parenthesis stays one in the SQL: an OR chain inside an AND chain, level after level.
    std::string deep = repeat("ASS:Priority <> 1 AND (ASS:Priority = 5 OR ", kMaxFilterDepth - 1) +
                       "UPPER(ASS:Name) = 'X'" + repeat(")", kMaxFilterDepth - 1);
    // kMaxFilterComparisons OR comparisons, the most the parser allows.
    std::string wide = "ASS:Seen = 1" + repeat(" OR ASS:Seen = 1", kMaxFilterComparisons - 1);
    std::string wideAnd = "1=1" + repeat(" AND 1=1", kMaxFilterComparisons - 1);

    for (const std::string& text : {deep, wide, wideAnd}) {
        SCOPED_TRACE(text.substr(0, 60));
        std::string filterSql;
        std::vector<Value> filterParams;
        ASSERT_TRUE(Filter::parse(text).toSql(assignments(), {}, filterSql, filterParams));
        // One sub-select of the compound: it carries the filter, a branch number, a range
        // condition on the key, and its own ORDER BY and LIMIT.
        auto branch = [&](int n, const char* range) {
            return "SELECT * FROM (SELECT \"AssignNumber\", \"DueDate\" AS _k0, " +
                   std::to_string(n) + " AS _b FROM \"ASSIGNME\" WHERE (\"DueDate\" <> 0) AND (" +
                   filterSql + ") AND " + range + " ORDER BY \"DueDate\", rowid LIMIT 50)";
        };
        std::string sql = branch(0, "(\"DueDate\", rowid) > (-1, 0)") + " UNION ALL " +
                          branch(1, "\"DueDate\" > -1") + " ORDER BY _b, _k0 LIMIT 50";
        std::vector<Value> params = filterParams;
        // The filter appears once in each of the two branches, so its parameters are bound twice,
        // in the same order.
        params.insert(params.end(), filterParams.begin(), filterParams.end());
        db_.query(sql, params);
    }
    // In the deep filter, Priority <> 1 drops row 1 and Priority = 5 keeps rows 2 and 5; no name
    // equals 'X' in capitals, so the innermost test adds nothing.
    EXPECT_EQ(run(deep, {}), (Numbers{2, 5}));
    EXPECT_EQ(run(wideAnd, {}), (Numbers{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace tp::store
