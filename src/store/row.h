// A record in generic form (one Value per field element and memo, in declared order) and the
// conversion between generic rows and the plain record types, driven by the table description.
#pragma once

#include <cstdint>
#include <vector>

#include "store/records.h"
#include "store/schema.h"

namespace tp::store {

// Where a record is stored (its rowid), handed out as an opaque token.
struct Position {
    std::int64_t id = 0;
    bool valid() const { return id > 0; }
    bool operator==(const Position&) const = default;
};

struct Row {
    std::vector<Value> values;
};

// Which table each record type belongs to.
template <class T>
struct RecordTable;
#define TP_RECORD_TABLE(Type, Id)                  \
    template <>                                    \
    struct RecordTable<Type> {                     \
        static constexpr TableId id = TableId::Id; \
    }
TP_RECORD_TABLE(tp::Assignment, Assignment);
TP_RECORD_TABLE(tp::Reminder, Reminder);
TP_RECORD_TABLE(tp::Project, Project);
TP_RECORD_TABLE(tp::ProjAssgn, ProjAssgn);
TP_RECORD_TABLE(tp::ProjUser, ProjUser);
TP_RECORD_TABLE(tp::Person, People);
TP_RECORD_TABLE(tp::PeoUser, PeoUser);
TP_RECORD_TABLE(tp::GroupList, GroupName);
TP_RECORD_TABLE(tp::GroupPeople, GroupPeople);
TP_RECORD_TABLE(tp::Anniversary, Anniversary);
TP_RECORD_TABLE(tp::User, Users);
TP_RECORD_TABLE(tp::UserPref, UserPref);
TP_RECORD_TABLE(tp::UserAssgn, UserAssgn);
TP_RECORD_TABLE(tp::UserView, UserView);
TP_RECORD_TABLE(tp::UserGroup, UserGroups);
TP_RECORD_TABLE(tp::UsGrpUser, UsGrpUsers);
TP_RECORD_TABLE(tp::SystemPref, SystemPref);
#undef TP_RECORD_TABLE

Row emptyRow(const TableDef& def);
void recordToRow(const TableDef& def, const void* record, Row& row);
void rowToRecord(const TableDef& def, const Row& row, void* record);

template <class T>
Row toRow(const T& record) {
    Row row;
    recordToRow(tableDef(RecordTable<T>::id), &record, row);
    return row;
}
template <class T>
T fromRow(const Row& row) {
    T record{};
    rowToRecord(tableDef(RecordTable<T>::id), row, &record);
    return record;
}

}  // namespace tp::store
