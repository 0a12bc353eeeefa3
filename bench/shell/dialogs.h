#pragma once

#include <memory>
#include <string>

#include "bench/kit/transfer_progress.h"

class QWidget;

namespace shell {

class WindowPump;

// Who answers the window's boxes, file dialogs and progress: the operator through Qt
// dialogs, or a batch script. The window asks without knowing which.
class Dialogs {
public:
    enum class Box { Error, Warning, Information };

    virtual ~Dialogs() = default;
    virtual void Show(Box kind, const std::string& text) = 0;
    // A warning box with OK and Cancel; true for OK.
    virtual bool Confirm(const std::string& text) = 0;
    // Empty when cancelled.
    virtual std::string OpenFileName(const std::string& title, const std::string& filter,
                                     const std::string& folder) = 0;
    virtual std::string SaveFileName(const std::string& title, const std::string& filter,
                                     const std::string& folder, const std::string& name) = 0;
    virtual bool OpenWithDesktop(const std::string& path) = 0;
    // The progress of a long transfer, closed when the object goes away.
    virtual std::unique_ptr<kit::TransferProgress> Progress(const std::string& title) = 0;
    // Each monitor line as it is written (a batch run prints it).
    virtual void MonitorLine(const std::string& line) = 0;
};

// Qt's message boxes, file dialogs and a modal progress dialog over the window.
std::unique_ptr<Dialogs> WindowDialogs(QWidget& window, WindowPump& pump);

}  // namespace shell
