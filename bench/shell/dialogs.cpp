/*
 * Implements the Dialogs interface with Qt's standard message boxes and file dialogs, each
 * parented on the window so it opens over it. WindowDialogs hands out the only implementation
 * here. It keeps references to the window and the pump, so both must outlive the returned object
 * and every progress dialog it creates.
 */
#include "bench/shell/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "bench/batch/dialog_filter.h"
#include "bench/shell/transfer_dialog.h"

namespace shell {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

class QtDialogs : public Dialogs {
public:
    QtDialogs(QWidget& window, WindowPump& pump) : window_(window), pump_(pump) {}

    void Show(Box kind, const std::string& text) override
    {
        if (kind == Box::Error) {
            QMessageBox::critical(&window_, "Error", Q(text));
        } else if (kind == Box::Warning) {
            QMessageBox::warning(&window_, "Warning", Q(text));
        } else {
            QMessageBox::information(&window_, "Information", Q(text));
        }
    }
    bool Confirm(const std::string& text) override
    {
        // Only the OK button counts as yes; closing the box with Escape or its title bar gives
        // Cancel, so false.
        return QMessageBox::warning(&window_, "Confirm", Q(text), QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    }
    std::string OpenFileName(const std::string& title, const std::string& filter,
                             const std::string& folder) override
    {
        // The filter text passes through batch::DialogFilter before Qt sees it; a cancelled dialog
        // returns an empty QString, which becomes the empty string the interface promises.
        return QFileDialog::getOpenFileName(&window_, Q(title), Q(folder), Q(batch::DialogFilter(filter)))
            .toStdString();
    }
    std::string SaveFileName(const std::string& title, const std::string& filter, const std::string& folder,
                             const std::string& name) override
    {
        // The folder and the proposed name are joined with a slash into the dialog's starting
        // path, e.g. folder "/home/op/bench" and name "monitor.txt" start the dialog at
        // "/home/op/bench/monitor.txt".
        return QFileDialog::getSaveFileName(&window_, Q(title), Q(folder + "/" + name),
                                            Q(batch::DialogFilter(filter)))
            .toStdString();
    }
    bool OpenWithDesktop(const std::string& path) override
    {
        // The result is whether Qt could hand the local file to the desktop's opener.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
    }
    std::unique_ptr<kit::TransferProgress> Progress(const std::string& title) override
    {
        // Each call makes a new TransferDialog over the window, sharing the pump; the caller's
        // unique_ptr decides how long it stays open.
        return std::make_unique<TransferDialog>(window_, title, pump_);
    }
    // Interactive dialogs print nothing for monitor lines.
    void MonitorLine(const std::string&) override {}

private:
    QWidget& window_;
    WindowPump& pump_;
};

}  // namespace

std::unique_ptr<Dialogs> WindowDialogs(QWidget& window, WindowPump& pump)
{
    return std::make_unique<QtDialogs>(window, pump);
}

}  // namespace shell
