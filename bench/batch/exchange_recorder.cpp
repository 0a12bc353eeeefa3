/*
 * Writes one line per exchange to a file and stops at the first failed write.
 */
#include "bench/batch/exchange_recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bench/batch/batch_verdicts.h"
#include "protocol/content/exchange_recording.h"

namespace batch {

std::string RecordLine(const links::ExchangeRecord& record)
{
    return protocol::content::WriteRecordLine(
        {record.sent, record.reply, record.firstByteMs, record.completeMs});
}

bool ExchangeRecorder::Open(const std::string& path)
{
    out_.close();
    // Clearing the stream after the close keeps a failed state left by an earlier file from making
    // this one look broken.
    out_.clear();
    out_.open(path, std::ios::out | std::ios::trunc);
    path_ = path;
    error_.clear();
    return out_.is_open();
}

bool ExchangeRecorder::Write(const links::ExchangeRecord& record)
{
    // Returning true here makes false mean only a failed write; once the file is closed, later
    // writes are skipped.
    if (!out_.is_open() || record.refused || record.notSent) return true;
    // errno is reset so a value left over from an earlier call is not reported as the reason.
    errno = 0;
    out_ << RecordLine(record) << '\n' << std::flush;
    if (out_) return true;
    const int why = errno;
    error_ = why != 0 ? std::strerror(why) : std::string("write error");
    out_.close();
    return false;
}

}  // namespace batch
