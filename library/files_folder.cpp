/*
 * Picks the folder that holds the library's files and, when that folder is a config folder, fills
 * it with sample files. ChooseFilesFolder decides from FolderInputs alone, and
 * FolderInputsFromProcess gathers those inputs from the environment and the library path, so the
 * choice itself reads no process state. SeedFilesFolder then creates the folder and copies in each
 * sample file that is still missing. FolderSourceName puts the chosen source into words for
 * messages.
 */
#include "library/files_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "library/library_files.h"
#include "platform/file_access.h"
#include "platform/profile.h"
#include "platform/self_path.h"

#ifndef SIGNLINK_SAMPLES_FROM_LIBDIR
// The samples path is relative to the library's folder, and a build may define it otherwise; for
// example, "/usr/lib" gives "/usr/lib/../share/signlink".
#define SIGNLINK_SAMPLES_FROM_LIBDIR "../share/signlink"
#endif

namespace signlink {

// Precedence runs in this order: a non-empty SIGNLINK_DIR, then the library's folder if it is
// writable, then an absolute XDG_CONFIG_HOME plus "/signlink", then HOME plus "/.config/signlink".
// Last comes the library's folder even when it is not writable.
FilesFolder ChooseFilesFolder(const FolderInputs& inputs)
{
    if (inputs.signlinkDir && !inputs.signlinkDir->empty())
        return {*inputs.signlinkDir, FolderSource::Variable};
    if (inputs.libraryFolderWritable) return {inputs.libraryFolder, FolderSource::BesideLibrary};
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (inputs.xdgConfigHome && inputs.xdgConfigHome->starts_with('/'))
        return {*inputs.xdgConfigHome + "/signlink", FolderSource::ConfigFolder};
    // With HOME empty or unset, only the unwritable library folder is left, and later writes there
    // may fail.
    if (!inputs.userHome.empty()) return {inputs.userHome + "/.config/signlink", FolderSource::ConfigFolder};
    return {inputs.libraryFolder, FolderSource::BesideLibrary};
}

FolderInputs FolderInputsFromProcess(const std::string& libraryPath)
{
    // An unset variable gives nullopt, but a set and empty one gives "", and ChooseFilesFolder
    // treats both alike for SIGNLINK_DIR.
    const auto env = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    FolderInputs inputs;
    inputs.signlinkDir = env("SIGNLINK_DIR");
    inputs.libraryFolder = platform::DirectoryOf(libraryPath);
    // Writability is probed once, here, and not again when the files are later written.
    inputs.libraryFolderWritable = platform::IsWritable(inputs.libraryFolder);
    inputs.xdgConfigHome = env("XDG_CONFIG_HOME");
    inputs.userHome = env("HOME").value_or("");
    return inputs;
}

const char* FolderSourceName(FolderSource source)
{
    switch (source) {
        case FolderSource::Variable:
            return "SIGNLINK_DIR";
        case FolderSource::BesideLibrary:
            return "beside the library";
        case FolderSource::ConfigFolder:
            return "config folder";
    }
    // Reached only for a value outside the three enumerators, such as an integer cast to
    // FolderSource.
    return "";
}

std::string SamplesFolder(const std::string& libraryFolder)
{
    return libraryFolder + "/" + SIGNLINK_SAMPLES_FROM_LIBDIR;
}

// Returns false with error set only when the folder cannot be created or a copy cannot be written.
// A sample that is absent or unreadable is skipped silently, leaving that file missing, and an
// existing file is never overwritten.
bool SeedFilesFolder(const std::string& folder, const std::string& samplesFolder, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = "cannot create " + folder + ": " + code.message();
        return false;
    }
    for (std::string_view name : {kCmdSetFile, kSendFrameFile}) {
        const std::string target = folder + "/" + std::string(name);
        // The error-code form of exists returns false when the check itself fails, so the copy is
        // then attempted.
        if (std::filesystem::exists(target, code)) continue;
        const auto sample = platform::ReadWholeFile(samplesFolder + "/" + std::string(name));
        if (!sample) continue;
        // Whole or not at all: another process may open the folder at the same time.
        if (!platform::WriteFileAtomically(target, *sample)) {
            error = "cannot write " + target;
            return false;
        }
    }
    return true;
}

}  // namespace signlink
