// The declared structure of every table: fields with types and widths, memos with their sizes and
// keys with their components and attributes. One description (tables.cpp) drives the SQL schema,
// the readers, the writers and the typed record conversion; nothing is written out per table
// elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tp::store {

// The tables, in alphabetical order of label (the order in which they are registered).
enum class TableId : int {
    Anniversary,  // ANNIVERS
    Assignment,   // ASSIGNMENT
    GroupName,    // GROUPNAME
    GroupPeople,  // GROUPPEOPLE
    PeoUser,      // PEOUSER
    People,       // PEOPLE
    ProjAssgn,    // PROJASSGN
    Project,      // PROJECT
    ProjUser,     // PROJUSER
    Reminder,     // REMINDER
    SystemPref,   // SYSTEMPREF
    UserAssgn,    // USERASSGN
    UserGroups,   // USERGROUPS
    UserPref,     // USERPREF
    Users,        // USERS
    UserView,     // USERVIEW
    UsGrpUsers,   // USGRPUSERS
};
inline constexpr int kTableCount = 17;

enum class FileId { Data, Users };  // TPLDATA.DAT or USERS.DAT

enum class FieldType { Long, Short, Byte, String };

// One stored value: whole numbers for LONG/SHORT/BYTE, text for STRING and memos.
using Value = std::variant<std::int64_t, std::string>;

struct FieldDef {
    std::string name;  // "DueDate": the part after the prefix and colon
    FieldType type = FieldType::Long;
    int width = 0;   // characters for STRING, bytes for numbers (per element)
    int dims = 1;    // elements of a dimensioned field (ASS:SetDayRept has 7)
    int offset = 0;  // byte position in the fixed record layout
    int slot = 0;    // index of the first element in a Row's values
    void (*get)(const void* record, Value* out) = nullptr;  // dims values
    void (*set)(void* record, const Value* in) = nullptr;
};

struct MemoDef {
    std::string name;
    int maxBytes = 0;
    int slot = 0;  // index in a Row's values, after the fields
    void (*get)(const void* record, Value* out) = nullptr;
    void (*set)(void* record, const Value* in) = nullptr;
};

struct KeyComponent {
    int field = 0;  // index into TableDef::fields
    bool descending = false;
};

struct KeyDef {
    std::string name;  // "NUMBER_KEY"
    std::vector<KeyComponent> components;
    bool unique = false;
    bool primary = false;
    bool caseSensitive = false;
    bool keepEmpty = false;  // false: records whose components are all empty are left out
};

// An extra way into a key, kept by the store alone (it is no key of the table and not in the key
// text): an index whose leading fields are the path's own, compared as stored, followed by the
// key's components, over only the records that meet the path's condition. A read of the key that
// is limited to records whose path fields equal given values (the logged-in user's open
// assignments) seeks to them directly instead of walking every record of the key.
// One condition on the records a path holds: a field equal to a value, or (`differs`) not equal,
// compared byte for byte as filters compare.
struct PathTest {
    int field = 0;  // index into TableDef::fields
    Value value;
    bool differs = false;
    bool operator==(const PathTest&) const = default;
};

struct AccessPath {
    std::string name;         // "CLOSE_KEY/OPEN_PERSON"
    int key = 0;              // index into TableDef::keys
    std::vector<int> fields;  // leading fields, indexes into TableDef::fields
    // Records held: every test met (empty: every record the key holds).
    std::vector<PathTest> when;
};

struct TableDef {
    TableId id = TableId::Assignment;
    std::string label;       // "ASSIGNMENT"
    std::string prefix;      // "ASS"
    std::string storedName;  // "ASSIGNME": the SQL table name
    FileId file = FileId::Data;
    bool encrypted = false;
    std::vector<FieldDef> fields;
    std::vector<MemoDef> memos;
    std::vector<KeyDef> keys;
    std::vector<AccessPath> paths;  // only on tables stored in plain columns
    int valueCount = 0;             // slots of a Row: every field element, then every memo

    int recordWidth() const;
    // Index of a field or memo slot by name, with or without the "PRE:" prefix, any letter case;
    // -1 when unknown.
    int findField(std::string_view name) const;
    int findMemo(std::string_view name) const;
    const KeyDef* findKey(std::string_view name) const;
    const AccessPath* findPath(std::string_view name) const;
    // The column name of a value slot ("DueDate", "SetDayRept_3", "GeneralMemo").
    std::string columnName(int slot) const;
    // A canonical text of the declared structure; a stored table whose text differs is outdated.
    std::string layoutText() const;
    std::string keysText() const;
};

const TableDef& tableDef(TableId id);
const std::vector<const TableDef*>& allTables();  // alphabetical by label
const TableDef* findTable(std::string_view labelOrPrefix);

// A key named in code: the table and the key name without prefix (resolved by the store).
struct KeyRef {
    TableId table;
    const char* name;
};

}  // namespace tp::store
