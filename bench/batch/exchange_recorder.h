#pragma once

#include <fstream>
#include <string>

#include "bench/links/exchange_record.h"

namespace batch {

// One exchange as a line of a recording (no line end), as protocol/content writes it:
// {"sent":"7E 01 ...","reply":"7E 01 ...","firstByteMs":3.1,"completeMs":12.4}.
// signsim --replay answers from such a file.
std::string RecordLine(const links::ExchangeRecord& record);

// Writes every exchange it is given to a file, a line each, flushed at once so a
// recording survives a crash of the bench and a write error shows at once.
class ExchangeRecorder {
public:
    // Empties or creates the file; false when it cannot be written.
    bool Open(const std::string& path);
    void Close() { out_.close(); }
    bool IsOpen() const { return out_.is_open(); }
    const std::string& Path() const { return path_; }
    // An exchange that sent nothing (refused because another ran, or by the bench
    // itself) is not written. False when the line could not be written whole (a full
    // disk): Error() says why and the recorder is closed, so nothing more is lost
    // silently.
    bool Write(const links::ExchangeRecord& record);
    const std::string& Error() const { return error_; }

private:
    std::ofstream out_;
    std::string path_;
    std::string error_;
};

}  // namespace batch
