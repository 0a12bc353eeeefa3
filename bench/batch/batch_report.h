#pragma once

#include <string>
#include <vector>

namespace batch {

// What one case of a batch script came to.
struct CaseResult {
    std::string name;
    std::vector<std::string> failures;  // "line N: expected ..., got ..." each
    std::string error;                  // not empty: the script stopped here (unknown name, ...)
    std::vector<std::string> output;    // every line the case printed
    double seconds = 0;

    bool Passed() const { return failures.empty() && error.empty(); }
};

struct ScriptResult {
    std::string name;  // the script's file name
    std::vector<CaseResult> cases;
    double seconds = 0;
};

// The counts of a whole batch run, for its closing summary line.
struct BatchTotals {
    int cases = 0;
    int passed = 0;
    int failed = 0;
    int exchanges = 0;
    int replies = 0;
    int silences = 0;
    std::vector<double> replyMs;  // complete reply times that were measured
};

BatchTotals CountCases(const std::vector<ScriptResult>& scripts);

// "[SUMMARY] cases 5, passed 4, failed 1, exchanges 9, replies 8, silences 1, reply
// times p50 3.1 ms, p95 12.4 ms, max 15.0 ms" (times "-" when none was measured).
std::string SummaryLine(const BatchTotals& totals);

// The run as JUnit XML: a testsuite per script, a testcase per case with its failures
// and, for a failed case, what it printed as system-out.
std::string JUnitXml(const std::vector<ScriptResult>& scripts);

}  // namespace batch
