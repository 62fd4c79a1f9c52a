// Adding, reading, changing and deleting records: canonical stored values, unique keys (40),
// missing records (35), change detection between stations (89) and the encrypted tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "store/casefold.h"
#include "support/store_fixture.h"

namespace tp::store {
namespace {

using test::StoreTest;

class RecordsTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        test::openTables(
            *store, {TableId::Assignment, TableId::People, TableId::Users, TableId::SystemPref});
    }
    Person person(std::string shortName, Long number, std::string user = "OWNER") {
        Person p;
        p.ShortName = std::move(shortName);
        p.PersonNumber = number;
        p.User = std::move(user);
        p.Type = "Open";
        return p;
    }
};

TEST_F(RecordsTest, AddThenGetByKeyRoundTripsEveryField) {
    Assignment a;
    a.AssignNumber = 7;
    a.PersonNumber = 3;
    a.Name = "Call the plumber";
    a.DueDate = 80000;
    a.SetDayRept = {1, 0, 1, 0, 1, 0, 0};
    a.GeneralMemo = "line 1\rline 2";
    a.Log = "Created\r";
    ASSERT_TRUE(store->add(a).ok());
    Assignment b;
    b.AssignNumber = 7;
    ASSERT_TRUE(store->get("NUMBER_KEY", b).ok());
    EXPECT_EQ(a, b);
}

