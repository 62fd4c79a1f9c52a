// People to page through in the list tests, and how a test reads what a page shows. Person i has
// the short name of a letter and two digits ("A00".."A09", "B10".."B19", ...), so that the short
// name order is the number order and each letter starts ten people; its last name runs the other
// way ("Zl49" first), its person number is i + 1 and its date i + 1.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store.h"
#include "views/page_model.h"

namespace tp::views::test {

inline std::string shortName(int i) {
    std::string s(1, static_cast<char>('A' + i / 10));
    s += static_cast<char>('0' + (i / 10) % 10);
    s += static_cast<char>('0' + i % 10);
    return s;
}

inline Person person(int i) {
    Person p;
    p.ShortName = shortName(i);
    p.PersonNumber = i + 1;
    p.LastName = "zl" + std::to_string(99 - i);
    p.FirstName = "F";
    p.Organization = "Org";
    p.Date = i + 1;
    return p;
}

inline store::Stamp addPerson(store::Store& s, Person p) {
    store::Stamp stamp;
    const store::Error e = s.add(p, &stamp);
    EXPECT_TRUE(e.ok()) << e.describe();
    return stamp;
}

inline void addPeople(store::Store& s, int count) {
    EXPECT_TRUE(s.begin({store::TableId::People}).ok());
    for (int i = 0; i < count; ++i)
        addPerson(s, person(i));
    EXPECT_TRUE(s.commit().ok());
}

inline std::string nameOf(const store::StoredRow& r) {
    return store::fromRow<Person>(r.row).ShortName;
}

// The short names the page shows, top to bottom.
inline std::vector<std::string> shown(const PageModel& m) {
    std::vector<std::string> out;
    for (const auto& r : m.rows())
        out.push_back(nameOf(r));
    return out;
}

// The short names of people first..first+count-1.
inline std::vector<std::string> range(int first, int count) {
    std::vector<std::string> out;
    for (int i = first; i < first + count; ++i)
        out.push_back(shortName(i));
    return out;
}

inline std::string highlighted(const PageModel& m) {
    return m.current() ? nameOf(*m.current()) : std::string();
}

inline int field(const char* name) {
    return store::tableDef(store::TableId::People).findField(name);
}

}  // namespace tp::views::test
