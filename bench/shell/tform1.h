#pragma once

#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/kit/bench_host.h"
#include "bench/kit/bench_page.h"
#include "bench/links/link_session.h"
#include "bench/links/monitor.h"
#include "bench/links/reply_buffer.h"
#include "bench/links/send_path.h"
#include "bench/shell/dialogs.h"
#include "bench/shell/exchange_listeners.h"
#include "bench/shell/link_area.h"
#include "bench/shell/window_pump.h"

namespace Ui {
class TForm1;
class MonitorPanel;
}  // namespace Ui

namespace shell {

class MonitorKeeper;

// The bench's window: the page control with the command pages, the status line
// LabelMsg, the link area, the protocol view and the communication monitor. Pages
// reach it only as a BenchHost.
class TForm1 : public QWidget, public kit::BenchHost, public links::Monitor {
    Q_OBJECT
public:
    // homeFolder holds setup.cfg. The constructor runs FormCreate; FormShow runs when
    // the window is first shown.
    explicit TForm1(std::string homeFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // Boxes and file dialogs are answered by the given dialogs (a batch script's)
    // while they are set; null gives the operator's back. A window shown first without
    // them is fitted within its screen's free area; a scripted one keeps its designed
    // size.
    void SetScriptedDialogs(std::unique_ptr<shell::Dialogs> dialogs);
    // Told of every exchange the link session ends.
    ExchangeListeners& Exchanges() { return exchanges_; }
    // The standard error box for an error that escaped a handler.
    void ShowError(const std::string& text) { dialogs_->Show(shell::Dialogs::Box::Error, text); }

    // The link area: link settings, port finding and ping.
    LinkArea& Links() { return *linkArea_; }

    // The manual Send: empties LabelMsg, shows the typed frame and sends what
    // EditHexData holds over the chosen link.
    void BtnSend1Click();
    // Sends EditHexData as typed with the serial panel's port and baud; the reply count
    // (above 0) or 0 / -1 for no reply.
    int SendFrameText();
    std::string HexData() const;  // EditHexData

    // BenchHost
    std::string SignIdText() const override { return linkArea_->SignIdText(); }
    void SetHexData(const std::string& frameText) override;
    void ShowFrameLayout(int layout) override;
    int SendFrame(std::span<const std::uint8_t> frame) override;
    const links::ReplyBuffer& Reply() const override { return session_.Reply(); }
    int ExchangeBytes(std::span<const std::uint8_t> wire, bool log) override;
    void MonitorLog(const std::string& tag, const std::string& text, bool separator) override
    {
        links::MonitorLog(*this, tag, text, separator);
    }
    void ClearMonitor() override { SpeedButton1Click(); }
    void SetStatusText(const std::string& text) override;
    platform::Profile Settings() const override;
    std::string HomeFolder() const override { return home_; }
    bool Confirm(const std::string& text) override { return dialogs_->Confirm(text); }
    void Inform(const std::string& text) override { dialogs_->Show(shell::Dialogs::Box::Information, text); }
    void Warn(const std::string& text) override { dialogs_->Show(shell::Dialogs::Box::Warning, text); }
    void ConversionError(const std::string& text) override
    {
        dialogs_->Show(shell::Dialogs::Box::Error, text);
    }
    std::string OpenFileName(const std::string& title, const std::string& filter) override;
    std::string OpenFileNameIn(const std::string& title, const std::string& filter,
                               const std::string& folder) override
    {
        return dialogs_->OpenFileName(title, filter, folder);
    }
    std::string SaveFileName(const std::string& title, const std::string& filter, const std::string& folder,
                             const std::string& name) override
    {
        return dialogs_->SaveFileName(title, filter, folder, name);
    }
    bool OpenWithDesktop(const std::string& path) override { return dialogs_->OpenWithDesktop(path); }
    std::unique_ptr<kit::TransferProgress> BeginTransfer(const std::string& title) override
    {
        return session_.BeginJob(title);
    }

    // Runs the window's pending events through its one pump (a batch run between lines).
    void RunPendingEvents() { pump_.RunPending(); }
    // Runs the window's events through the same pump for the given time (a batch
    // run's sleep).
    void RunEventsFor(std::chrono::milliseconds time) { pump_.RunFor(time); }
    // Every exchange of the window goes through it.
    links::LinkSession& Session() { return session_; }

    // links::Monitor: appends to MemoOut.
    void AppendLine(const std::string& line) override;

public slots:
    void FormCreate();
    void FormShow();
    void CaptureEnglishCaptions();
    void ApplyLanguage();
    void LoadScriptLists();
    void Label27Click();
    void Label31Click();
    void HideClick();
    void SpeedButton1Click();
    void SpeedButton6Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddPages();
    void SwitchLanguage(const char* language);
    void FitToScreen();
    void SetUpMonitor();
    // Fills Memo1 with the given FrameText in the given layout.
    void ShowFrameText(const std::string& frameText, int layout);

    std::string home_;
    // The one event pump, and the session that runs every exchange and job with it.
    WindowPump pump_;
    links::LinkSession session_;
    // Boxes, file dialogs and progress: Qt's, or a batch script's answers.
    std::unique_ptr<shell::Dialogs> dialogs_;
    ExchangeListeners exchanges_;
    bool shown_ = false;
    bool scripted_ = false;
    std::vector<QString> savedCaptions_;  // SavedCaptions: English, one per switched entry

    // The window's frame (top bar, page control, protocol view), the link area and
    // the monitor, each from its form.
    std::unique_ptr<Ui::TForm1> ui_;
    LinkArea* linkArea_ = nullptr;
    std::unique_ptr<Ui::MonitorPanel> monitor_;
    // The pages in the order of their tabs, each answering the window's hooks.
    std::vector<kit::BenchPage*> pages_;
    QWidget* switchFileIdPage_ = nullptr;
    MonitorKeeper* monitorKeeper_ = nullptr;
};

}  // namespace shell
