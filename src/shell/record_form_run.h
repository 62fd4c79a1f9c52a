// The run of a form that edits one record in the session's buffer of its table. The form reads
// and writes the record through buffer(), and its outcome names the record the buffer holds when
// the form ends, so every record form reports where it ended the same way.
#pragma once

#include "shell/session.h"
#include "shell/window_request.h"

namespace tp::shell {

template <class Record>
class RecordFormRun : public FormRun {
  public:
    RecordFormRun(Session& session, WindowRequest request)
        : FormRun(request), buffer_(&session.buffers.of<Record>()) {}

    RecordBuffer<Record>& buffer() const { return *buffer_; }
    // The outcome, ending on the record the buffer holds now.
    WindowOutcome outcome() const { return FormRun::outcome(buffer_->stamp.pos); }
    using FormRun::outcome;

  private:
    RecordBuffer<Record>* buffer_;
};

}  // namespace tp::shell
