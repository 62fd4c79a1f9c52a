// The person form's presenter against a real store: numbering (also with two stations taking the
// same number), authority and type rules, OK with its short-name and duplicate checks, change
// detection against another station, Cancel, Delete, the rules redrawn on every event, the
// Anniversaries tab, Dial and Print.
#include "people/person_form.h"

#include <gtest/gtest.h>

#include "people/anniversaries.h"
#include "people_fixture.h"
#include "support/form_outcome.h"

namespace tp::people {
namespace {

using shell::RequestedAction;
using shell::WindowId;
using shell::WindowResult;
using store::TableId;
using users::PersonType;

// Fixture for the person form presenter. Each form is built on the PEOPLE buffer's stamp position,
// with the scripted windows and the recording dialler.
class PersonForm : public test::PeopleTest {
  protected:
    std::unique_ptr<PersonFormPresenter> form(RequestedAction action,
                                              PersonFormOptions options = {}) {
        return std::make_unique<PersonFormPresenter>(
            session(), shell::WindowRequest{action, session().buffers.of<Person>().stamp.pos},
            windows, dialler, std::move(options));
    }
    std::unique_ptr<PersonFormPresenter> opened(RequestedAction action) {
        auto f = form(action);
        EXPECT_TRUE(f->open());
        return f;
    }
    // Loads the stored person into the buffer first, so the Change request points at that record.
    std::unique_ptr<PersonFormPresenter> changing(Long number) {
        putInBuffer(number);
        return opened(RequestedAction::Change);
    }
    // Derives DayOfYear from the date, as the calendar-order tests need both fields to agree.
    void addAnniversary(Long number, const char* shortName, Long date, const char* note) {
        Anniversary a;
        a.Number = number;
        a.ShortName = shortName;
        a.Date = date;
        a.DayOfYear = dayOfYear(date);
        a.Note = note;
        ASSERT_TRUE(store().add(a).ok());
    }
};

// ---- Numbering ----

TEST_F(PersonForm, NumbersAreTheHighestPlusOneAndTheFirstIsOne) {
    struct Case {
        std::vector<Long> existing;
        std::vector<Long> deleted;
        Long expected;
    };
    // Cases: an empty table gives 1; existing numbers 3 and 9 give 10. Numbers 1, 2 and 5 with 5
    // deleted give 3, because the highest remaining number is 2.
    const Case cases[] = {{{}, {}, 1}, {{3, 9}, {}, 10}, {{1, 2, 5}, {5}, 3}};
    for (const Case& c : cases) {
        // Each case starts on a new data folder, so numbers reserved by earlier cases do not
        // count.
        fresh();
        for (const Long n : c.existing)
            addPerson(n, ("p" + std::to_string(n)).c_str(), "Open", "me");
        for (const Long n : c.deleted) {
            // putInBuffer reads the record watched, which gives the stamp that remove() needs.
            putInBuffer(n);
            ASSERT_TRUE(store().remove(TableId::People, session().buffers.of<Person>().stamp).ok());
        }
        auto f = opened(RequestedAction::Insert);
        EXPECT_EQ(f->person().PersonNumber, c.expected);
        // The number is taken at once: the record is already stored.
        const std::optional<Person> reserved = stored(c.expected);
        ASSERT_TRUE(reserved);
        EXPECT_EQ(reserved->Type, "Private");
        EXPECT_EQ(reserved->Date, session().today());
        EXPECT_EQ(f->person().User, "me");
        // Cancelling an untouched insert removes the reserved record, as
        // CancelledInsertLeavesNothingBehind checks.
        f->cancel();
    }
}

TEST_F(PersonForm, AStationThatLosesItsNumberTakesTheNextOne) {
    addPerson(4, "d", "Open", "me");
    // A second station on the same data folder, used to insert a rival record under the number the
    // form is about to take.
    shell::test::Station other(folder->path());
    bool taken = false;
    PersonFormOptions options;
    // The hook runs before the form stores its candidate number. On the first call only, the other
    // station stores that number first. With 4 the highest, candidate 5 is lost, the form takes 6,
    // and no box is shown.
    options.beforeNumberTaken = [&](Long number) {
        if (taken) return;
        taken = true;
        Person rival;
        rival.PersonNumber = number;
        rival.ShortName = "rival";
        ASSERT_TRUE(other.store->add(rival).ok());
    };
    auto f = form(RequestedAction::Insert, options);
    ASSERT_TRUE(f->open());
    EXPECT_EQ(f->person().PersonNumber, 6);
    EXPECT_EQ(stored(5)->ShortName, "rival");
    EXPECT_TRUE(prompter().shown.empty());
}

TEST_F(PersonForm, ThreeLostNumbersAskWhetherToTryAgain) {
    shell::test::Station other(folder->path());
    int stolen = 0;
    PersonFormOptions options;
    // Each of the first three candidates is stolen. The table starts empty, so 1, 2 and 3 go to
    // the rival, and after Retry the hook leaves 4 alone.
    options.beforeNumberTaken = [&](Long number) {
        if (stolen == 3) return;  // after the retry the number is left alone
        ++stolen;
        Person rival;
        rival.PersonNumber = number;
        ASSERT_TRUE(other.store->add(rival).ok());
    };
    // Retry is the answer to the Auto Increment Error box, which appears after the third lost
    // number.
    prompter().answers = {kRetry};
    auto f = form(RequestedAction::Insert, options);
    ASSERT_TRUE(f->open());
    ASSERT_EQ(prompter().shown.size(), 1u);
    EXPECT_EQ(prompter().shown[0].caption, "Auto Increment Error");
    EXPECT_EQ(f->person().PersonNumber, 4);

    stolen = 0;
    prompter().answers = {kCancel};
    // With the steal count reset, candidates 5, 6 and 7 are lost, and answering Cancel fails the
    // open. That leaves seven records in total.
    auto refused = form(RequestedAction::Insert, options);
    EXPECT_FALSE(refused->open());
    EXPECT_EQ(refused->result(), WindowResult::Cancelled);
    EXPECT_EQ(count(TableId::People), 7);  // 4 and the other station's 1-3 and 5-7, nothing more
}

// ---- Authority and types ----

TEST_F(PersonForm, AGeneralUserWithoutPrivatePeopleCannotAdd) {
    // PrivatePeople is off and the fixture's user is level 0, so the form refuses to open and
    // reserves no number.
    setSwitches(0, 1, 0);
    auto f = form(RequestedAction::Insert);
    EXPECT_FALSE(f->open());
    EXPECT_EQ(f->result(), WindowResult::Cancelled);
    EXPECT_EQ(texts(),
              std::vector<std::string>{"You do not have authority to add people to system"});
    EXPECT_EQ(count(TableId::People), 0);
}

TEST_F(PersonForm, TheTypeOfANewPersonFollowsLevelAndSwitch) {
    struct Case {
        Byte level;
        Byte privatePeople;
        PersonType type;
        bool radios;  // Open, Private and Limited enabled
    };
    // Level 0 always gets Private with the radios off. Levels 1 and 2 get Private with Open,
    // Private and Limited selectable, unless the PrivatePeople switch is off; then the type is
    // Open and fixed.
    const Case cases[] = {{0, 1, PersonType::Private, false},
                          {1, 1, PersonType::Private, true},
                          {2, 1, PersonType::Private, true},
                          {1, 0, PersonType::Open, false},
                          {2, 0, PersonType::Open, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int(c.level));
        login("me", c.level);
        setSwitches(c.privatePeople, 1, 0);
        auto f = opened(RequestedAction::Insert);
        EXPECT_EQ(f->type(), c.type);
        // The User type is never offered on a new person, at any level.
        EXPECT_FALSE(f->typeEnabled(PersonType::User));
        for (const PersonType t : {PersonType::Open, PersonType::Private, PersonType::Limited})
            EXPECT_EQ(f->typeEnabled(t), c.radios);
        f->cancel();
    }
}

TEST_F(PersonForm, TheTypeOfAStoredPersonCannotChange) {
    login("me", 2);
    addPerson(1, "carl", "Limited", "me");
    auto f = changing(1);
    EXPECT_EQ(f->type(), PersonType::Limited);
    // When changing, none of the type radios is enabled, even for an administrator.
    for (const PersonType t : kTypeRadios)
        EXPECT_FALSE(f->typeEnabled(t));
}

// ---- Insert: OK and Cancel ----

TEST_F(PersonForm, OkWritesTheNewPersonWithItsType) {
    login("me", 1);
    auto f = opened(RequestedAction::Insert);
    // The trailing blank is stored trimmed, as "carl".
    f->setText(PersonField::ShortName, "carl ");
    f->setText(PersonField::LastName, "Lind");
    f->setText(PersonField::Comments, "Met at the fair");
    f->chooseType(PersonType::Limited);
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    const std::optional<Person> p = stored(1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ShortName, "carl");
    EXPECT_EQ(p->LastName, "Lind");
    EXPECT_EQ(p->Type, "Limited");
    EXPECT_EQ(p->User, "me");
    EXPECT_EQ(p->Comments, "Met at the fair");
}

TEST_F(PersonForm, CancelledInsertLeavesNothingBehind) {
    login("me", 2);
    // The scripted Anniversary form stores an anniversary for the person being inserted. Cancel
    // then has a dependant row to remove as well as the reserved person.
    windows.set(WindowId::AnniversaryForm, [&](shell::Session& s, const shell::WindowRequest&) {
        Anniversary& a = s.buffers.of<Anniversary>().record;
        a.Date = dayNumber(1990, 6, 1);
        a.DayOfYear = dayOfYear(a.Date);
        EXPECT_TRUE(s.store.add(a).ok());
        return WindowResult::Completed;
    });

    auto untouched = opened(RequestedAction::Insert);
    // An untouched insert cancels without a question and removes the reserved number.
    EXPECT_EQ(untouched->cancel(), WindowResult::Cancelled);
    EXPECT_TRUE(prompter().shown.empty());
    EXPECT_EQ(count(TableId::People), 0);

    auto f = opened(RequestedAction::Insert);
    f->setText(PersonField::ShortName, "erik");
    f->insertAnniversary();
    ASSERT_EQ(f->anniversaries().size(), 1u);
    // Answering No to the Update Cancelled question keeps the form open with its changes (result
    // None).
    prompter().answers = {kNo};
    EXPECT_EQ(f->cancel(), WindowResult::None);  // the user keeps his changes
    EXPECT_EQ(prompter().shown.back().caption, "Update Cancelled");
    // Answering Yes discards everything: both the reserved person and the anniversary added
    // through the tab are removed.
    prompter().answers = {kYes};
    EXPECT_EQ(f->cancel(), WindowResult::Cancelled);
    EXPECT_EQ(count(TableId::People), 0);
    EXPECT_EQ(count(TableId::Anniversary), 0);
}

// ---- Short names ----

// No person may be kept that no list can show: the lists' keys leave out blank short names.
TEST_F(PersonForm, NoPersonIsKeptWithoutAShortName) {
    login("me", 1);
    auto untouched = opened(RequestedAction::Insert);
    // OK on an untouched insert behaves like Cancel: no message, and the reservation is removed.
    EXPECT_EQ(untouched->ok(), WindowResult::Cancelled);
    EXPECT_TRUE(prompter().shown.empty());
    EXPECT_EQ(count(TableId::People), 0);

    auto f = opened(RequestedAction::Insert);
    f->setText(PersonField::LastName, "Lind");
    // A short name of blanks only counts as missing.
    f->setText(PersonField::ShortName, "   ");
    EXPECT_EQ(f->ok(), WindowResult::None);
    EXPECT_EQ(f->focus(), PersonField::ShortName);
    EXPECT_EQ(texts(), std::vector<std::string>{"Please type a short name."});
    // The refused OK wrote nothing: record 1 is still the bare reservation.
    EXPECT_EQ(stored(1)->LastName, "");  // only the reserved number so far
    f->setText(PersonField::ShortName, "carl");
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    EXPECT_EQ(stored(1)->ShortName, "carl");

    addPerson(2, "dora", "Private", "me");
    auto change = changing(2);
    // On Change, emptying the short name is refused as well, and the stored "dora" stays.
    change->setText(PersonField::ShortName, "");
    EXPECT_EQ(change->ok(), WindowResult::None);
    EXPECT_EQ(stored(2)->ShortName, "dora");
}

TEST_F(PersonForm, ShortNamesOfOpenLimitedAndUserPeopleAreUnique) {
    login("me", 1);
    // "dora" is a Private person owned by "bob", not by the logged-in user "me".
    addPerson(1, "dora", "Private", "bob");
    auto f = opened(RequestedAction::Insert);
    f->setText(PersonField::ShortName, "dora");
    // As an Open person, "dora" collides with the stored short name even though that person is
    // Private under another owner. The stored record 2 is still just the reservation.
    f->chooseType(PersonType::Open);
    EXPECT_EQ(f->ok(), WindowResult::None);
    EXPECT_EQ(f->focus(), PersonField::ShortName);
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "Invalid Short Name. Already used for User, Open, or Limited person"});
    EXPECT_EQ(stored(2)->ShortName, "");  // nothing saved

