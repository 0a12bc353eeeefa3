#include "bench/batch/exchange_recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bench/batch/batch_verdicts.h"

namespace batch {
namespace {

std::string Time(const std::optional<double>& ms)
{
    if (!ms) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", *ms);
    return text;
}

}  // namespace

std::string RecordLine(const links::ExchangeRecord& record)
{
    return "{\"sent\":\"" + HexPairs(record.sent) + "\",\"reply\":" +
           (record.Answered() ? "\"" + HexPairs(record.reply) + "\"" : std::string("null")) +
           ",\"firstByteMs\":" + Time(record.firstByteMs) + ",\"completeMs\":" + Time(record.completeMs) +
           "}";
}

bool ExchangeRecorder::Open(const std::string& path)
{
    out_.close();
    out_.clear();
    out_.open(path, std::ios::out | std::ios::trunc);
    path_ = path;
    error_.clear();
    return out_.is_open();
}

bool ExchangeRecorder::Write(const links::ExchangeRecord& record)
{
    if (!out_.is_open() || record.refused || record.notSent) return true;
    errno = 0;
    out_ << RecordLine(record) << '\n' << std::flush;
    if (out_) return true;
    const int why = errno;
    error_ = why != 0 ? std::strerror(why) : std::string("write error");
    out_.close();
    return false;
}

}  // namespace batch
