/*
 * Runs one Send: RunSend reads SendFrame.cfg and FrameInput.dat, restarts FrameReturn.dat, then
 * picks the serial or network link and hands RunFrameLoop a LinkOpener for it. RunFrameLoop opens
 * the link, sends each frame from startFrame with up to kAttempts exchanges, judges replies with
 * AcceptReply and records progress through the ReturnFileWriter. A failed record write does not
 * stop the run but turns its result into kFileWrite. SerialPortTrouble reopens the configured port
 * only to report why it fails.
 */
#include "library/send_engine.h"

#include <climits>
#include <functional>
#include <memory>
#include <optional>

#include "library/frame_input.h"
#include "library/library_files.h"
#include "library/link_settings.h"
#include "library/network_link.h"
#include "library/profile_snapshot.h"
#include "library/reply_check.h"
#include "library/result_codes.h"
#include "library/return_file.h"
#include "library/serial_link.h"
#include "platform/profile.h"
#include "platform/serial_port_map.h"
#include "protocol/wire_frame.h"

namespace signlink {
namespace {

// Out-of-range values take the fallback rather than the nearest bound: a WaitTimeMs of 700000
// gives kDefaultWaitTimeMs.
int ClampedInt(long long value, long long low, long long high, int fallback)
{
    return value < low || value > high ? fallback : static_cast<int>(value);
}

std::unique_ptr<FrameLink> Captured(const SendOptions& options, std::unique_ptr<FrameLink> link,
                                    const std::string& linkName)
{
    return options.capture ? options.capture->Wrap(std::move(link), linkName) : std::move(link);
}

// The serial port of SendFrame.cfg (its COM number already checked).
struct SerialSetup {
    std::string device;
    long long baudRate = 0;
};

SerialSetup SerialSetupOf(const std::string& sendFramePath, const ProfileSnapshot& settings, long long com)
{
    return {
        platform::SerialDeviceForPort(platform::Profile(sendFramePath), ClampedInt(com, INT_MIN, INT_MAX, 0)),
        settings.Int(kComPort, kKeyBaudRate).value_or(kDefaultBaudRate)};
}

}  // namespace

// The same for both links: `openLink` opens the serial port here, or hands over the
// connection made before.
int RunFrameLoop(const FrameInput& input, ReturnFileWriter& record, const SendOptions& options,
                 std::uint16_t signId, const LinkOpener& openLink, int openFailure)
{
    const auto count = input.Count();
    if (!count) return kFrameInput;
    const std::unique_ptr<FrameLink> link = openLink();
    if (!link) return openFailure;

    int result = kOk;
    bool written = true;
    std::vector<std::uint8_t> raw;
    raw.reserve(kReplyBufferBytes);
    std::optional<std::vector<std::uint8_t>> content;
    // With startFrame at or past the count, nothing is sent: EndFlag becomes 1 and the run returns
    // kOk.
    if (options.startFrame < *count) {
        content = input.Frame(options.startFrame);
        if (!content) return kFrameInput;
        written = record.SetSending(options.startFrame + 1);
    }
    for (int k = options.startFrame; k < *count; ++k) {
        const std::vector<std::uint8_t> wire = protocol::WireFrame(signId, *content);
        std::optional<ReplyVerdict> accepted;
        // Each failed Exchange or refused reply counts as an attempt, and result keeps the last
        // one's code, so -6, -6, -7 records ErrorNo -7.
        for (int attempt = 1; attempt <= kAttempts && !accepted; ++attempt) {
            result = link->Exchange(wire, raw);
            if (result != kOk) continue;
            ReplyVerdict verdict = AcceptReply(raw);
            result = verdict.code;
            if (result == kOk) accepted = std::move(verdict);
        }
        if (!accepted) {
            // The write is called before && so that it runs even after an earlier write failed;
            // the same order holds below.
            written = record.SetErrorNo(result) && written;
            break;
        }
        // The next frame is read first, so that one write records this reply and
        // the frame about to be sent.
        const bool last = k + 1 >= *count;
        content = last ? std::nullopt : input.Frame(k + 1);
        // With three frames, after frame 1 FramesSuccess=2 and FramesSending=3; after the last
        // frame, frame 2, both are 3.
        written = record.StoreReply(k, accepted->stored, content ? k + 2 : k + 1) && written;
        // A frame that cannot be read ends the run with kFrameInput before EndFlag is set.
        if (!last && !content) return kFrameInput;
    }
    written = record.SetEndFlag(1) && written;
    // A failed record write replaces the run's own code, even kOk or a reply error.
    return written ? result : kFileWrite;
}

LibraryFiles LibraryFiles::In(const std::string& directory)
{
    auto at = [&](std::string_view name) { return directory + "/" + std::string(name); };
    return {at(kCmdSetFile), at(kSendFrameFile), at(kFrameInputFile), at(kFrameReturnFile)};
}

std::optional<std::string> SerialPortTrouble(const std::string& sendFramePath)
{
    const ProfileSnapshot settings = ProfileSnapshot::Load(sendFramePath);
    if (!IsSerialLink(settings.Text(kSetup, kKeyCommuPort))) return std::nullopt;
    const SerialSetup port = SerialSetupOf(sendFramePath, settings, settings.Int(kArgv, kKeyCom).value_or(0));
    // Opened with a zero time-out only as a test; the port closes again when opened goes out of
    // scope.
    const auto opened = SerialLink::Open(port.device, port.baudRate, 0);
    if (opened) return std::nullopt;
    return opened.error().what;
}

int RunSend(const LibraryFiles& files, const SendOptions& options)
{
    const ProfileSnapshot settings = ProfileSnapshot::Load(files.sendFrame);
    const long long screenId = settings.Int(kArgv, kKeyScreenId).value_or(0);
    const FrameInput input = FrameInput::Load(files.frameInput);

    // The run is on record from its start, whatever stops it: a reader never takes
    // the replies of an earlier run for this one's.
    auto record = ReturnFileWriter::Begin(files.frameReturn, input.Count().value_or(0));
    // Begin comes before the link checks, so even a run refused for its settings leaves
    // FrameReturn.dat with Frames as counted and no replies.
    if (!record) return kFileWrite;

    if (IsSerialLink(settings.Text(kSetup, kKeyCommuPort))) {
        const long long com = settings.Int(kArgv, kKeyCom).value_or(0);
        // Only the serial link checks ScreenID's range, which makes the uint16_t cast below exact.
        if (com == 0 || screenId < 0 || screenId > 65535) return kSerialSettings;
        const SerialSetup port = SerialSetupOf(files.sendFrame, settings, com);
        const int wait = ClampedInt(settings.Int(kComPort, kKeyWaitTimeMs).value_or(kDefaultWaitTimeMs), 0,
                                    600000, kDefaultWaitTimeMs);
        const int timeout = options.readTimeoutMs != 0 ? options.readTimeoutMs : wait;
        // The lambda captures locals by reference; RunFrameLoop calls it before RunSend returns,
        // while they still live.
        const LinkOpener openPort = [&]() -> std::unique_ptr<FrameLink> {
            auto link = SerialLink::Open(port.device, port.baudRate, timeout);
            if (!link) return nullptr;
            return Captured(
                options, std::make_unique<SerialLink>(std::move(*link)),
                "COM" + std::to_string(com) + " " + port.device + " " + std::to_string(port.baudRate));
        };
        return RunFrameLoop(input, *record, options, static_cast<std::uint16_t>(screenId), openPort,
                            kPortOpen);
    }

    const std::string address = SignAddress(
        screenId, settings.Text(kArgv, kKeyBroadCastId).value_or(std::string(kDefaultBroadcastId)),
        settings.Text(kArgv, kKeyIpHead).value_or(std::string(kDefaultIpHead)));
    const long long port = settings.Int(kArgv, kKeyPort).value_or(kDefaultTcpPort);
    auto opened = NetworkLink::Open(address, port, options.networkLimitMs);
    // A failed connect returns its code directly, so the run's record keeps EndFlag 0.
    if (const int* code = std::get_if<int>(&opened)) return *code;
    std::unique_ptr<FrameLink> connection =
        Captured(options, std::make_unique<NetworkLink>(std::move(std::get<NetworkLink>(opened))),
                 address + ":" + std::to_string(port));
    // Moves the connection out on its one call; a second call would give nullptr, which
    // RunFrameLoop reports as kNetConnect.
    const LinkOpener handOver = [&]() -> std::unique_ptr<FrameLink> { return std::move(connection); };
    return RunFrameLoop(input, *record, options, protocol::kAllSignsId, handOver, kNetConnect);
}

}  // namespace signlink