    // Private people are checked by their key only: another owner's short name is free.
    f->chooseType(PersonType::Private);
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    EXPECT_EQ(stored(2)->ShortName, "dora");
}

TEST_F(PersonForm, APrivateShortNameTwiceForOneOwnerNamesThePrimaryKey) {
    addPerson(1, "dora", "Private", "me");
    auto f = opened(RequestedAction::Insert);
    // The capitalised "Dora" still collides with the stored "dora" of the same owner. The failure
    // shows up as a duplicate-key error naming the primary key, not as the short-name message.
    f->setText(PersonField::ShortName, "Dora");
    EXPECT_EQ(f->ok(), WindowResult::None);
    ASSERT_EQ(prompter().shown.size(), 1u);
    EXPECT_EQ(prompter().shown[0].caption, "Duplicate Key Error");
    EXPECT_EQ(prompter().shown[0].text,
              "Adding this record creates a duplicate entry for the key: PEO:Primary_key");
}

TEST_F(PersonForm, KeepingItsOwnShortNameIsNoConflict) {
    login("me", 2);
    // Changing an Open person while keeping its short name must not count the person's own stored
    // record as a clash.
    addPerson(1, "carl", "Open", "me");
    auto f = changing(1);
    f->setText(PersonField::LastName, "Lind");
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    EXPECT_TRUE(prompter().shown.empty());
}

