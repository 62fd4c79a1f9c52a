// What the user administration tests work in: a started station (the first user, a System
// Administrator, with person, preferences and "All users"), logged in as that administrator, every
// table the windows use, scripted nested windows, and helpers that add users and read back rows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/startup.h"
#include "shell/windows.h"
#include "store/casefold.h"
#include "support/station_harness.h"

namespace tp::users {
using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::TableId;
}  // namespace tp::users

namespace tp::users::test {

inline const std::string kAdmin(shell::kFirstUserName);

class UsersTest : public shell::test::StartedStationTest {
  protected:
    void prepare() override {
        tp::test::openTables(
            *station->store,
            {TableId::UserAssgn, TableId::UserView, TableId::PeoUser, TableId::GroupPeople,
             TableId::Anniversary, TableId::ProjUser, TableId::Project, TableId::GroupName});
        logIn(kAdmin, 2);
    }

    shell::Session& session() { return station->session; }
    store::Store& store() { return *station->store; }
    const std::vector<MessageBox>& shown() { return station->prompter.shown; }
    std::deque<int>& answers() { return station->prompter.answers; }

    void logIn(const std::string& user, Byte access) {
        session().GlobalUser = user;
        session().GlobalUserAccess = access;
    }

    // The texts of every box shown so far.
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const MessageBox& box : station->prompter.shown)
            all.push_back(box.text);
        return all;
    }

    template <class T>
    std::vector<T> all() {
        std::vector<T> found;
        store::Cursor c(store::ReadOrder{store::RecordTable<T>::id, ""});
        store().setToStart(c);
        store::StoredRow row;
        while (store().next(c, row).ok())
            found.push_back(store::fromRow<T>(row.row));
        return found;
    }
    std::int64_t count(TableId table) {
        std::int64_t n = -1;
        EXPECT_TRUE(store().count(table, n).ok());
        return n;
    }

    // Puts the stored record with this key value into its session buffer, read watched as a list
    // hands it to a form.
    template <class T>
    void putInBuffer(const char* key, T probe) {
        auto& b = session().buffers.of<T>();
        b.clear();
        b.record = std::move(probe);
        const store::Error e = store().get(key, b.record, &b.stamp, true);
        ASSERT_TRUE(e.ok()) << e.describe();
    }

    shell::WindowTable windows;
};

}  // namespace tp::users::test
