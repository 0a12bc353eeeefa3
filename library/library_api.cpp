/*
 * Implements the Library exports on top of the files in the chosen folder. Open chooses the folder
 * and seeds it when needed, checks for the command and send-frame files, locks the folder and
 * stores the file bindings. Every export other than Open and Close then begins by returning
 * kNotOpen while no bindings are held. The setting exports load SendFrame settings afresh on each
 * call and write through WriteKeys, while Cmd2Frame, CmdSet and Send build, edit and transmit
 * frames. GetReturnValue reads the reply file that Send leaves behind.
 */
#include "library/library_api.h"

#include <climits>
#include <cstring>
#include <iostream>

#include "library/command_builder.h"
#include "library/files_folder.h"
#include "library/library_files.h"
#include "library/link_settings.h"
#include "library/param_value.h"
#include "library/profile_snapshot.h"
#include "library/result_codes.h"
#include "library/return_file.h"
#include "library/settings_file.h"
#include "platform/file_access.h"
#include "platform/profile.h"
#include "platform/self_path.h"
#include "protocol/frame_text.h"

namespace signlink {
namespace {

// A value outside 32 bits reads as 0, the same as an absent key, rather than being truncated.
std::int32_t ToInt32(long long value)
{
    if (value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<std::int32_t>(value);
}

// Values are refused if they would start a new line in the profile file and so form extra keys.
bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

Library::Library(std::string libraryPath)
    : libraryPath_(std::move(libraryPath)), capture_(ExchangeCapture::PathFromEnvironment(), std::cerr)
{
}

int Library::Open()
{
    // A second Open is refused, and the held bindings and lock are kept as they are.
    if (files_) return kAlreadyOpen;
    const FilesFolder where = ChooseFilesFolder(FolderInputsFromProcess(libraryPath_));
    // Only a config folder is seeded; a folder named by SIGNLINK_DIR or beside the library must
    // already hold the files.
    if (where.source == FolderSource::ConfigFolder) {
        std::string error;
        // Samples come from the library's own folder, not from the chosen folder.
        if (!SeedFilesFolder(where.folder, SamplesFolder(platform::DirectoryOf(libraryPath_)), error))
            return kFileWrite;
    }
    LibraryFiles files = LibraryFiles::In(where.folder);
    // This check runs after seeding, so a sample missing from the samples folder shows up here as
    // kFilesMissing.
    if (!platform::IsRegularFile(files.cmdSet) || !platform::IsRegularFile(files.sendFrame))
        return kFilesMissing;
    // The folder belongs to one open library at a time: another host's Send would
    // replace the frames and replies this one reads. Where the folder cannot be
    // locked at all (a file system without locks) it is used as before.
    if (folder_.TryLock(where.folder) == platform::FolderLock::Result::Busy) return kFileWrite;
    // This write also proves the folder is writable before Open succeeds. On failure the lock is
    // released so that a later Open can try again.
    if (!WriteKeys(files.sendFrame, {{kTechServer, kKeyEmail, std::string(kContactAddress)}})) {
        folder_.Unlock();
        return kFileWrite;
    }
    // files_ is set last, so any step that fails leaves the Library closed.
    files_ = std::move(files);
    return kOk;
}

int Library::Close()
{
    if (!files_) return kCloseNotOpen;
    files_.reset();
    folder_.Unlock();
    return kOk;
}

int Library::RetComPort(std::array<std::int32_t, 3>& comBaudWait) const
{
    if (!files_) return kNotOpen;
    const ProfileSnapshot settings = ProfileSnapshot::Load(files_->sendFrame);
    // An absent key reports 0, not the default that Send would apply.
    comBaudWait = {ToInt32(settings.Int(kArgv, kKeyCom).value_or(0)),
                   ToInt32(settings.Int(kComPort, kKeyBaudRate).value_or(0)),
                   ToInt32(settings.Int(kComPort, kKeyWaitTimeMs).value_or(0))};
    return kOk;
}

int Library::SetComPort(std::int32_t com, std::int32_t baudRate, std::int32_t waitTimeMs)
{
    if (!files_) return kNotOpen;
    const bool written =
        WriteKeys(files_->sendFrame, {{kArgv, kKeyCom, std::to_string(com)},
                                      {kComPort, kKeyBaudRate, std::to_string(baudRate)},
                                      {kComPort, kKeyWaitTimeMs, std::to_string(waitTimeMs)}});
    return written ? kOk : kFileWrite;
}

int Library::RetComSelect(std::int32_t& link) const
{
    if (!files_) return kNotOpen;
    // An absent CommuPort counts as serial, so link is 0 in that case.
    link = IsSerialLink(ProfileSnapshot::Load(files_->sendFrame).Text(kSetup, kKeyCommuPort)) ? 0 : 1;
    return kOk;
}

int Library::SetComSelect(std::int32_t link)
{
    if (!files_) return kNotOpen;
    // Any value other than 0 selects the network link, for example 2 or -1.
    const std::string_view name = link == 0 ? kSerialLinkName : kNetworkLinkName;
    return WriteKeys(files_->sendFrame, {{kSetup, kKeyCommuPort, std::string(name)}}) ? kOk : kFileWrite;
}

int Library::RetBroadcastIp(std::array<std::int32_t, 4>& parts) const
{
    if (!files_) return kNotOpen;
    parts = IpPartsFromText(ProfileSnapshot::Load(files_->sendFrame).Text(kArgv, kKeyBroadCastId));
    return kOk;
}

int Library::SetBroadcastIp(const std::array<std::int32_t, 4>& parts)
{
    if (!files_) return kNotOpen;
    // A part outside one byte would be cut to another address (999 to 231, a
    // multicast address the next Send would try): refused, nothing written.
    for (const std::int32_t part : parts)
        if (part < 0 || part > 255) return kParamValue;
    const bool written = WriteKeys(files_->sendFrame, {{kArgv, kKeyIpHead0, std::to_string(parts[0])},
                                                       {kArgv, kKeyIpHead1, std::to_string(parts[1])},
                                                       {kArgv, kKeyBroadCastId, DottedFromParts(parts)}});
    return written ? kOk : kFileWrite;
}

int Library::RetScreenId(std::int32_t& screenId) const
{
    if (!files_) return kNotOpen;
    screenId = ToInt32(ProfileSnapshot::Load(files_->sendFrame).Int(kArgv, kKeyScreenId).value_or(0));
    return kOk;
}

int Library::SetScreenId(std::int32_t screenId)
{
    if (!files_) return kNotOpen;
    // No range check is made here: any 32-bit id is written, including the all-signs id.
    return WriteKeys(files_->sendFrame, {{kArgv, kKeyScreenId, std::to_string(screenId)}}) ? kOk : kFileWrite;
}

int Library::Cmd2Frame(std::string_view command)
{
    if (!files_) return kNotOpen;
    // Only the command's own section of the command file is loaded for building.
    const BuiltFrames built =
        BuildCommandFrames(ProfileSnapshot::LoadSection(files_->cmdSet, command), command);
    if (!built.ok()) return kCmdNotBuilt;
    const auto old = platform::ReadWholeFile(files_->frameInput);
    // A missing file starts out empty, but a file that exists and cannot be read stops the call.
    if (!old && platform::IsRegularFile(files_->frameInput))
        return kFileWrite;  // never replace what could not be read
    const std::string text =
        ReplaceOutputSection(old.value_or(std::string()), FrameInputSection(built.frames));
    // The merged text replaces the whole file in one write.
    return platform::WriteFileAtomically(files_->frameInput, text) ? kOk : kFileWrite;
}

int Library::CmdSet(std::string_view command, std::int32_t number, std::string_view value, bool isAddress)
{
    if (!files_) return kNotOpen;
    if (HasLineBreak(value) || HasLineBreak(command)) return kBadArgument;
    // Parameter numbers run from 0 to 99 here.
    if (number < 0 || number > 99) return kParamValue;
    // The file is read once: its command's section gives the definition, and the
    // new value goes into that section of the same text.
    const std::string content = platform::ReadWholeFile(files_->cmdSet).value_or(std::string());
    const auto span = platform::FindSection(content, command);
    const ProfileSnapshot definitions(
        span ? std::string_view(content).substr(span->begin, span->end - span->begin) : std::string_view());
    const std::string prefix = SetParamPrefix(number);
    const auto current = definitions.Text(command, prefix + "_VALU");
    const auto type = definitions.Text(command, prefix + "_TYPE");
    // An absent or non-numeric BYTE falls to 1024, which the next check refuses, so only a BYTE
    // from 0 to 1023 passes.
    const long long bytes = definitions.Int(command, prefix + "_BYTE").value_or(1024);
    if (!current || !type || bytes >= 1024 || bytes < 0) return kParamIncomplete;

    // Writes into the content already read, so the file is read only once per call.
    auto write = [&](std::string_view key, std::string text) {
        const std::string name = prefix + std::string(key);
        return WriteKeyInText(files_->cmdSet, content, {command, name, std::move(text)}) ? kOk : kFileWrite;
    };
    // The value is stored quoted: abc becomes "abc".
    if (*type == "STR") return write("_VALU", "\"" + std::string(value) + "\"");
    // isAddress chooses the _INIT key over _VALU, and the value is stored as given.
    if (*type == "FILE") return write(isAddress ? "_INIT" : "_VALU", std::string(value));
    if (*type == "INT" || *type == "HEX") {
        if (!IsHexText(value)) return kParamValue;
        // The digits are laid out right-aligned in a field of BYTE bytes and written back as hex
        // text.
        return write("_VALU", protocol::HexText(RightAlignedBytes(value, static_cast<int>(bytes))));
    }
    // Any other TYPE leaves the file unchanged and still returns kOk.
    return kOk;
}

int Library::Send(std::int32_t startFrame, std::int32_t readTimeoutMs)
{
    if (!files_) return kNotOpen;
    // Zero is allowed for both the start frame and the timeout; only negative values are refused.
    if (startFrame < 0 || readTimeoutMs < 0) return kBadArgument;
    SendOptions options;
    options.startFrame = startFrame;
    options.readTimeoutMs = readTimeoutMs;
    // capture_ is a member, so the pointer stays valid for the whole run.
    options.capture = &capture_;
    return RunSend(*files_, options);
}

int Library::GetReturnValue(std::int32_t& frame, std::int32_t& length, std::uint8_t* bytes)
{
    if (!files_) return kNotOpen;
    // frame goes in as an argument to ReadReturnValue and comes back replaced by the frame count
    // that was read.
    const ReturnValue value = ReadReturnValue(files_->frameReturn, frame, kReplyBufferBytes);
    // bytes must hold kReplyBufferBytes, the limit passed above. The copy is skipped for an empty
    // reply, so bytes is not touched then.
    if (!value.reply.empty()) std::memcpy(bytes, value.reply.data(), value.reply.size());
    length = static_cast<std::int32_t>(value.reply.size());
    frame = value.frames;
    // Returns the framesSuccess value read from the file, not a kOk code.
    return value.framesSuccess;
}

}  // namespace signlink
