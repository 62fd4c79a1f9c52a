// What a user had typed in a form when a save found that another station had changed the record
// first. The form then shows the other station's version; Recall keeps the user's own version and
// the one his form had opened with, so that he can put back one field (Ctrl+') or every field he
// had changed (the Ditto button) over the new version. Nothing is written by a recall: the next OK
// saves as usual, with change detection against the version now shown.
#pragma once

#include <cstddef>

#include "store/row.h"

namespace tp::shell {

template <class Record>
class Recall {
  public:
    // Keeps the user's version (`mine`) of the record his form opened as `opened`.
    void keep(const Record& mine, const Record& opened) {
        mine_ = mine;
        opened_ = opened;
        kept_ = true;
    }
    void forget() { kept_ = false; }
    bool available() const { return kept_; }

    // Puts the user's values of these fields into `current`, those he had changed: a field he
    // had left alone keeps the other station's value.
    template <class... Member>
    void field(Record& current, Member Record::*... members) const {
        if (!kept_) return;
        const auto put = [&](auto member) {
            if (mine_.*member != opened_.*member) current.*member = mine_.*member;
        };
        (put(members), ...);
    }

    // Puts back every field and memo the user had changed; the others keep the new version.
    void all(Record& current) const {
        if (!kept_) return;
        const store::Row mine = store::toRow(mine_);
        const store::Row opened = store::toRow(opened_);
        store::Row now = store::toRow(current);
        for (std::size_t slot = 0; slot < mine.values.size(); ++slot)
            if (mine.values[slot] != opened.values[slot]) now.values[slot] = mine.values[slot];
        current = store::fromRow<Record>(now);
    }

  private:
    Record mine_{};
    Record opened_{};
    bool kept_ = false;
};

}  // namespace tp::shell
