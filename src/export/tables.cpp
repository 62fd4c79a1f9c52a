// The column lists follow the stored field order of each table; dBase column names are at most
// ten characters, so the seven weekday flags of ASS:SetDayRept are SETDAYREP1 (Sunday) to
// SETDAYREP7 (Saturday). Memo columns are appended after the fields, for the CSV files only.
#include "export/tables.h"

#include <charconv>

#include "store/dates.h"

namespace tp::exporting {

namespace {

using C = Conversion;
using store::TableId;

// Each entry gives name, dBase width, conversion, source field and, for SETDAYREP1 to SETDAYREP7,
// the element 0 to 6 of SetDayRept. Width 0 marks the memo columns, which the dBase writer leaves
// out and the CSV writer keeps; the ANNIVERS DATE column is 12 wide because it holds the 10
// characters of YYYY-MM-DD as text.
std::vector<ExportTable> makeTables() {
    return {
        {TableId::Assignment,
         "ASSIGNME.DBF",
         "ASSIGNME.CSV",
         {{"ASSIGNNO", 13, C::NumberText, "AssignNumber"},
          {"PERSONNO", 13, C::NumberText, "PersonNumber"},
          {"NAME", 50, C::Copy, "Name"},
          {"DUEDATE", 8, C::Date, "DueDate"},
          {"PERSON", 15, C::Copy, "Person"},
          {"USERNAME", 15, C::Copy, "UserName"},
          {"SEEN", 1, C::YesF, "Seen"},
          {"ASSIGNDATE", 8, C::Date, "AssignedDate"},
          {"CLOSEDATE", 8, C::Date, "CloseDate"},
          {"PREVCLOSE", 8, C::Date, "PrevClose"},
          {"PREVDUE", 8, C::Date, "PrevDue"},
          {"PRIORITY", 1, C::DigitText, "Priority"},
          {"SECONDARY", 1, C::YesN, "Secondary"},
          {"ASSIGNCL", 1, C::YesN, "AssigneeConclude"},
          {"REPEATTYPE", 23, C::Copy, "RepeatType"},
          {"REPNUMBER", 3, C::DigitText, "RepNumber"},
          {"SETDAYREP1", 1, C::YesN, "SetDayRept", 0},
          {"SETDAYREP2", 1, C::YesN, "SetDayRept", 1},
          {"SETDAYREP3", 1, C::YesN, "SetDayRept", 2},
          {"SETDAYREP4", 1, C::YesN, "SetDayRept", 3},
          {"SETDAYREP5", 1, C::YesN, "SetDayRept", 4},
          {"SETDAYREP6", 1, C::YesN, "SetDayRept", 5},
          {"SETDAYREP7", 1, C::YesN, "SetDayRept", 6},
          {"WEEKDAY", 9, C::Copy, "WeekDay"},
          {"DAYNO", 1, C::DigitText, "DayNo"},
          {"WEEKMONTH", 4, C::Copy, "WeekInMonth"},
          {"GENERALMEM", 0, C::Memo, "GeneralMemo"},
          {"ASSIGNMEMO", 0, C::Memo, "AssignMemo"},
          {"LOG", 0, C::Memo, "Log"}}},
        {TableId::People,
         "PEOPLE.DBF",
         "PEOPLE.CSV",
         {{"SHORTNAME", 15, C::Copy, "ShortName"},
          {"PERSONNO", 13, C::NumberText, "PersonNumber"},
          {"USER", 15, C::Copy, "User"},
          {"TYPE", 7, C::Copy, "Type"},
          {"LASTNAME", 25, C::Copy, "LastName"},
          {"FIRSTNAME", 20, C::Copy, "FirstName"},
          {"POSITION", 30, C::Copy, "PositionHeld"},
          {"ORGAN", 30, C::Copy, "Organization"},
          {"PHONENO", 100, C::Copy, "PhoneNumber"},
          {"FAXNUMBER", 26, C::Copy, "FaxNumber"},
          {"EMAIL", 50, C::Copy, "Email"},
          {"DATE", 8, C::Date, "Date"},
          {"MAILADDR", 0, C::Memo, "MailAddress"},
          {"COMMENTS", 0, C::Memo, "Comments"}}},
        {TableId::PeoUser,
         "PEOUSER.DBF",
         "PEOUSER.CSV",
         {{"PERSONNO", 13, C::NumberText, "PersonNumber"}, {"USER", 15, C::Copy, "User"}}},
        {TableId::Users,
         "USERSDBF.DBF",
         "USERS.CSV",
         {{"USERNAME", 15, C::Copy, "UserName"},
          {"LASTNAME", 20, C::Copy, "LastName"},
          {"FIRSTNAME", 20, C::Copy, "FirstName"},
          {"DEPARTMENT", 40, C::Copy, "Department"},
          {"NOTES", 0, C::Memo, "Notes"}}},
        {TableId::UserAssgn,
         "USERASSG.DBF",
         "USERASSG.CSV",
         {{"USERNAME", 15, C::Copy, "UserName"}, {"USERNAME2", 15, C::Copy, "UserName2"}}},
        {TableId::UserView,
         "USERVIEW.DBF",
         "USERVIEW.CSV",
         {{"USERNAME", 15, C::Copy, "UserName"}, {"USERNAME2", 15, C::Copy, "UserName2"}}},
        {TableId::GroupName,
         "GROUPNA.DBF",
         "GROUPNA.CSV",
         {{"GROUPNAME", 20, C::Copy, "GroupName"},
          {"GROUPNO", 13, C::NumberText, "GroupNumber"},
          {"USER", 15, C::Copy, "User"}}},
        {TableId::GroupPeople,
         "GROUPPEO.DBF",
         "GROUPPEO.CSV",
         {{"GROUPNAME", 20, C::Copy, "GroupName"},
          {"SHORTNAME", 15, C::Copy, "ShortName"},
          {"GROUPNO", 13, C::NumberText, "GroupNumber"},
          {"PERSONNO", 13, C::NumberText, "PersonNumber"}}},
        {TableId::Project,
         "PROJECT.DBF",
         "PROJECT.CSV",
         {{"NAME", 30, C::Copy, "Name"},
          {"PROJNUMBER", 13, C::NumberText, "ProjNumber"},
          {"USER", 15, C::Copy, "User"},
          {"TYPE", 7, C::Copy, "Type"},
          {"NOTE", 0, C::Memo, "Note"}}},
        {TableId::ProjUser,
         "PROJUSER.DBF",
         "PROJUSER.CSV",
         {{"NAME", 30, C::Copy, "Name"},
          {"PROJNUMBER", 13, C::NumberText, "ProjNumber"},
          {"USER", 15, C::Copy, "User"}}},
        {TableId::ProjAssgn,
         "PROJASSN.DBF",
         "PROJASSN.CSV",
         {{"NAME", 30, C::Copy, "Name"},
          {"PROJNUMBER", 13, C::NumberText, "ProjNumber"},
          {"ASSIGNNO", 13, C::NumberText, "AssignNumber"},
          {"USER", 15, C::Copy, "User"}}},
        {TableId::Anniversary,
         "ANNIVERS.DBF",
         "ANNIVERS.CSV",
         {{"DATE", 12, C::IsoDateText, "Date"},
          {"NOTE", 50, C::Copy, "Note"},
          {"SHORTNAME", 15, C::Copy, "ShortName"},
          {"NUMBER", 13, C::NumberText, "Number"},
          {"DAYOFYEAR", 3, C::DigitText, "DayOfYear"}}},
    };
}

}  // namespace

// Built once, on the first call; C++ makes this function-local static initialisation thread-safe,
// and every caller gets the same vector, so pointers to its tables and columns stay valid for the
// rest of the program.
const std::vector<ExportTable>& exportTables() {
    static const std::vector<ExportTable> tables = makeTables();
    return tables;
}

// Memo columns look in the table's memo list, other columns in its field list; both give -1 when
// the name is not in the table definition. For a dimensioned field the element is added to the
// field's slot: SETDAYREP3 has element 2, so if SetDayRept starts at slot 20 it reads slot 22.
int slotOf(const ExportTable& table, const ExportColumn& column) {
    const store::TableDef& def = store::tableDef(table.table);
    if (column.conversion == Conversion::Memo) {
        const int memo = def.findMemo(column.field);
        return memo < 0 ? -1 : def.memos[static_cast<std::size_t>(memo)].slot;
    }
    const int field = def.findField(column.field);
    return field < 0 ? -1 : def.fields[static_cast<std::size_t>(field)].slot + column.element;
}

// to_chars writes at most 20 characters for a 64-bit value (19 digits and a minus sign), which
// fits the 24-byte buffer. Blanks pad the text on the left to 7: 42 becomes five blanks then 42,
// and -1234567, 8 characters long, is written unpadded.
void appendNumberText(std::int64_t value, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < 7) out.append(7 - length, ' ');
    out.append(digits, length);
}

// Day numbers below 1 or past lastDayNumber() append nothing, so the column stays blank or empty.
// The lambda fills each part from its last digit backwards, keeping only the low count digits,
// then advances p; 10 March 2026 gives 20260310, or 2026-03-10 with dashes, exactly the 10
// characters of text. No terminator is needed because append takes the range up to p.
void appendDate(Long day, bool dashes, std::string& out) {
    if (day <= 0 || day > lastDayNumber()) return;
    const YearMonthDay d = fromDayNumber(day);
    char text[10];
    char* p = text;
    auto digits = [&p](int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            p[i] = static_cast<char>('0' + value % 10);
        p += count;
    };
    digits(d.year, 4);
    if (dashes) *p++ = '-';
    digits(d.month, 2);
    if (dashes) *p++ = '-';
    digits(d.day, 2);
    out.append(text, p);
}

// Any nonzero value counts as set, negative ones included; for an unset flag only YesF gives F,
// and every other conversion gives N.
char flagLetter(Conversion conversion, std::int64_t value) {
    if (value != 0) return 'Y';
    return conversion == Conversion::YesF ? 'F' : 'N';
}

}  // namespace tp::exporting