TEST_F(RecordsTest, TextIsCutToItsWidthAndMemosToTheirSize) {
    Person p = person("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
    p.LastName = "Müller-Lüdenscheidt-Überlingen-Ährenfeld";  // 25 characters kept, not bytes
    p.MailAddress = std::string(150, 'x') + std::string(50, 'y') + "é" + "rest";
    p.FirstName = "Anna   ";
    ASSERT_TRUE(store->add(p).ok());
    EXPECT_EQ(p.ShortName, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(p.LastName, "Müller-Lüdenscheidt-Überl");
    EXPECT_EQ(p.MailAddress.size(), 200u);  // "é" would cross the 200-byte limit: not split
    EXPECT_EQ(p.FirstName, "Anna");
}

TEST_F(RecordsTest, UniqueKeysRefuseDuplicatesOnAddAndPut) {
    Person ann = person("ann", 1);
    ASSERT_TRUE(store->add(ann).ok());
    Person dupNumber = person("bob", 1);
    EXPECT_EQ(store->add(dupNumber).code, kDuplicateKey);
    // PRIMARY_KEY is ShortName + User, case-insensitive
    Person dupName = person("ANN", 2);
    EXPECT_EQ(store->add(dupName).code, kDuplicateKey);
    Person other = person("ann", 3, "SOMEONE");  // same short name, other owner: allowed
    Stamp st;
    ASSERT_TRUE(store->add(other, &st).ok());
    other.PersonNumber = 1;
    EXPECT_EQ(store->put(other, st).code, kDuplicateKey);
    EXPECT_EQ(
        store->checkDuplicate({TableId::People, "PERSONNUMBER_KEY"}, toRow(other), st.pos).code,
        kDuplicateKey);
    other.PersonNumber = 4;
    EXPECT_TRUE(
        store->checkDuplicate({TableId::People, "PEO:PERSONNUMBER_KEY"}, toRow(other), st.pos)
            .ok());
}

TEST_F(RecordsTest, MissingRecordsAreError35) {
    Assignment a;
    a.AssignNumber = 99;
    EXPECT_EQ(store->get("NUMBER_KEY", a).code, kNoRecord);
    Row row;
    EXPECT_EQ(store->getAt(TableId::Assignment, Position{12345}, row).code, kNoRecord);
    // a record whose key components are all empty is not in that key
    Assignment blank;
    ASSERT_TRUE(store->add(blank).ok());
    EXPECT_EQ(store->get("NUMBER_KEY", blank).code, kNoRecord);
}

// getEach reads for every key what get reads for it: the lowest position among equal keys, texts
// compared as the key compares them, nothing for a missing key or one of empty values; and
// getEachValues the values of the fields asked for of those records.
TEST_F(RecordsTest, GetEachFindsWhatGetFindsForEveryKey) {
    for (Person p : {person("ann", 1), person("Bob", 2), person("ann", 3, "SOMEONE")})
        ASSERT_TRUE(store->add(p).ok());
    for (Long n = 1; n <= 20; ++n) {
        Assignment a;
        a.AssignNumber = n;
        a.PersonNumber = n % 3;  // several per person number, the first at the lowest position
        a.Name = "task " + std::to_string(n);
        ASSERT_TRUE(store->add(a).ok());
    }
    Assignment blank;
    ASSERT_TRUE(store->add(blank).ok());
    using Keys = std::vector<std::vector<Value>>;
    struct Case {
        const char* what;
        ReadOrder key;
        Keys keys;
    };
    Keys many;  // more keys than one statement's batch, repeated and missing ones among them
    for (std::int64_t n = 25; n >= 0; --n)
        many.push_back({n % 23});
    const Case cases[] = {
        {"two text components, folded",
         {TableId::People, "PRIMARY_KEY"},
         {{"ANN", "owner"}, {"zed", "OWNER"}, {"bob", "OWNER"}, {"ann", "OWNER"}, {"", ""}}},
        {"equal keys: the lowest position",
         {TableId::Assignment, "PERSONNUMBER_KEY"},
         {{std::int64_t{2}}, {std::int64_t{1}}, {std::int64_t{7}}, {std::int64_t{2}}}},
        {"more keys than a batch", {TableId::Assignment, "NUMBER_KEY"}, many},
        {"no keys", {TableId::Assignment, "NUMBER_KEY"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TableDef& def = tableDef(c.key.table);
        const KeyDef& key = *def.findKey(c.key.key);
        std::vector<std::optional<StoredRow>> found;
        ASSERT_TRUE(store->getEach(c.key, c.keys, found).ok());
        ASSERT_EQ(found.size(), c.keys.size());
        // getEachValues reads the values of the fields asked for (every other field here, in
        // reverse order, so neither all nor only the key's) of the same records.
        std::vector<int> fields;
        for (int f = static_cast<int>(def.fields.size()) - 1; f >= 0; --f)
            if (f % 2 == 0) fields.push_back(f);
        std::vector<std::vector<Value>> values;
        ASSERT_TRUE(store->getEachValues(c.key, c.keys, fields, values).ok());
        ASSERT_EQ(values.size(), c.keys.size());
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            Row expected = emptyRow(def);
            for (std::size_t k = 0; k < key.components.size(); ++k)
                expected.values[def.fields[key.components[k].field].slot] = c.keys[i][k];
            Stamp stamp;
            const Error e = store->get(c.key, expected, &stamp);
            ASSERT_EQ(found[i].has_value(), e.ok()) << "key " << i;
            std::vector<Value> expectedValues;
            for (const int f : fields)
                for (int d = 0; e.ok() && d < def.fields[f].dims; ++d)
                    expectedValues.push_back(expected.values[def.fields[f].slot + d]);
            EXPECT_EQ(values[i], expectedValues) << "key " << i;
            if (!found[i]) continue;
            EXPECT_EQ(found[i]->row.values, expected.values) << "key " << i;
            EXPECT_EQ(found[i]->stamp.pos, stamp.pos) << "key " << i;
            EXPECT_EQ(found[i]->stamp.version, stamp.version) << "key " << i;
        }
    }
    std::vector<std::optional<StoredRow>> found;
    EXPECT_EQ(store->getEach({TableId::People, "PRIMARY_KEY"}, Keys{{"ann"}}, found).code,
              kInvalidKeyFile);
    std::vector<std::vector<Value>> values;
    const int noField[] = {static_cast<int>(tableDef(TableId::Assignment).fields.size())};
    EXPECT_EQ(store
                  ->getEachValues({TableId::Assignment, "NUMBER_KEY"}, Keys{{std::int64_t{1}}},
                                  noField, values)
                  .code,
              kInvalidKeyFile);
}

// readMatching reads every record whose leading key components equal the probe's, compared as
// the key compares them (folded text), in key order, and none of the records around them.
TEST_F(RecordsTest, ReadMatchingReadsEveryRecordOfTheLeadingValuesInKeyOrder) {
    for (Person p : {person("ann", 1, "SOMEONE"), person("Bob", 2), person("Ann", 3, "owner"),
                     person("anna", 4)})
        ASSERT_TRUE(store->add(p).ok());
    for (Long n = 1; n <= 20; ++n) {
        Assignment a;
        a.AssignNumber = n;
        a.PersonNumber = n % 3;
        ASSERT_TRUE(store->add(a).ok());
    }
    const auto numbers = [this](ReadOrder key, int components, const Row& probe,
                                const char* field) {
        std::vector<StoredRow> out;
        const Error e = store->readMatching(key, components, probe, out);
        EXPECT_TRUE(e.ok()) << e.describe();
        const TableDef& def = tableDef(key.table);
        std::vector<std::int64_t> got;
        for (const StoredRow& r : out) {
            got.push_back(
                std::get<std::int64_t>(r.row.values[def.fields[def.findField(field)].slot]));
            Row again;
            EXPECT_TRUE(store->getAt(key.table, r.stamp.pos, again).ok());
            EXPECT_EQ(again.values, r.row.values);
        }
        return got;
    };
    Assignment byPerson;
    byPerson.PersonNumber = 2;
    EXPECT_EQ(
        numbers({TableId::Assignment, "PERSONNUMBER_KEY"}, 1, toRow(byPerson), "AssignNumber"),
        (std::vector<std::int64_t>{2, 5, 8, 11, 14, 17, 20}));
    Person ann;
    ann.ShortName = "ANN";  // both owners' "ann", in the order of the owner; not "anna"
    EXPECT_EQ(numbers({TableId::People, "PRIMARY_KEY"}, 1, toRow(ann), "PersonNumber"),
              (std::vector<std::int64_t>{3, 1}));
    ann.User = "Someone";
    EXPECT_EQ(numbers({TableId::People, "PRIMARY_KEY"}, 2, toRow(ann), "PersonNumber"),
              (std::vector<std::int64_t>{1}));
    byPerson.PersonNumber = 9;
    EXPECT_TRUE(
        numbers({TableId::Assignment, "PERSONNUMBER_KEY"}, 1, toRow(byPerson), "AssignNumber")
            .empty());
    std::vector<StoredRow> out;
    EXPECT_EQ(store->readMatching({TableId::People, "PRIMARY_KEY"}, 3, toRow(ann), out).code,
              kInvalidKeyFile);
}

// Reads made together hold the files' read locks until they end, so another station's commit
// waits for them; a write among them ends them first and is committed when it returns.
TEST_F(RecordsTest, ReadingTogetherHoldsNoWriteAndEndsBeforeOne) {
    auto other = test::connectStation(folder.path(), 0);  // no waiting for locks
    test::openTables(*other, {TableId::Assignment, TableId::People});
    Assignment a;
    a.AssignNumber = 1;
    ASSERT_TRUE(store->add(a).ok());
    {
        ReadingTogether together(*store);
        Assignment read{};
        read.AssignNumber = 1;
        ASSERT_TRUE(store->get("NUMBER_KEY", read).ok());
        Person blocked = person("zed", 9);
        EXPECT_FALSE(other->add(blocked).ok()) << "the reads held no read lock";
        Person mine = person("ann", 1);
        ASSERT_TRUE(store->add(mine).ok());
        Person seen = person("ann", 0);
        EXPECT_TRUE(other->get("PRIMARY_KEY", seen).ok()) << "the write was not committed";
        Person theirs = person("bob", 2);
        EXPECT_TRUE(other->add(theirs).ok()) << "the write left a lock behind";
        ASSERT_TRUE(store->get("NUMBER_KEY", read).ok());  // reads go on one by one
    }
    Person after = person("cid", 3);
    EXPECT_TRUE(other->add(after).ok());
}

TEST_F(RecordsTest, WatchedPutFailsWith89WhenAnotherStationChangedTheRecord) {
    auto other = test::connectStation(folder.path());
    test::openTables(*other, {TableId::Assignment});
    Assignment a;
    a.AssignNumber = 1;
    a.Name = "first";
    ASSERT_TRUE(store->add(a).ok());

    Assignment mine{}, theirs{};
    mine.AssignNumber = theirs.AssignNumber = 1;
    Stamp myStamp, theirStamp;
    ASSERT_TRUE(store->get("NUMBER_KEY", mine, &myStamp, true).ok());
    ASSERT_TRUE(other->get("NUMBER_KEY", theirs, &theirStamp, true).ok());
    theirs.Name = "theirs";
    ASSERT_TRUE(other->put(theirs, theirStamp).ok());
    mine.Name = "mine";
    EXPECT_EQ(store->put(mine, myStamp).code, kChangedElsewhere);
    // re-reading shows the other station's version and arms detection again
    Row row;
    ASSERT_TRUE(store->reget(TableId::Assignment, row, myStamp).ok());
    EXPECT_EQ(fromRow<Assignment>(row).Name, "theirs");
    mine = fromRow<Assignment>(row);
    mine.Name = "mine again";
    EXPECT_TRUE(store->put(mine, myStamp).ok());
    // the other station's stamp is now out of date too
    EXPECT_EQ(other->put(theirs, theirStamp).code, kChangedElsewhere);
    // a watched delete of a changed record is refused the same way
    EXPECT_EQ(other->remove(TableId::Assignment, theirStamp).code, kChangedElsewhere);
    EXPECT_TRUE(store->remove(TableId::Assignment, myStamp).ok());
}

TEST_F(RecordsTest, EncryptedTablesKeepNoPlainTextInTheFile) {
    User u;
    u.UserName = "Zoë";
    u.LastName = "Secretname";
    u.Password = hashPassword("4729305816");
    ASSERT_TRUE(store->add(u).ok());
    EXPECT_EQ(store->add(u).code, kDuplicateKey);
    User v;
    v.UserName = "ZOË";  // unique key compares without letter case
    EXPECT_EQ(store->add(v).code, kDuplicateKey);
    User found;
    found.UserName = "zoë";
    ASSERT_TRUE(store->get("USERNAME_KEY", found).ok());
    EXPECT_EQ(found.LastName, "Secretname");
    EXPECT_TRUE(verifyPassword(found.Password, "4729305816   "));
    EXPECT_FALSE(verifyPassword(found.Password, "4729305817"));
    store.reset();
    std::ifstream f(folder.path() / "USERS.DAT", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    // Whole names: a two-letter piece turns up in the random bytes of sealed records now and then.
    for (const char* plain : {"Secretname", "Zoë", "zoë", "ZOË"})
        EXPECT_EQ(bytes.find(plain), std::string::npos) << plain;
}

// An encrypted table is read through a decrypted copy that writes to other tables leave as it is;
// its own writes, the rollback of them and another station's commits show in the next read.
TEST_F(RecordsTest, ReadsOfAnEncryptedTableSeeItsOwnWritesWhateverElseIsWritten) {
    constexpr int kUsers = 30;
    for (int i = 0; i < kUsers; ++i) {
        User u;
        u.UserName = "user" + std::to_string(i);
        u.LastName = "first";
        ASSERT_TRUE(store->add(u).ok());
    }
    // Page by page through the users while each page adds people: every user once, in order.
    ASSERT_TRUE(store->begin({TableId::Users, TableId::People}).ok());
    Cursor users(ReadOrder{TableId::Users, ""});
    store->setToStart(users);
    std::vector<StoredRow> page;
    std::vector<std::string> seen;
    while (store->nextPage(users, 7, page).ok()) {
        for (const StoredRow& r : page) {
            seen.push_back(fromRow<User>(r.row).UserName);
            Person p = person(seen.back(), static_cast<Long>(seen.size()));
            ASSERT_TRUE(store->add(p).ok());
        }
    }
    ASSERT_TRUE(store->commit().ok());
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kUsers));
    for (int i = 0; i < kUsers; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], "user" + std::to_string(i));

    const auto lastNameOf = [](Store& s, const char* name) {
        User u;
        u.UserName = name;
        EXPECT_TRUE(s.get("USERNAME_KEY", u).ok()) << name;
        return u.LastName;
    };
    const auto rename = [](Store& s, const char* name, const char* lastName) {
        User u;
        u.UserName = name;
        Stamp stamp;
        ASSERT_TRUE(s.get("USERNAME_KEY", u, &stamp).ok()) << name;
        u.LastName = lastName;
        ASSERT_TRUE(s.put(u, stamp).ok()) << name;
    };
    EXPECT_EQ(lastNameOf(*store, "user3"), "first");  // the copy is built here
    rename(*store, "user3", "own");
    EXPECT_EQ(lastNameOf(*store, "user3"), "own");

    ASSERT_TRUE(store->begin({TableId::Users}).ok());
    rename(*store, "user4", "rolled back");
    EXPECT_EQ(lastNameOf(*store, "user4"), "rolled back");
    ASSERT_TRUE(store->rollback().ok());
    EXPECT_EQ(lastNameOf(*store, "user4"), "first");

    auto other = test::connectStation(folder.path());
    test::openTables(*other, {TableId::Users});
    rename(*other, "user5", "other station");
    EXPECT_EQ(lastNameOf(*store, "user5"), "other station");
}

TEST_F(RecordsTest, WrongOwnerPasswordIsAClearOpenError) {
    SystemPref sp;
    sp.BackupHours = 24;
    ASSERT_TRUE(store->add(sp).ok());
    store.reset();
    auto o = test::testOptions(folder.path());
    o.ownerPassword = "not the owner";
    Error e;
    auto s = Store::connect(o, e);
    ASSERT_TRUE(s);
    Error open = s->open(TableId::SystemPref);
    EXPECT_EQ(open.code, kAccessDenied);
    EXPECT_NE(open.describe().find("owner password"), std::string::npos);
    EXPECT_EQ(s->open(TableId::Users).code, kAccessDenied);
    EXPECT_TRUE(s->open(TableId::Assignment).ok());  // plain tables are unaffected
}

TEST(CaseFold, FoldsUnicodeLettersAndSharpS) {
    struct Case {
        const char* in;
        const char* folded;
        const char* upper;
    } cases[] = {{"Émile", "émile", "ÉMILE"},
                 {"STRAßE", "strasse", "STRASSE"},
                 {"ÀÉÎÕÜ", "àéîõü", "ÀÉÎÕÜ"},
                 {"ΣΟΦΙΑ", "σοφια", "ΣΟΦΙΑ"},
                 {"abc123", "abc123", "ABC123"}};
    for (const auto& c : cases) {
        EXPECT_EQ(foldCase(c.in), c.folded) << c.in;
        EXPECT_EQ(upperCase(c.in), c.upper) << c.in;
    }
    EXPECT_EQ(foldCase("\xff\xfe"), "\xff\xfe");  // invalid bytes pass through untouched
    EXPECT_EQ(fitText("héllo  ", 2), "hé");
    EXPECT_EQ(cutBytes("aé", 2), "a");
}

}  // namespace
}  // namespace tp::store