// ---- Change ----

TEST_F(PersonForm, NothingChangedWritesNothing) {
    addPerson(1, "dora", "Private", "me");
    putInBuffer(1);
    // The stored version number before the form opens; an unchanged version afterwards shows that
    // no write happened.
    const std::int64_t version = session().buffers.of<Person>().stamp.version;
    auto f = opened(RequestedAction::Change);
    f->setText(PersonField::LastName, " ");  // a blank is no text
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    putInBuffer(1);
    EXPECT_EQ(session().buffers.of<Person>().stamp.version, version);
}

TEST_F(PersonForm, ANewShortNameCarriesOverToTheAnniversaries) {
    addPerson(1, "dora", "Private", "me");
    addAnniversary(1, "dora", dayNumber(1990, 6, 1), "birthday");
    auto f = changing(1);
    f->setText(PersonField::ShortName, "dorothy");
    EXPECT_EQ(f->ok(), WindowResult::Completed);
    std::vector<AnniversaryRow> rows;
    // The read looks for the new short name. Finding the row shows that OK rewrote the
    // anniversary's ShortName to "dorothy" along with the person.
    ASSERT_TRUE(readAnniversaries(store(), 1, "dorothy", rows).ok());
    EXPECT_EQ(rows.size(), 1u);
}

// The form holds a change to person 1 (LastName "Mine"). Meanwhile another station saves FirstName
// "Theirs", so the form's stamp no longer matches the stored record.
class ChangedElsewhere : public PersonForm {
  protected:
    void SetUp() override {
        PersonForm::SetUp();
        addPerson(1, "dora", "Private", "me");
        form_ = changing(1);
        form_->setText(PersonField::LastName, "Mine");
        shell::test::Station other(folder->path());
        Person p;
        p.PersonNumber = 1;
        store::Stamp stamp;
        ASSERT_TRUE(other.store->get("PERSONNUMBER_KEY", p, &stamp, true).ok());
        p.FirstName = "Theirs";
        ASSERT_TRUE(other.store->put(p, stamp).ok());
    }
    // The expected sequence is the plain notice, then Record Update Error offering Yes, No and
    // Cancel.
    void expectWarnings() {
        ASSERT_EQ(prompter().shown.size(), 2u);
        EXPECT_EQ(prompter().shown[0].text, "This record was changed by another station.");
        EXPECT_EQ(prompter().shown[1].caption, "Record Update Error");
        EXPECT_EQ(prompter().shown[1].buttons, kYes | kNo | kCancel);
    }
    std::unique_ptr<PersonFormPresenter> form_;
};

