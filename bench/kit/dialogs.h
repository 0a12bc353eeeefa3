#pragma once

#include <string>

namespace kit {

// The boxes and file dialogs a page may show; in batch mode the script answers them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A warning box with OK and Cancel, true for OK.
    virtual bool Confirm(const std::string& text) = 0;
    virtual void Inform(const std::string& text) = 0;
    virtual void Warn(const std::string& text) = 0;
    // The standard conversion error box for a field that must hold a number.
    virtual void ConversionError(const std::string& text) = 0;
    // A file dialog; empty when cancelled.
    virtual std::string OpenFileName(const std::string& title, const std::string& filter) = 0;
    // An open dialog that starts in the given folder; empty when cancelled.
    virtual std::string OpenFileNameIn(const std::string& title, const std::string& filter,
                                       const std::string& folder) = 0;
    // A save dialog starting in folder with the proposed file name; empty when cancelled.
    virtual std::string SaveFileName(const std::string& title, const std::string& filter,
                                     const std::string& folder, const std::string& name) = 0;
    // Opens a folder in the desktop's file browser or a file in its editor. False when
    // nothing could open it (the page says so).
    virtual bool OpenWithDesktop(const std::string& path) = 0;
};

}  // namespace kit
