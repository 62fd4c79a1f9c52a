// Look-ups over the declared table structure and the generic row conversion. The layout and keys
// texts are what the store keeps per stored table to notice a structure that has changed.
#include <algorithm>
#include <cctype>

#include "store/casefold.h"
#include "store/row.h"
#include "store/schema.h"

namespace tp::store {
namespace {

// "ASS:DueDate" or "DueDate" → "DueDate"; an unknown prefix gives an empty name.
std::string_view bareName(const TableDef& def, std::string_view name) {
    auto colon = name.find(':');
    if (colon == std::string_view::npos) return name;
    // The prefix is compared with sameName, the same comparison the field look-ups use. Only the
    // first colon splits the name.
    if (!sameName(name.substr(0, colon), def.prefix)) return {};
    return name.substr(colon + 1);
}

const char* typeName(FieldType t) {
    switch (t) {
        case FieldType::Long:
            return "LONG";
        case FieldType::Short:
            return "SHORT";
        case FieldType::Byte:
            return "BYTE";
        case FieldType::String:
            return "STRING";
    }
    // Reached for any FieldType value the switch does not list. The result then goes into the
    // layout text as "?".
    return "?";
}

}  // namespace

int TableDef::recordWidth() const {
    // Memos are not counted. A field of width 1 with dims 7 adds 7.
    int w = 0;
    for (const auto& f : fields)
        w += f.width * f.dims;
    return w;
}

int TableDef::findField(std::string_view name) const {
    // The returned index counts positions in fields, not slots. The result is -1 when no field
    // matches.
    auto bare = bareName(*this, name);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i].name, bare)) return static_cast<int>(i);
    return -1;
}

int TableDef::findMemo(std::string_view name) const {
    auto bare = bareName(*this, name);
    for (std::size_t i = 0; i < memos.size(); ++i)
        if (sameName(memos[i].name, bare)) return static_cast<int>(i);
    return -1;
}

const KeyDef* TableDef::findKey(std::string_view name) const {
    auto bare = bareName(*this, name);
    for (const auto& k : keys)
        if (sameName(k.name, bare)) return &k;
    return nullptr;
}

const AccessPath* TableDef::findPath(std::string_view name) const {
    // Unlike the other look-ups, a path name is matched as given, with no prefix stripped.
    for (const auto& p : paths)
        if (sameName(p.name, name)) return &p;
    return nullptr;
}

std::string TableDef::columnName(int slot) const {
    for (const auto& f : fields) {
        // A slot inside a field's span names one element. For a field at slot 10 with dims 7, slot
        // 12 gives name_3. A slot no field or memo covers gives an empty name.
        if (slot >= f.slot && slot < f.slot + f.dims)
            return f.dims == 1 ? f.name : f.name + "_" + std::to_string(slot - f.slot + 1);
    }
    for (const auto& m : memos)
        if (m.slot == slot) return m.name;
    return {};
}

// For example, a LONG field of width 4 gives DueDate:LONG(4); and dims 7 adds x7 before the
// semicolon. Any change of name, type, width, dims, order or memo size changes the text the store
// keeps per table.
std::string TableDef::layoutText() const {
    std::string s;
    for (const auto& f : fields) {
        s += f.name + ":" + typeName(f.type) + "(" + std::to_string(f.width) + ")";
        if (f.dims > 1) s += "x" + std::to_string(f.dims);
        s += ";";
    }
    for (const auto& m : memos)
        s += m.name + ":MEMO(" + std::to_string(m.maxBytes) + ");";
    return s;
}

std::string TableDef::keysText() const {
    std::string s;
    for (const auto& k : keys) {
        s += k.name + "(";
        for (const auto& c : k.components)
            s += (c.descending ? "-" : "") + fields[c.field].name + ",";
        s += ")";
        if (k.unique) s += "U";
        if (k.primary) s += "P";
        if (k.caseSensitive) s += "C";
        if (k.keepEmpty) s += "E";
        s += ";";
    }
    return s;
}

const TableDef* findTable(std::string_view labelOrPrefix) {
    // The first table in allTables order whose label or prefix matches wins.
    for (const TableDef* d : allTables())
        if (sameName(d->label, labelOrPrefix) || sameName(d->prefix, labelOrPrefix)) return d;
    return nullptr;
}

Row emptyRow(const TableDef& def) {
    Row row;
    row.values.resize(def.valueCount);
    for (const auto& f : def.fields)
        for (int i = 0; i < f.dims; ++i)
            row.values[f.slot + i] =
                f.type == FieldType::String ? Value(std::string()) : Value(std::int64_t{0});
    for (const auto& m : def.memos)
        row.values[m.slot] = std::string();
    return row;
}

void recordToRow(const TableDef& def, const void* record, Row& row) {
    // The resize reuses the row's existing values. Every slot a field or memo covers is then
    // overwritten.
    row.values.resize(def.valueCount);
    for (const auto& f : def.fields)
        f.get(record, &row.values[f.slot]);
    for (const auto& m : def.memos)
        m.get(record, &row.values[m.slot]);
}

void rowToRecord(const TableDef& def, const Row& row, void* record) {
    // A row shorter than valueCount leaves the record untouched, so fromRow then returns a
    // value-initialized record.
    if (static_cast<int>(row.values.size()) < def.valueCount) return;
    for (const auto& f : def.fields)
        f.set(record, &row.values[f.slot]);
    for (const auto& m : def.memos)
        m.set(record, &row.values[m.slot]);
}

}  // namespace tp::store
