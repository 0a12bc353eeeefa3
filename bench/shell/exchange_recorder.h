#pragma once

#include <fstream>
#include <string>

#include "bench/links/exchange_record.h"

namespace shell {

// One exchange as a line of a recording (no line end): a JSON object with the
// request as written ("sent"), the reply unescaped from its leading 7E ("reply", null
// when none came) and the reply times in milliseconds (null when not measured), e.g.
// {"sent":"7E 01 ...","reply":"7E 01 ...","firstByteMs":3.1,"completeMs":12.4}.
// signsim --replay answers from such a file.
std::string RecordLine(const links::ExchangeRecord& record);

// Writes every exchange it is given to a file, a line each, flushed at once so a
// recording survives a crash of the bench.
class ExchangeRecorder {
public:
    // Empties or creates the file; false when it cannot be written.
    bool Open(const std::string& path);
    void Close() { out_.close(); }
    bool IsOpen() const { return out_.is_open(); }
    const std::string& Path() const { return path_; }
    // An exchange refused because another ran sent nothing and is not written.
    void Write(const links::ExchangeRecord& record);

private:
    std::ofstream out_;
    std::string path_;
};

}  // namespace shell
