/*
 * Turns the outcome of one ping into tagged monitor lines and writes them. PingReport only
 * formats. The PingAndLog overloads do the ping and log each line with the separator, either
 * straight onto a monitor or as a named job that gets the session's monitor.
 */
#include "bench/links/ping_report.h"

namespace links {

std::vector<PingLine> PingReport(const std::string& host, const platform::PingOutcome& outcome)
{
    std::vector<PingLine> lines;
    if (outcome.kind == platform::PingOutcome::Kind::Failed)
        lines.push_back({"PING", "Can't ping host " + host});
    if (outcome.kind == platform::PingOutcome::Kind::Replied && outcome.source == host)
        lines.push_back({"PING", "Success to ping " + outcome.source});
    else
        lines.push_back({"ERRO", "No respond from " + host});
    return lines;
}

void PingAndLog(Monitor& monitor, const std::string& host, int timeoutMs)
{
    for (const PingLine& line : PingReport(host, platform::Ping(host, timeoutMs)))
        MonitorLog(monitor, line.tag, line.text, true);
}

void PingAndLog(LinkSession& session, const std::string& host, int timeoutMs)
{
    // host is captured by reference, so the caller's string must outlive the job the session runs.
    session.RunTask("Ping " + host,
                    [&host, timeoutMs](Monitor& monitor) { PingAndLog(monitor, host, timeoutMs); });
}

}  // namespace links
