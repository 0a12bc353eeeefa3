#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "library/exchange_capture.h"
#include "library/frame_input.h"
#include "library/frame_link.h"
#include "library/return_file.h"

namespace signlink {

// Where the four files of one library lie.
struct LibraryFiles {
    std::string cmdSet;
    std::string sendFrame;
    std::string frameInput;
    std::string frameReturn;

    static LibraryFiles In(const std::string& directory);
};

struct SendOptions {
    int startFrame = 0;
    int readTimeoutMs = 0;               // serial read time-out; 0 takes WaitTimeMs
    int networkLimitMs = 1000;           // each connect, send and whole reception
    ExchangeCapture* capture = nullptr;  // where the exchanges are captured, or none
};

// One run of Send: starts FrameReturn.dat afresh (no frame answered yet), reads the
// link from SendFrame.cfg and the frames from FrameInput.dat, sends each with up to
// three attempts and records the run in FrameReturn.dat. Returns 0 or a result code.
int RunSend(const LibraryFiles& files, const SendOptions& options);

// Why the serial port that SendFrame.cfg names does not open now, in the system's
// words ("No such file or directory"); nullopt when it opens or the link is no
// serial one. For a front end that reports a run that ended with kPortOpen.
std::optional<std::string> SerialPortTrouble(const std::string& sendFramePath);

// The frame loop of a run, recorded in `record` (begun with the input's count), over
// a link that `openLink` gives (nullptr: the run ends with openFailure).
using LinkOpener = std::function<std::unique_ptr<FrameLink>()>;
int RunFrameLoop(const FrameInput& input, ReturnFileWriter& record, const SendOptions& options,
                 std::uint16_t signId, const LinkOpener& openLink, int openFailure);

}  // namespace signlink