// A retry finds only the other station's version to write: it reports no save, says how to recall
// the edit, and nothing is written until the recalled edit is saved with OK.
TEST_F(ChangedElsewhere, RetryReportsNoSaveAndDittoRecallsTheEdit) {
    // Ok dismisses the notice, Yes asks for a retry, and Ok dismisses the final Record Was Not
    // Updated box.
    prompter().answers = {kOk, kYes, kOk};
    EXPECT_EQ(form_->ok(), WindowResult::None);
    ASSERT_EQ(prompter().shown.size(), 3u);
    EXPECT_EQ(prompter().shown[2].caption, "Record Was Not Updated");
    EXPECT_EQ(stored(1)->LastName, "");
    // After the retry the form shows the other station's version. The user's LastName is gone
    // until it is recalled.
    EXPECT_EQ(form_->person().FirstName, "Theirs");
    EXPECT_EQ(form_->person().LastName, "");
    ASSERT_TRUE(form_->recallAvailable());

    // Recall restores only fields the user typed; fields the user did not touch keep the other
    // station's values.
    form_->recallAll();
    EXPECT_EQ(form_->person().LastName, "Mine");
    EXPECT_EQ(form_->person().FirstName, "Theirs") << "a field the user left keeps theirs";
    EXPECT_EQ(stored(1)->LastName, "") << "a recall writes nothing";
    EXPECT_EQ(form_->ok(), WindowResult::Completed);
    EXPECT_EQ(stored(1)->FirstName, "Theirs");
    EXPECT_EQ(stored(1)->LastName, "Mine");
}

