#pragma once

#include <memory>

#include "bench/batch/batch_session.h"
#include "bench/shell/dialogs.h"

namespace shell {
class TForm1;
}

namespace batch {

// Answers from a batch session: boxes and lines are printed, questions answered from
// its queues.
std::unique_ptr<shell::Dialogs> ScriptedDialogs(BatchSession& session);

// The window's boxes and file dialogs answered from the session while it is set;
// null gives the operator's dialogs back.
void SetBatchSession(shell::TForm1& form, BatchSession* session);

}  // namespace batch
