/*
 * Loads the sign library from a path and binds each of its exports by name onto the matching
 * function-pointer field of a LoadedLibrary. Bind does one symbol lookup and cast per export. Load
 * chains the binds with &&, so the first missing export stops the chain, its name is the one left
 * in error, and no later lookup runs.
 */
#include "library/signlink_loader.h"

namespace signlink {
namespace {

template <typename Function>
bool Bind(const platform::SharedLibrary& file, const char* name, Function& slot, std::string& error)
{
    // On failure slot is left untouched, so that field stays nullptr.
    void* symbol = file.Symbol(name);
    if (!symbol) {
        error = std::string("the library has no export ") + name;
        return false;
    }
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

}  // namespace

std::unique_ptr<LoadedLibrary> LoadedLibrary::Load(const std::string& path, std::string& error)
{
    // Key is private, so only Load can build the object, and the library it loads lives in file_,
    // which is unloaded on every early nullptr return below.
    auto library = std::make_unique<LoadedLibrary>(Key{});
    library->file_ = platform::SharedLibrary::Load(path, error);
    // Load has already filled error; the empty object is dropped.
    if (!library->file_) return nullptr;
    const platform::SharedLibrary& h = *library->file_;
    LoadedLibrary& l = *library;
    const bool bound = Bind(h, "OpenSF", l.OpenSF, error) && Bind(h, "CloseSF", l.CloseSF, error) &&
                       Bind(h, "SF_RetComPort", l.SF_RetComPort, error) &&
                       Bind(h, "SF_SetComPort", l.SF_SetComPort, error) &&
                       Bind(h, "SF_RetComSelect", l.SF_RetComSelect, error) &&
                       Bind(h, "SF_SetComSelect", l.SF_SetComSelect, error) &&
                       Bind(h, "SF_RetBroadcastIp", l.SF_RetBroadcastIp, error) &&
                       Bind(h, "SF_SetBroadcastIp", l.SF_SetBroadcastIp, error) &&
                       Bind(h, "SF_RetScreenId", l.SF_RetScreenId, error) &&
                       Bind(h, "SF_SetScreenId", l.SF_SetScreenId, error) &&
                       Bind(h, "Cmd2Frame", l.Cmd2Frame, error) && Bind(h, "CmdSet", l.CmdSet, error) &&
                       Bind(h, "Send", l.Send, error) &&
                       Bind(h, "SF_GetReturnValue", l.SF_GetReturnValue, error);
    // Dropping library here unloads the file, so fields bound so far never reach a caller.
    if (!bound) return nullptr;
    return library;
}

// An empty string when file_ is unset, which no object returned by Load has.
std::string LoadedLibrary::Path() const { return file_ ? file_->Path() : std::string(); }

LoadedLibrary::~LoadedLibrary() = default;

}  // namespace signlink