// Ctrl+' puts back one entry: only one the user had typed in.
TEST_F(ChangedElsewhere, RecallPutsBackOneEntry) {
    form_->setText(PersonField::PhoneNumber, "555 0100");
    // Cancel on Record Update Error returns to the form showing the other version.
    prompter().answers = {kOk, kCancel};
    EXPECT_EQ(form_->ok(), WindowResult::None);
    form_->recall(PersonField::FirstName);  // not typed in: theirs stays
    EXPECT_EQ(form_->person().FirstName, "Theirs");
    form_->recall(PersonField::PhoneNumber);
    EXPECT_EQ(form_->person().PhoneNumber, "555 0100");
    EXPECT_EQ(form_->person().LastName, "");
    EXPECT_EQ(form_->ok(), WindowResult::Completed);
    EXPECT_EQ(stored(1)->PhoneNumber, "555 0100");
    EXPECT_EQ(stored(1)->FirstName, "Theirs");
}

TEST_F(ChangedElsewhere, CloseEndsCancelled) {
    // No on Record Update Error closes the form as Cancelled, keeping the other station's version
    // unchanged in the store.
    prompter().answers = {kOk, kNo};
    EXPECT_EQ(form_->ok(), WindowResult::Cancelled);
    expectWarnings();
    EXPECT_EQ(stored(1)->FirstName, "Theirs");
}

TEST_F(ChangedElsewhere, BackShowsTheOtherVersionAndTheNextOkWrites) {
    prompter().answers = {kOk, kCancel};
    EXPECT_EQ(form_->ok(), WindowResult::None);
    expectWarnings();
    EXPECT_EQ(form_->person().FirstName, "Theirs");
    EXPECT_EQ(form_->person().LastName, "");
    // Typing again over the reloaded version and pressing OK writes both the other station's
    // change and this one.
    form_->setText(PersonField::LastName, "Mine");
    EXPECT_EQ(form_->ok(), WindowResult::Completed);
    EXPECT_EQ(stored(1)->FirstName, "Theirs");
    EXPECT_EQ(stored(1)->LastName, "Mine");
}

// ---- What the form shows ----

TEST_F(PersonForm, WhatIsEditableFollowsTheAccessRules) {
    // "bob" is a User person and "carl" an Open person owned by bob. The logged-in user "me" owns
    // neither.
    addPerson(1, "bob", "User", "bob");
    addPerson(2, "carl", "Open", "bob");
    struct Case {
        Byte level;
        Long person;
        bool names;
        bool details;
        bool ok;
    };
    // Level 0 can edit neither person. Level 1 may edit the User person's details but not its
    // names. Level 2 may edit everything of the Open person.
    const Case cases[] = {{0, 1, false, false, false},
                          {1, 1, false, true, true},
                          {0, 2, false, false, false},
                          {2, 2, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " person " << c.person);
        login("me", c.level);
        auto f = changing(c.person);
        EXPECT_EQ(f->fieldEnabled(PersonField::ShortName), c.names);
        EXPECT_EQ(f->fieldEnabled(PersonField::FirstName), c.names);
        EXPECT_EQ(f->fieldEnabled(PersonField::Email), c.details);
        EXPECT_EQ(f->fieldEnabled(PersonField::Comments), c.details);
        EXPECT_EQ(f->okEnabled(), c.ok);
        if (!c.ok) {
            // When OK is disabled, calling it anyway changes nothing and returns None.
            EXPECT_EQ(f->ok(), WindowResult::None);
        }
        f->cancel();
    }
}

