/*
 * Command-line front end that loads libsignlink at run time and runs one command between OpenSF
 * and CloseSF. main reads the options with getopt_long, and ParseCommand checks the command words
 * before the library is loaded. LoadedLibrary::Load resolves the library path, and
 * ChooseFilesFolder applies the library's folder rule again so that messages can name CmdSet.cfg
 * and SendFrame.cfg. Run then calls the matching exports. When a call fails, the definitions and
 * settings files are reread here to say why. Exit status is 2 for a wrong command line and 1 when
 * the library or the run fails.
 */
#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/command_builder.h"
#include "library/files_folder.h"
#include "library/link_name.h"
#include "library/param_check.h"
#include "library/param_value.h"
#include "library/profile_snapshot.h"
#include "library/result_codes.h"
#include "library/send_engine.h"
#include "library/sign_status.h"
#include "library/signlink_loader.h"
#include "platform/atomic_file.h"
#include "platform/file_access.h"
#include "platform/gbk.h"
#include "platform/ipv4_text.h"
#include "platform/profile_text.h"
#include "platform/program_arguments.h"
#include "platform/self_path.h"
#include "platform/shared_library.h"

namespace {

// Matches the most bytes SF_GetReturnValue writes per reply, so each buffer handed to it must be
// at least this long.
constexpr int kReplyBytes = 20480;
constexpr const char* kTryHelp = "Try 'signlink-cli --help' for more information.\n";

// The help text states the exit-status rules that ReportFrames and ShowReply carry out, so a
// change to one should be matched in the other.
void Usage()
{
    std::fputs(
        "Usage: signlink-cli [--library PATH] COMMAND [ARGUMENT...]\n"
        "Drive LED message signs through libsignlink: set the link settings, fill in\n"
        "command definitions, build their frames, send them and read the replies.\n"
        "\n"
        "Options:\n"
        "  -l, --library PATH   use this copy of libsignlink.so\n"
        "  -h, --help           show this help and exit\n"
        "  -V, --version        show the version and exit\n"
        "\n"
        "Commands (each opens the library, runs, and closes it):\n"
        "  set-com COM BAUD WAITMS          write the serial settings\n"
        "  set-link rs232|tcp               choose the link\n"
        "  set-id N                         write the sign id (ScreenID)\n"
        "  set-ip A.B.C.D                   write the broadcast address\n"
        "  show                             print the library, its folder and the settings\n"
        "  cmdset NAME N VALUE [--address]  set parameter N of command NAME\n"
        "  frame NAME                       build the frames of command NAME\n"
        "  send [START [TIMEOUTMS]]         send the frames\n"
        "  reply N                          show the reply of frame N\n"
        "\n"
        "Environment:\n"
        "  SIGNLINK_LIBRARY   the library when --library is not given; else\n"
        "                     libsignlink.so beside this program, else the installed\n"
        "                     libsignlink.so.1\n"
        "  SIGNLINK_DIR       the folder of the library's files; else the library's\n"
        "                     own folder when writable, else $XDG_CONFIG_HOME/signlink\n"
        "                     (~/.config/signlink), seeded from the installed samples\n"
        "  SIGNLINK_CAPTURE   a pcapng file the library captures every frame of the\n"
        "                     run into, for Wireshark and tshark\n"
        "\n"
        "Texts (command names, values) are taken as UTF-8 and sent in the signs' GBK;\n"
        "a character GBK cannot hold is refused. A HEX value must give all the bytes of\n"
        "its parameter (BYTE): it is not padded.\n"
        "\n"
        "send prints the reply status of each frame answered in this run (\"frame 0:\n"
        "status 00\"; any other status also on standard error with what it means) and\n"
        "names the frame that got no reply (\"frame 0: no reply\").\n"
        "reply N fails for a frame the last run did not have or did not get a reply for.\n"
        "\n"
        "Exit status: 0 when the library answered 0 (and, for send, every frame got a\n"
        "reply with status 00), 1 when it answered another code, a frame got no reply\n"
        "or a status other than 00, reply found no reply, a value was refused before\n"
        "the library saw it, or the library could not be loaded, 2 for a wrong command\n"
        "line.\n",
        stdout);
}

// An empty SIGNLINK_LIBRARY counts as unset. Next comes the platform's library file name beside
// this executable, used only when that file exists.
std::string DefaultLibraryPath()
{
    if (const char* fromEnv = std::getenv("SIGNLINK_LIBRARY"); fromEnv && *fromEnv) return fromEnv;
    if (const std::string self = platform::SelfPath(); !self.empty()) {
        const std::string beside =
            platform::DirectoryOf(self) + "/" + platform::SharedLibraryFileName("signlink");
        if (platform::PathExists(beside)) return beside;
    }
    // Installed: the loader finds the library by its SONAME.
    return platform::InstalledLibraryName("signlink", SIGNLINK_VERSION_MAJOR);
}

// Decimal only, and the whole text must be used: "12x", "", " 5" and a number outside int32 are
// refused, while "-3" gives -3.
bool ParseInt(std::string_view text, int32_t& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    return error == std::errc() && end == text.data() + text.size();
}

// Four decimal numbers joined by dots, nothing else; a number over 255 is left for
// the library to refuse.
bool ParseIp(std::string_view text, SfIpRecord& ip)
{
    // DottedParts does the syntax check; each number it yields is copied in order into ip.part.
    const auto parts = platform::DottedParts(text);
    if (!parts) return false;
    for (std::size_t i = 0; i < parts->size(); ++i) ip.part[i] = (*parts)[i];
    return true;
}

// A command and its arguments, checked before the library is touched.
struct Command {
    std::string name;
    std::vector<std::string> args;
    int32_t a = 0, b = 0, c = 0;
    SfIpRecord ip{};
};

// The command, or nullopt with a message that names what is wrong.
std::optional<Command> ParseCommand(const std::vector<std::string>& words, std::string& error)
{
    // words is never empty here, because main checks that a command word follows the options.
    Command command{words[0], {words.begin() + 1, words.end()}};
    const std::string& name = command.name;
    const std::vector<std::string>& args = command.args;
    const std::size_t n = args.size();
    // Sets the message naming the argument that failed; the && chains stop at the first failure,
    // so the first error found is the one reported.
    const auto number = [&](std::size_t i, int32_t& value) {
        if (ParseInt(args[i], value)) return true;
        error = name + ": '" + args[i] + "' is not a whole number";
        return false;
    };
    // For set-id given two arguments, n is 2 and high is 1, so args[1] is named as the first extra
    // argument.
    const auto count = [&](std::size_t low, std::size_t high) {
        if (n >= low && n <= high) return true;
        error = name + ": " + (n < low ? "missing argument" : "extra argument '" + args[high] + "'");
        return false;
    };

    // Starts false so that an unknown command falls through as a failure.
    bool ok = false;
    if (name == "set-com") {
        ok = count(3, 3) && number(0, command.a) && number(1, command.b) && number(2, command.c);
    } else if (name == "set-link") {
        ok = count(1, 1);
        if (ok && args[0] != "rs232" && args[0] != "tcp") {
            error = "set-link: '" + args[0] + "' is neither rs232 nor tcp";
            ok = false;
        }
    } else if (name == "set-id") {
        ok = count(1, 1) && number(0, command.a);
    } else if (name == "set-ip") {
        ok = count(1, 1);
        if (ok && !ParseIp(args[0], command.ip)) {
            error = "set-ip: '" + args[0] + "' is not a dotted address A.B.C.D (four numbers 0 to 255)";
            ok = false;
        }
    } else if (name == "show") {
        ok = count(0, 0);
    } else if (name == "cmdset") {
        // Only the parameter number is parsed here. Its range is left to the library, which
        // answers 1012. The name and value are converted to GBK later, in Run.
        ok = count(3, 4) && number(1, command.a);
        if (ok && n == 4 && args[3] != "--address") {
            error = "cmdset: '" + args[3] + "' is not --address";
            ok = false;
        }
    } else if (name == "frame") {
        ok = count(1, 1);
    } else if (name == "send") {
        // The && short-circuits when n < 1 or n < 2, so an omitted START or TIMEOUTMS is not
        // parsed and stays 0.
        ok = count(0, 2) && (n < 1 || number(0, command.a)) && (n < 2 || number(1, command.b));
    } else if (name == "reply") {
        ok = count(1, 1) && number(0, command.a);
    } else {
        error = "unknown command '" + name + "'";
    }
    return ok ? std::optional<Command>(std::move(command)) : std::nullopt;
}

// Prints "NAME: CODE (meaning)" and tells whether the code is a success.
bool Report(const char* name, int32_t code)
{
    // Prints on standard output for failures too, so the code of every call shows in the normal
    // output.
    std::printf("%s: %d (%s)\n", name, code, signlink::ResultMeaning(code));
    return code == signlink::kOk;
}

void Fail(const std::string& message) { std::fprintf(stderr, "signlink-cli: %s\n", message.c_str()); }

// The library's folder and what the messages name.
struct Place {
    std::string folder;
    std::string cmdSet;
    std::string sendFrame;
};

// A command name as the library takes it (GBK) and as the user wrote it.
struct CommandName {
    std::string shown;
    std::string gbk;
};

// A command that CmdSet.cfg does not define is named as such; else what is wrong
// with its definition (parameter `number` for CmdSet, 0 for Cmd2Frame).
void ExplainDefinition(const Place& place, const CommandName& name, int32_t code, int32_t number)
{
    // If CmdSet.cfg cannot be read at all, the missing-command test is skipped and the explanation
    // falls back to the section snapshot.
    const auto content = platform::ReadWholeFile(place.cmdSet);
    if (content && !platform::FindSection(*content, name.gbk)) {
        Fail("no command " + name.shown + " in CmdSet.cfg (" + place.cmdSet + ")");
        return;
    }
    const signlink::ProfileSnapshot definition =
        signlink::ProfileSnapshot::LoadSection(place.cmdSet, name.gbk);
    // 1011 is explained by naming the incomplete parameter, and 1 by building the frames here to
    // get the builder's own error text. Any other code adds nothing beyond the reported number.
    if (code == signlink::kParamIncomplete) {
        const auto reason = signlink::IncompleteParamReason(definition, name.gbk, number);
        Fail(reason ? *reason + " (" + place.cmdSet + ")"
                    : "parameter " + std::to_string(number) + " of " + name.shown + " is incomplete");
    } else if (code == signlink::kCmdNotBuilt) {
        const signlink::BuiltFrames built = signlink::BuildCommandFrames(definition, name.gbk);
        Fail("command " + name.shown + " of " + place.cmdSet + " cannot be built" +
             (built.ok() ? std::string() : ": " + built.error));
    }
}

// True for the results after which FrameReturn.dat holds this run: every run that
// began, whatever stopped it.
bool RunIsOnRecord(int32_t sendCode)
{
    // Send starts FrameReturn.dat's [Output] section afresh before anything else. After every code
    // except these four, the stored replies therefore belong to this run and can be listed.
    return sendCode != signlink::kNotOpen && sendCode != signlink::kBadArgument &&
           sendCode != signlink::kFileWrite && sendCode != signlink::kInternal;
}

// What a failed run of Send means for the user, with a hint where one helps.
std::string SendFailure(const Place& place, const std::string& link, int32_t sendCode)
{
    std::string text = "Send to the sign at " + link + " failed: " + signlink::ResultMeaning(sendCode);
    // The library says only that the port did not open; the port, asked again, says why.
    if (sendCode == signlink::kPortOpen) {
        // Appends the serial port's own reason to the message, when it gives one, after the
        // library's failure text.
        if (const auto why = signlink::SerialPortTrouble(place.sendFrame)) text += ": " + *why;
    }
    // A failed connection gets a hint: the command that starts a listener at this link, and the
    // SendFrame.cfg keys that choose the address.
    if (sendCode == signlink::kNetConnect)
        text += " (start one with 'signsim --tcp " + link + "', or set the address and Port in " +
                place.sendFrame + ": BroadCastId for ScreenID 65278, else IPHead and ScreenID)";
    return text;
}

// Prints the reply status of each frame answered in this run from `start` on, and
// names the frame that got no good reply; false unless every frame was answered
// with status 00 (each fault also named on standard error). Nothing of an earlier
// run is shown.
bool ReportFrames(signlink::LoadedLibrary& lib, const Place& place, int32_t start, int32_t sendCode)
{
    // Computed before the record check, because every message below names the sign's link.
    const std::string link = signlink::LinkName(place.sendFrame);
    if (!RunIsOnRecord(sendCode)) {
        Fail("Send failed: " + std::string(signlink::ResultMeaning(sendCode)));
        return false;
    }
    // kReplyBytes keeps the buffer as large as the most SF_GetReturnValue may write.
    std::vector<uint8_t> bytes(kReplyBytes);
    int32_t frames = start;
    int32_t length = 0;
    // This first call is only for its return value, FramesSuccess. The loop then reads each
    // answered frame on its own. For example, with start 0, two frames answered and then no reply,
    // answered is 2, so frames 0 and 1 are printed.
    const int32_t answered = lib.SF_GetReturnValue(&frames, &length, bytes.data());
    bool ok = true;
    for (int32_t k = start; k < answered; ++k) {
        int32_t frame = k;
        length = 0;
        lib.SF_GetReturnValue(&frame, &length, bytes.data());
        if (length <= signlink::kReplyStatusAt) continue;  // shorter than any reply the library takes
        // The status sits at a fixed offset of the stored reply, after the id, length and command
        // letters.
        const uint8_t status = bytes[signlink::kReplyStatusAt];
        // Two hex digits and the terminating NUL.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", status);
        std::printf("frame %d: status %s\n", k, hex);
        if (status != 0) {
            Fail("frame " + std::to_string(k) + ": the sign at " + link + " answered status " + hex + ": " +
                 signlink::SignStatusMeaning(status));
            ok = false;
        }
    }
    // These codes mean the frame after the last answered one failed at the reply stage. Continuing
    // the example, start 0 and answered 2 give "frame 2: no reply". max covers a start beyond
    // answered.
    const bool replyFailed = sendCode == signlink::kNoReply || sendCode == signlink::kReplyCheck ||
                             sendCode == signlink::kReplyNotFramed || sendCode == signlink::kNetSend;
    if (replyFailed) {
        const int32_t k = std::max(start, answered);
        // No reply and a closed connection mean nothing came back; a check or framing fault means
        // bytes came back but were not a valid reply.
        const bool nothing = sendCode == signlink::kNoReply || sendCode == signlink::kNetSend;
        std::printf("frame %d: %s\n", k, nothing ? "no reply" : "no valid reply");
        Fail("frame " + std::to_string(k) + ": " + (nothing ? "no reply" : "no valid reply") +
             " from the sign at " + link + " (" + signlink::ResultMeaning(sendCode) + ")");
        return false;
    }
    // The remaining failures (settings, frame input, port, socket, connect) are explained by
    // SendFailure.
    if (sendCode != signlink::kOk) {
        Fail(SendFailure(place, link, sendCode));
        return false;
    }
    // Every frame was sent; false only when some answered status was not 00.
    return ok;
}

// The text of a command line argument as the sign takes it; nullopt after naming
// a character GBK cannot hold.
std::optional<std::string> SignText(const std::string& what, const std::string& utf8)
{
    // The converter's error names the character GBK cannot hold; it is passed on with the
    // argument's role in front.
    platform::TextConversion gbk = platform::Utf8ToGbk(utf8);
    if (gbk.ok()) return std::move(gbk.bytes);
    Fail(what + ": " + gbk.error);
    return std::nullopt;
}

// The reply of one frame of the last run; exit status 1 for a frame the run did
// not have or that got no reply.
int ShowReply(signlink::LoadedLibrary& lib, int32_t wanted)
{
    int32_t frame = wanted;
    int32_t length = 0;
    std::vector<uint8_t> bytes(kReplyBytes);
    // On the way in, frame is the wanted number; on the way out, it holds the number of frames in
    // the last run, which the range test below relies on.
    const int32_t success = lib.SF_GetReturnValue(&frame, &length, bytes.data());
    if (success == signlink::kNotOpen || success == signlink::kBadArgument) {
        Report("SF_GetReturnValue", success);
        return 1;
    }
    std::printf("SF_GetReturnValue: FramesSuccess=%d Frames=%d\n", success, frame);
    // A run of 3 frames allows 0 to 2. A negative number is refused here as well, whatever the
    // library answered.
    if (wanted < 0 || wanted >= frame) {
        Fail(
            "reply: the last run had no frame " + std::to_string(wanted) +
            (frame > 0 ? " (its frames are 0 to " + std::to_string(frame - 1) + ")" : " (it had no frames)"));
        return 1;
    }
    // The length and bytes are printed before the empty check, so a frame with no reply still
    // shows length=0.
    std::printf("length=%d\ndata=", length);
    for (int32_t i = 0; i < length; ++i) std::printf("%02X ", bytes[static_cast<std::size_t>(i)]);
    std::printf("\n");
    if (length == 0) {
        Fail("reply: frame " + std::to_string(wanted) + " got no reply in the last run");
        return 1;
    }
    return 0;
}

// Runs one command between OpenSF and CloseSF; returns the exit status.
int Run(signlink::LoadedLibrary& lib, const Command& command, const Place& place)
{
    // Each branch prints the export's code through Report; that code alone decides the exit
    // status, unless the branch refuses a value first.
    const std::string& name = command.name;
    const std::vector<std::string>& args = command.args;
    if (name == "set-com")
        return Report("SF_SetComPort", lib.SF_SetComPort(command.a, command.b, command.c)) ? 0 : 1;
    if (name == "set-link")
        return Report("SF_SetComSelect", lib.SF_SetComSelect(args[0] == "rs232" ? 0 : 1)) ? 0 : 1;
    if (name == "set-id") return Report("SF_SetScreenId", lib.SF_SetScreenId(command.a)) ? 0 : 1;
    if (name == "set-ip") {
        const int32_t code = lib.SF_SetBroadcastIp(&command.ip);
        if (Report("SF_SetBroadcastIp", code)) return 0;
        // ParseIp passes any number through, so a part over 255 reaches the library, which refuses
        // it without writing anything.
        if (code == signlink::kParamValue)
            Fail("set-ip: each number of '" + args[0] + "' must lie in 0 to 255; nothing was written");
        return 1;
    }
    if (name == "show") {
        // The zeroed records mean a read that fails still prints 0 for its fields.
        SfComPortRecord com{};
        SfComSelectRecord link{};
        SfIpRecord ip{};
        int32_t id = 0;
        // Every setting is read and reported, whichever fails.
        const bool comOk = Report("SF_RetComPort", lib.SF_RetComPort(&com));
        const bool linkOk = Report("SF_RetComSelect", lib.SF_RetComSelect(&link));
        const bool ipOk = Report("SF_RetBroadcastIp", lib.SF_RetBroadcastIp(&ip));
        const bool idOk = Report("SF_RetScreenId", lib.SF_RetScreenId(&id));
        const bool ok = comOk && linkOk && ipOk && idOk;
        std::printf("COM=%d\nBaudRate=%d\nWaitTimeMs=%d\n", com.com, com.baudRate, com.waitTimeMs);
        std::printf("link=%s\n", link.link == 0 ? "rs232" : "tcp");
        std::printf("BroadCastId=%d.%d.%d.%d\n", ip.part[0], ip.part[1], ip.part[2], ip.part[3]);
        std::printf("ScreenID=%d\n", id);
        return ok ? 0 : 1;
    }
    if (name == "cmdset") {
        // The library and CmdSet.cfg take command names in GBK, so the name is converted before
        // any lookup.
        const auto gbkName = SignText("cmdset: the command name", args[0]);
        if (!gbkName) return 1;
        // A snapshot of just this section lets the parameter's TYPE and BYTE be checked before
        // CmdSet is called.
        const signlink::ProfileSnapshot definition =
            signlink::ProfileSnapshot::LoadSection(place.cmdSet, *gbkName);
        // A FILE value names a file of this system: it keeps the system's encoding.
        const bool isPath =
            command.a >= 0 && command.a <= 99 &&
            definition.Text(*gbkName, signlink::SetParamPrefix(command.a) + "_TYPE") == "FILE";
        const auto value =
            isPath ? std::optional<std::string>(args[2]) : SignText("cmdset: the value", args[2]);
        if (!value) return 1;
        const CommandName commandName{args[0], *gbkName};
        // The library stores a HEX value without padding. A value that gives fewer bytes than the
        // parameter's BYTE is therefore refused here, naming the shortfall.
        const auto shortHex = signlink::ShortHexValue(definition, *gbkName, command.a, *value);
        if (shortHex) {
            Fail("cmdset: " + *shortHex);
            return 1;
        }
        const int32_t code =
            lib.CmdSet(gbkName->c_str(), command.a, value->c_str(), args.size() == 4 ? 1 : 0);
        if (Report("CmdSet", code)) return 0;
        // Only 1011 gets an explanation; other failures show just their code.
        if (code == signlink::kParamIncomplete) ExplainDefinition(place, commandName, code, command.a);
        return 1;
    }
    if (name == "frame") {
        const auto gbkName = SignText("frame: the command name", args[0]);
        if (!gbkName) return 1;
        const int32_t code = lib.Cmd2Frame(gbkName->c_str());
        if (Report("Cmd2Frame", code)) return 0;
        // Parameter 0 is passed only to fill the argument; for Cmd2Frame's codes,
        // ExplainDefinition names a missing section or the builder's error.
        ExplainDefinition(place, {args[0], *gbkName}, code, 0);
        return 1;
    }
    if (name == "send") {
        // a is START and b is TIMEOUTMS, each 0 when omitted. Report shows Send's code, but the
        // exit status comes from ReportFrames.
        const int32_t code = lib.Send(command.a, command.b);
        Report("Send", code);
        return ReportFrames(lib, place, command.a, code) ? 0 : 1;
    }
    // reply is the only command left once the others have returned.
    return ShowReply(lib, command.a);
}

}  // namespace

