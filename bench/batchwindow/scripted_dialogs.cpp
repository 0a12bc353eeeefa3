/*
 * Replaces the window's operator dialogs with answers taken from a BatchSession. Message boxes and
 * monitor lines are printed through the session. Confirmations, file names and progress
 * cancellations each take the front of their own session queue. SetBatchSession installs a
 * BatchDialogs on the form, or removes it when given null. The dialogs hold a reference to the
 * session, so the session must outlive the dialogs installed on the form.
 */
#include "bench/batchwindow/scripted_dialogs.h"

#include <optional>
#include <string>

#include "bench/kit/control_text.h"
#include "bench/kit/transfer_progress.h"
#include "bench/shell/tform1.h"

namespace batch {
namespace {

// Every answer it gives is consumed from the session, so each queued entry serves exactly one
// dialog, in call order.
class BatchDialogs : public shell::Dialogs {
public:
    explicit BatchDialogs(BatchSession& session) : session_(session) {}

    void Show(Box, const std::string& text) override
    {
        session_.print("[BOX] " + kit::EscapeLineBreaks(text));
    }
    bool Confirm(const std::string& text) override
    {
        session_.print("[BOX] " + kit::EscapeLineBreaks(text));
        // An empty confirm queue answers yes, so a script only needs to queue the answers that
        // must differ from that.
        if (session_.confirmAnswers.empty()) return true;
        const bool answer = session_.confirmAnswers.front();
        session_.confirmAnswers.pop_front();
        return answer;
    }
    std::string OpenFileName(const std::string&, const std::string&, const std::string&) override
    {
        return NextFileAnswer();
    }
    std::string SaveFileName(const std::string&, const std::string&, const std::string&,
                             const std::string&) override
    {
        return NextFileAnswer();
    }
    bool OpenWithDesktop(const std::string& path) override
    {
        session_.print("[OPEN] " + path);
        return true;
    }
    std::unique_ptr<kit::TransferProgress> Progress(const std::string&) override
    {
        // Each progress dialog takes the next page count from cancelAfterPages; with nothing
        // queued, CountedTransfer receives nullopt.
        std::optional<long long> cancelAfter;
        if (!session_.cancelAfterPages.empty()) {
            cancelAfter = session_.cancelAfterPages.front();
            session_.cancelAfterPages.pop_front();
        }
        return std::make_unique<kit::CountedTransfer>(cancelAfter);
    }
    void MonitorLine(const std::string& line) override { session_.print(line); }

private:
    std::string NextFileAnswer()
    {
        // Open and save dialogs share this one queue, and an exhausted queue gives an empty path.
        if (session_.fileAnswers.empty()) return {};
        std::string path = session_.fileAnswers.front();
        session_.fileAnswers.pop_front();
        return path;
    }

    BatchSession& session_;
};

}  // namespace

std::unique_ptr<shell::Dialogs> ScriptedDialogs(BatchSession& session)
{
    return std::make_unique<BatchDialogs>(session);
}

void SetBatchSession(shell::TForm1& form, BatchSession* session)
{
    // A null session hands nullptr to SetScriptedDialogs, which is how the scripted answers are
    // removed.
    form.SetScriptedDialogs(session ? ScriptedDialogs(*session) : nullptr);
}

}  // namespace batch