TEST_F(PersonForm, TheConfidentialTabFollowsTypeOwnerAndSwitch) {
    login("me", 2);
    addPerson(1, "dora", "Private", "bob");
    auto other = changing(1);
    EXPECT_FALSE(other->confidentialShown());  // another user's Private person, even for sysadmin
    other->cancel();

    auto f = opened(RequestedAction::Insert);
    // A new person starts Private for this administrator, so the Confidential tab and its comments
    // field are available.
    EXPECT_TRUE(f->confidentialShown());
    EXPECT_TRUE(f->fieldEnabled(PersonField::ConfComments));
    for (const PersonType t : {PersonType::Open, PersonType::Limited}) {
        f->chooseType(t);
        EXPECT_FALSE(f->confidentialShown());
    }
    f->chooseType(PersonType::Private);
    // The tab turns red only once the confidential comments hold text.
    EXPECT_FALSE(f->confidentialRed());
    f->setText(PersonField::ConfComments, "secret");
    EXPECT_TRUE(f->confidentialRed());
    f->cancel();

    // With the Confidential switch off, the tab is hidden even for a new Private person.
    setSwitches(1, 0, 0);
    auto off = opened(RequestedAction::Insert);
    EXPECT_FALSE(off->confidentialShown());
    off->cancel();
}

TEST_F(PersonForm, CommentsTabIsRedWhileItHoldsText) {
    auto f = opened(RequestedAction::Insert);
    EXPECT_FALSE(f->commentsRed());
    // Text of only a newline and blanks does not count as content.
    f->setText(PersonField::Comments, "\n  ");
    EXPECT_FALSE(f->commentsRed());
    f->setText(PersonField::Comments, "call back");
    EXPECT_TRUE(f->commentsRed());
    f->setText(PersonField::Comments, "");
    EXPECT_FALSE(f->commentsRed());
}

TEST_F(PersonForm, UsersLimitedNeedsALimitedPersonWithAShortName) {
    login("me", 1);
    int runs = 0;
    windows.set(WindowId::UsersForLimitedPerson,
                [&runs](shell::Session& s, const shell::WindowRequest&) {
                    ++runs;
                    EXPECT_EQ(s.buffers.of<Person>().record.ShortName, "erik");
                    return WindowResult::Completed;
                });
    auto f = opened(RequestedAction::Insert);
    f->chooseType(PersonType::Limited);
    EXPECT_FALSE(f->limitedUsersEnabled());  // no short name yet
    // Calling it without a short name opens no window; runs stays 0.
    f->limitedUsers();
    f->setText(PersonField::ShortName, "erik");
    EXPECT_TRUE(f->limitedUsersEnabled());
    f->chooseType(PersonType::Open);
    EXPECT_FALSE(f->limitedUsersEnabled());
    f->chooseType(PersonType::Limited);
    // This is the only call with a Limited type and a short name, so it is the single run.
    f->limitedUsers();
    EXPECT_EQ(runs, 1) << "the window opens for a Limited person with a short name only";
}

// ---- Delete ----