int main(int argc, char** argv)
{
    static const option kOptions[] = {{"library", required_argument, nullptr, 'l'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, 'V'},
                                      {nullptr, 0, nullptr, 0}};
    std::string path;
    int choice = 0;
    // '+': options end at the command, so "cmdset ... --address" stays the command's.
    while ((choice = getopt_long(argc, argv, "+l:hV", kOptions, nullptr)) != -1) {
        switch (choice) {
            case 'l':
                path = optarg;
                break;
            case 'h':
                Usage();
                return 0;
            case 'V':
                // SIGNTOOLS_VERSION comes from the build, SIGNLINK_VERSION from the header
                // compiled in, not from the library file loaded.
                std::printf("signlink-cli %s\nbuilt with signlink.h %s\n", SIGNTOOLS_VERSION,
                            SIGNLINK_VERSION);
                return 0;
            default:  // getopt_long has named the option
                std::fputs(kTryHelp, stderr);
                return 2;
        }
    }
    // Options were given but no command word follows them.
    if (optind >= argc) {
        std::fprintf(stderr, "signlink-cli: no command given\n%s", kTryHelp);
        return 2;
    }
    std::string error;
    // The words from optind on are the command and its arguments, indexed in step with argv.
    const std::vector<std::string> words = platform::ProgramArguments(argc, argv);
    const std::optional<Command> command = ParseCommand({words.begin() + optind, words.end()}, error);
    if (!command) {
        std::fprintf(stderr, "signlink-cli: %s\n%s", error.c_str(), kTryHelp);
        return 2;
    }
    // --library takes precedence; only without it do the environment and default locations apply.
    if (path.empty()) path = DefaultLibraryPath();
    auto lib = signlink::LoadedLibrary::Load(path, error);
    if (!lib) {
        std::fprintf(stderr, "signlink-cli: %s (name the library with --library PATH or SIGNLINK_LIBRARY)\n",
                     error.c_str());
        return 1;
    }
    // The same rule as the library's, so the folder shows even when OpenSF fails.
    const signlink::FilesFolder where =
        signlink::ChooseFilesFolder(signlink::FolderInputsFromProcess(lib->Path()));
    // source names which folder rule chose the folder, printed alongside it.
    if (command->name == "show")
        std::printf("library=%s\nfolder=%s (%s)\n", lib->Path().c_str(), where.folder.c_str(),
                    signlink::FolderSourceName(where.source));
    const signlink::LibraryFiles files = signlink::LibraryFiles::In(where.folder);
    const Place place{where.folder, files.cmdSet, files.sendFrame};
    // On failure the library stays closed, so CloseSF is not called on this path.
    const int32_t opened = lib->OpenSF();
    if (!Report("OpenSF", opened)) {
        const std::string folder = where.folder + " (" + signlink::FolderSourceName(where.source) + ")";
        // Each of the two required files that is not a regular file is named before the advice.
        if (opened == signlink::kFilesMissing) {
            for (const std::string& file : {place.cmdSet, place.sendFrame})
                if (!platform::IsRegularFile(file)) Fail(file + " is missing");
            // Root may write beside an installed library, so it looks there first.
            const std::string samples = signlink::SamplesFolder(platform::DirectoryOf(lib->Path()));
            // The samples folder is suggested only when a sample CmdSet.cfg actually lies there.
            Fail("the library looked for its files in " + folder +
                 ": set SIGNLINK_DIR to a folder that holds CmdSet.cfg and SendFrame.cfg" +
                 (platform::IsRegularFile(samples + "/CmdSet.cfg")
                      ? " (copies of the samples in " +
                            std::filesystem::path(samples).lexically_normal().string() + ", say)"
                      : std::string()));
        } else if (opened == signlink::kFileWrite) {
            // 1030 from OpenSF covers both an unwritable folder or file and a folder held by
            // another open library, so both are named.
            Fail("cannot use the library's folder " + folder +
                 ": a file there cannot be written, or another host has the folder open");
        } else {
            Fail("the library's folder is " + folder);
        }
        return 1;
    }
    const int status = Run(*lib, *command, place);
    // CloseSF releases the folder for other hosts. Its result is ignored, and the exit status is
    // Run's.
    lib->CloseSF();
    return status;
}
