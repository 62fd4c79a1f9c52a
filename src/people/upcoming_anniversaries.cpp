// The period is taken from today's and the end date's day of the year and read as one or two
// ranges of the date key, so only the anniversaries listed (and those of people the user may not
// see) are read. Every fill reads the settings record again, as other stations may switch ViewAll.
#include "people/upcoming_anniversaries.h"

#include "shell/startup.h"
#include "shell/stop.h"
#include "store/key_names.h"

namespace tp::people {

using shell::RequestedAction;
using shell::WindowResult;
using store::TableId;

// Only the texts are prepared here; tables are opened in open() and nothing is read until an end
// date is set.
UpcomingAnniversariesPresenter::UpcomingAnniversariesPresenter(shell::Session& session,
                                                               const shell::WindowRequest& request,
                                                               shell::Windows& windows)
    : s_(session),
      windows_(windows),
      tables_(session.store, session.opener),
      lookup_(session.store),
      run_(request) {
    const Translator& tr = s_.translator;
    texts_.title = tr.translate("Upcoming Anniversaries");
    texts_.endDateLabel = tr.translate("End Date:");
    texts_.endDateTip = tr.translate("Last day of the period to cover");
    texts_.calendar = tr.translate("Cal");
    texts_.initialDate = tr.translate("Initial Date");
    texts_.person = tr.translate("Person");
    texts_.note = tr.translate("Note");
    texts_.deleteButton = tr.translate("&Delete");
    texts_.select = tr.translate("&Select");
    texts_.close = tr.translate("Close");
    texts_.help = tr.translate("Help");
}

bool UpcomingAnniversariesPresenter::open() {
    // All four tables must open; if any fails, the form reports that the program ended.
    if (run_.openTables(tables_, {TableId::Anniversary, TableId::People, TableId::UserAssgn,
                                  TableId::SystemPref}))
        return true;
    programEnded_ = true;
    return false;
}

void UpcomingAnniversariesPresenter::setEndDate(Long day) {
    endDate_ = day;
    fill();
}

void UpcomingAnniversariesPresenter::lookUpEndDate() {
    // When the calendar returns no date, the end date and the list stay as they were.
    if (const std::optional<Long> date = shell::lookUpDate(s_, windows_)) setEndDate(*date);
}

// The person is read by short name; a failed read hides the row.
bool UpcomingAnniversariesPresenter::listed(const Anniversary& anniversary) {
    Person person;
    person.ShortName = anniversary.ShortName;
    if (s_.store.get(store::keys::people::kShort, person)) return false;
    const users::Verdict v = users::listedInAnniversaries(users::viewerOf(s_), person, lookup_);
    if (!v.error) return v.allowed;
    // When the stop is declined, the row is still hidden and reading goes on.
    if (shell::stop(s_.prompter, s_.translator, v.error.describe() + " USERASSGN"))
        programEnded_ = true;
    return false;
}

void UpcomingAnniversariesPresenter::fill() {
    rows_.clear();
    // The highlight is reset on every fill; deleteHighlighted puts it back afterwards.
    highlighted_ = -1;
    // An end date of 0 means none was chosen yet, so the list stays empty.
    if (endDate_ == 0) return;
    // If the user goes on past the stop, the fill continues with the settings buffer as it is.
    if (const store::Error e = shell::readSettingsRecord(s_.store, s_.buffers.of<SystemPref>())) {
        if (shell::stop(s_.prompter, s_.translator, e.describe() + " System Pref")) {
            programEnded_ = true;
            return;
        }
    }
    std::vector<AnniversaryRow> read;
    if (const store::Error e =
            readAnniversariesIn(s_.store, anniversaryPeriod(s_.today(), endDate_), read)) {
        // After a failed read the list stays empty.
        s_.warnings.show(store::warnings::kRecordRetrievalError, e, "ANNIVERS");
        return;
    }
    for (AnniversaryRow& row : read) {
        if (listed(row.record)) rows_.push_back(std::move(row));
        // A program end cuts the fill short and keeps the rows taken so far.
        if (programEnded_) return;
    }
    // The first row is highlighted whenever there is one.
    if (!rows_.empty()) highlighted_ = 0;
}

void UpcomingAnniversariesPresenter::highlight(int row) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) highlighted_ = row;
}

void UpcomingAnniversariesPresenter::deleteHighlighted() {
    if (highlighted_ < 0) return;
    auto& buffer = s_.buffers.of<Anniversary>();
    store::Row row;
    // The row is read again at its stored position, so the form gets the current record and stamp.
    const store::Error e = s_.store.getAt(TableId::Anniversary, rows_[highlighted_].stamp.pos, row,
                                          &buffer.stamp, true);
    if (e) {
        s_.warnings.show(store::warnings::kRecordRetrievalError, e, "ANNIVERS");
    } else {
        buffer.record = store::fromRow<Anniversary>(row);
        windows_.run(shell::WindowId::AnniversaryForm, s_,
                     {RequestedAction::Delete, buffer.stamp.pos});
    }
    // The old index is kept and clamped to the new list. For example, if row 3 of 4 is deleted, 3
    // rows are left and min(3, 2) = 2 highlights the new last row; a refused delete leaves the
    // same rows and index.
    const int keep = highlighted_;
    fill();
    if (!rows_.empty()) highlighted_ = std::min(keep, static_cast<int>(rows_.size()) - 1);
}

WindowResult UpcomingAnniversariesPresenter::select() {
    if (highlighted_ < 0) return WindowResult::None;
    auto& buffer = s_.buffers.of<Anniversary>();
    // Both the record and its stamp are copied, so outcome can report the position.
    buffer.record = rows_[highlighted_].record;
    buffer.stamp = rows_[highlighted_].stamp;
    return run_.end(WindowResult::Completed);
}

WindowResult UpcomingAnniversariesPresenter::close() {
    return run_.end(WindowResult::Cancelled);
}

shell::WindowOutcome UpcomingAnniversariesPresenter::outcome() const {
    // A position is reported only when the run completed with a selection.
    return run_.outcome(run_.result() == WindowResult::Completed
                            ? s_.buffers.of<Anniversary>().stamp.pos
                            : store::Position{});
}

}  // namespace tp::people
