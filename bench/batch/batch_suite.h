#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bench/batch/batch_report.h"

namespace batch {

class BatchControls;
struct BatchSession;

// Runs batch scripts one after the other in one bench and judges them. A script with
// verdict lines (case, expect..., allow-failures), or every script when judgeEvery, is
// judged case by case: a failed expectation, an exchange without a reply, a reply
// with a wrong check or a status other than 00 (02 ending a listing of programs
// aside), a frame the bench refused to send or a long transfer stopped before its end
// fails its case, which then ends; the script goes on with the next case. Otherwise a
// script without them runs as it always did and passes when every line ran.
class BatchSuite {
public:
    BatchSuite(BatchControls& controls, BatchSession& session, bool judgeEvery = false);

    // 0 every case passed, 1 a case failed (or a script could not be read, or the run
    // was stopped), 2 a script named an unknown control, item or command.
    int Run(const std::vector<std::string>& paths);

    // Whether a script of the run had verdict lines.
    bool Judged() const { return judged_; }
    const std::vector<ScriptResult>& Results() const { return results_; }
    const BatchTotals& Totals() const { return totals_; }

private:
    BatchControls& controls_;
    BatchSession& session_;
    bool judgeEvery_ = false;
    bool judged_ = false;
    std::vector<ScriptResult> results_;
    BatchTotals totals_;
};

// Runs the scripts, prints the summary line when a script had verdict lines or a
// report is asked for, and writes the JUnit report; with a report every script is
// judged. The exit status of the run (a
// report that cannot be written makes it 1 at least).
int RunBatchScripts(BatchControls& controls, BatchSession& session, const std::vector<std::string>& paths,
                    const std::optional<std::string>& junit);

// The [TIME] line printed after an exchange while the monitor's Time box is ticked.
std::string TimeLine(bool answered, std::optional<double> firstByteMs, std::optional<double> completeMs);

}  // namespace batch
