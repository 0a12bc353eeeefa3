/*
 * Decides where signbench keeps its files and makes that folder ready. HomeInputsFromProcess
 * gathers the candidates from the --home argument, the environment and the executable's folder.
 * ChooseHomeFolder picks one in a fixed order without touching the disk, so it can be tested with
 * made-up inputs. PrepareHomeFolder then creates the folder and, only for the config fallback,
 * writes the shipped setup.cfg when none is there.
 */
#include "bench/shell/home_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_access.h"
#include "platform/profile.h"
#include "platform/self_path.h"

namespace shell {

// The order is a non-empty --home, then SIGNBENCH_HOME, then the executable's folder if writable;
// only the last fallback asks for seeding.
HomeChoice ChooseHomeFolder(const HomeInputs& inputs)
{
    if (inputs.homeArgument && !inputs.homeArgument->empty()) {
        return {*inputs.homeArgument, false};
    }
    if (inputs.homeVariable && !inputs.homeVariable->empty()) {
        return {*inputs.homeVariable, false};
    }
    if (inputs.executableFolderWritable && !inputs.executableFolder.empty()) {
        return {inputs.executableFolder, false};
    }
    // With XDG_CONFIG_HOME unset or empty and HOME "/home/op", the home becomes
    // "/home/op/.config/signbench".
    const std::string config = inputs.xdgConfigHome && !inputs.xdgConfigHome->empty()
                                   ? *inputs.xdgConfigHome
                                   : inputs.userHome + "/.config";
    return {config + "/signbench", true};
}

HomeInputs HomeInputsFromProcess(const std::optional<std::string>& homeArgument)
{
    const auto env = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // An unset variable stays nullopt and a set but empty one becomes an empty string;
        // ChooseHomeFolder treats both as absent.
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    HomeInputs inputs;
    inputs.homeArgument = homeArgument;
    inputs.homeVariable = env("SIGNBENCH_HOME");
    inputs.executableFolder = platform::DirectoryOf(platform::SelfPath());
    inputs.executableFolderWritable =
        !inputs.executableFolder.empty() && platform::IsWritable(inputs.executableFolder);
    inputs.xdgConfigHome = env("XDG_CONFIG_HOME");
    inputs.userHome = env("HOME").value_or("");
    return inputs;
}

bool PrepareHomeFolder(const HomeChoice& choice, const std::string& shippedSettings, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(choice.folder, code);
    if (code) {
        error = "Cannot create the folder " + choice.folder + ": " + code.message();
        return false;
    }
    const std::string settings = choice.folder + "/setup.cfg";
    // A setup.cfg already present is kept, so edits to it survive later starts.
    if (choice.seed && !std::filesystem::exists(settings, code)) {
        if (!platform::WriteFileAtomically(settings, shippedSettings)) {
            error = "Cannot write " + settings;
            return false;
        }
    }
    return true;
}

}  // namespace shell