TEST_F(PersonForm, DeleteAsksAndTakesTheDependantsAlong) {
    addPerson(1, "dora", "Private", "me");
    addAnniversary(1, "dora", dayNumber(1990, 6, 1), "birthday");
    // A PEOUSER row listing bob for person 1, which the delete must remove along with the
    // anniversary.
    PeoUser listed{1, "bob"};
    ASSERT_TRUE(store().add(listed).ok());

    putInBuffer(1);
    // Cancel on Confirm Delete fails the open and leaves the person stored.
    prompter().answers = {kCancel};
    auto kept = form(RequestedAction::Delete);
    EXPECT_FALSE(kept->open());
    EXPECT_EQ(kept->result(), WindowResult::Cancelled);
    EXPECT_EQ(prompter().shown.back().caption, "Confirm Delete");
    EXPECT_TRUE(stored(1));

    std::vector<bool> busy;
    PersonFormOptions options;
    options.busy = [&](bool on) { busy.push_back(on); };
    prompter().answers = {kOk};
    auto f = form(RequestedAction::Delete, options);
    // A confirmed delete finishes inside open(): open returns false while the result is Completed.
    // The busy indicator is switched on once and off once around the work.
    EXPECT_FALSE(f->open());
    EXPECT_EQ(f->result(), WindowResult::Completed);
    EXPECT_FALSE(stored(1));
    EXPECT_EQ(count(TableId::Anniversary), 0);
    EXPECT_EQ(count(TableId::PeoUser), 0);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

TEST_F(PersonForm, AFailedDeleteCanBeTriedAgain) {
    addPerson(1, "dora", "Private", "me");
    putInBuffer(1);
    shell::test::Station other(folder->path());
    int attempts = 0;
    PersonFormOptions options;
    // The other station holds a People transaction during the first attempt, which makes it fail.
    // It rolls back when the second attempt starts.
    options.busy = [&](bool on) {
        if (!on) return;
        // The other station holds the write lock during the first attempt only.
        if (++attempts == 1)
            ASSERT_TRUE(other.store->begin({TableId::People}).ok());
        else
            ASSERT_TRUE(other.store->rollback().ok());
    };
    // Ok confirms the delete, Ok dismisses Transaction Framing Error, and Yes to the retry
    // question lets the second attempt succeed.
    prompter().answers = {kOk, kOk, kYes};
    auto f = form(RequestedAction::Delete, options);
    EXPECT_FALSE(f->open());
    EXPECT_EQ(f->result(), WindowResult::Completed);
    ASSERT_EQ(prompter().shown.size(), 3u);
    EXPECT_EQ(prompter().shown[1].caption, "Transaction Framing Error");
    EXPECT_EQ(prompter().shown[2].text,
              "An error was experienced deleting this record. Do you want to try to save it "
              "again?");
    EXPECT_FALSE(stored(1));
}

// ---- Settings ----

TEST_F(PersonForm, WithoutTheSettingsRecordTheProgramEnds) {
    // Removing the settings row makes the form's settings read fail.
    ASSERT_TRUE(store().execRaw("DELETE FROM SYSTEMPR").ok());
    auto f = form(RequestedAction::Insert);
    EXPECT_FALSE(f->open());
    EXPECT_TRUE(f->programEnded());
    ASSERT_EQ(prompter().endings.size(), 1u);
    EXPECT_EQ(prompter().endings[0], "Record Not Available (33) System Preferences");
    // The form ends the program before reserving any number.
    EXPECT_EQ(count(TableId::People), 0);
}

// ---- Anniversaries tab ----

TEST_F(PersonForm, TheTabListsThisPersonsAnniversariesInCalendarOrder) {
    addPerson(1, "dora", "Private", "me");
    // Only rows with number 1 and the short name "dora", in either capitalisation, belong to this
    // person. They are ordered by day of the year rather than by year, so 1 February ("winter")
    // comes before 1 September ("autumn").
    addAnniversary(1, "dora", dayNumber(1990, 9, 1), "autumn");
    addAnniversary(1, "DORA", dayNumber(1980, 2, 1), "winter");
    addAnniversary(1, "dorothy", dayNumber(1980, 3, 1), "another name");
    addAnniversary(2, "dora", dayNumber(1980, 4, 1), "another number");
    auto f = changing(1);
    ASSERT_EQ(f->anniversaries().size(), 2u);
    EXPECT_EQ(f->anniversaries()[0].record.Note, "winter");
    EXPECT_EQ(f->anniversaries()[1].record.Note, "autumn");
    EXPECT_EQ(f->currentAnniversary(), 0);
}

TEST_F(PersonForm, AnniversaryButtonsOpenTheFormAndHighlightTheRow) {
    addPerson(1, "dora", "Private", "me");
    addAnniversary(1, "dora", dayNumber(1990, 9, 1), "autumn");
    std::vector<RequestedAction> requests;
    // The script stores a new 20 January row on Insert, removes the buffered row on Delete, and
    // expects the highlighted "autumn" row on Change. It reports each outcome with the record's
    // position.
    windows.set(WindowId::AnniversaryForm,
                [&](shell::Session& s, const shell::WindowRequest& request) {
                    requests.push_back(request.action);
                    auto& a = s.buffers.of<Anniversary>();
                    if (request.action == RequestedAction::Insert) {
                        EXPECT_EQ(a.record.Number, 1);
                        EXPECT_EQ(a.record.ShortName, "dora");
                        a.record.Date = dayNumber(1985, 1, 20);
                        a.record.DayOfYear = dayOfYear(a.record.Date);
                        EXPECT_TRUE(s.store.add(a.record, &a.stamp).ok());
                    } else if (request.action == RequestedAction::Delete) {
                        EXPECT_TRUE(s.store.remove(TableId::Anniversary, a.stamp).ok());
                    } else {
                        EXPECT_TRUE(a.stamp.watched);
                        EXPECT_EQ(a.record.Note, "autumn");
                    }
                    return tp::test::formOutcome(request, WindowResult::Completed, a.stamp.pos);
                });
    auto f = changing(1);
    f->selectAnniversary(0);
    f->insertAnniversary();
    ASSERT_EQ(f->anniversaries().size(), 2u);
    // 20 January sorts before 1 September, and the inserted row becomes the highlight at 0.
    EXPECT_EQ(f->currentAnniversary(), 0);  // 20 January comes first and is highlighted
    f->selectAnniversary(1);
    f->changeAnniversary();
    EXPECT_EQ(f->currentAnniversary(), 1);
    // Deletes "autumn" at row 1, then the remaining row 0, leaving nothing chosen.
    f->deleteAnniversary();
    f->selectAnniversary(0);
    f->deleteAnniversary();
    EXPECT_TRUE(f->anniversaries().empty());
    EXPECT_FALSE(f->anniversaryChosen());
    f->changeAnniversary();  // nothing to change: no window
    EXPECT_EQ(requests,
              (std::vector<RequestedAction>{RequestedAction::Insert, RequestedAction::Change,
                                            RequestedAction::Delete, RequestedAction::Delete}));
}

// ---- Dial and Print ----

TEST_F(PersonForm, DialHandsOverNumberAndShortName) {
    auto f = opened(RequestedAction::Insert);
    f->setText(PersonField::ShortName, "dora");
    f->setText(PersonField::PhoneNumber, "+33 1 23 45 67 89 ext. 1234");
    f->dial();
    ASSERT_EQ(dialler.calls.size(), 1u);
    // The request carries the first 19 characters of the typed number, together with the short
    // name.
    EXPECT_EQ(dialler.calls[0], (DialRequest{"+33 1 23 45 67 89 e", "dora"}));
}

// Dial always says what became of the number.
TEST_F(PersonForm, DialTellsWhetherTheNumberWasHandedOver) {
    auto f = opened(RequestedAction::Insert);
    f->setText(PersonField::PhoneNumber, "555 0100");
    const std::pair<DialReport, std::string> cases[] = {
        {DialReport::Handed, "The number 555 0100 was handed to the telephone program."},
        {DialReport::NoHandler,
         "The number 555 0100 could not be dialled: no program on this "
         "computer places calls for \"tel:\" links."},
        {DialReport::NoNumber, "There is no phone number to dial."},
    };
    // Each report from the dialler produces exactly one box captioned "Dial", with its own
    // wording.
    for (const auto& [report, told] : cases) {
        prompter().shown.clear();
        dialler.report = report;
        f->dial();
        ASSERT_EQ(prompter().shown.size(), 1u);
        EXPECT_EQ(prompter().shown[0].text, told);
        EXPECT_EQ(prompter().shown[0].caption, "Dial");
    }
}

TEST_F(PersonForm, PrintAsksForTheCommentsAndRunsTheReport) {
    auto f = opened(RequestedAction::Insert);
    // Without a short name Print is disabled, and calling it asks nothing.
    EXPECT_FALSE(f->printEnabled());
    f->print();
    EXPECT_TRUE(prompter().shown.empty());

    std::vector<std::string> printed;
    windows.set(WindowId::PersonReport, [&](shell::Session& s, const shell::WindowRequest&) {
        printed.push_back(s.buffers.of<Person>().record.ShortName);
        return WindowResult::Completed;
    });
    f->setText(PersonField::ShortName, "dora");
    // Yes to comments and No to confidential comments set GenComms to 1 and ConfComms to 0.
    prompter().answers = {kYes, kNo};
    f->print();
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Include Comments?", "Include Confidential Comments?"}));
    EXPECT_EQ(prompter().shown[0].defaultButton, kNo);
    EXPECT_EQ(session().reportOptions.GenComms, 1);
    EXPECT_EQ(session().reportOptions.ConfComms, 0);

    // Without the confidential tab the second question is not asked.
    login("me", 1);
    auto open = opened(RequestedAction::Insert);
    // An Open person has no Confidential tab, so only the comments question is asked.
    open->chooseType(PersonType::Open);
    open->setText(PersonField::ShortName, "carl");
    prompter().shown.clear();
    prompter().answers = {kNo};
    open->print();
    EXPECT_EQ(texts(), std::vector<std::string>{"Include Comments?"});
    EXPECT_EQ(session().reportOptions.GenComms, 0);
    // The report window was called once per successful Print, each time with that form's person in
    // the buffer.
    EXPECT_EQ(printed, (std::vector<std::string>{"dora", "carl"}));
}

}  // namespace
}  // namespace tp::people
