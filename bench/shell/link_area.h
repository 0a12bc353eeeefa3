#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/kit/bench_host.h"
#include "bench/links/link_session.h"
#include "bench/links/port_scan.h"
#include "bench/links/send_path.h"

class QWidget;

namespace Ui {
class LinkArea;
}  // namespace Ui

namespace shell {

// The link area of the window: the link choice, the serial and network panels with
// their settings in setup.cfg, port finding, ping, the sign id and the common send
// button. It hands the link settings to the session when a control changes.
class LinkArea : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        kit::BenchHost& host;                           // EditHexData, LabelMsg, boxes, setup.cfg
        links::Monitor& monitor;                        // the port list and the ping report
        std::function<void(const std::string&)> error;  // the error box
        std::function<void()> send;                     // BtnSend1
        std::function<std::string()> hexData;           // EditHexData, as the operator's manual Send reads it
    };
    LinkArea(QWidget& panel, links::LinkSession& session, std::string settingsPath, Hooks hooks,
             QObject* parent = nullptr);
    ~LinkArea() override;

    std::string SignIdText() const;
    // EditHexData sent as typed on a given port number and baud rate (port finding
    // probes with it).
    int SendFrameTextOn(int port, int baudRate);
    // The port map lives in setup.cfg: a changed file is read again before the next exchange.
    void RefreshLinkIfSettingsChanged();
    // Where port finding looks for serial devices (tests point it at a fixture folder).
    void SetPortSource(links::PortSource source) { portSource_ = std::move(source); }

    // The ports the last scan found, in its order (at most 49); the port list's count,
    // numbers and names are views of this one list.
    const std::vector<links::ScannedPort>& Ports() const { return ports_; }
    int PortCount() const { return static_cast<int>(ports_.size()); }
    int PortNumbers(int index) const { return ports_.at(static_cast<std::size_t>(index)).number; }
    const std::string& PortNames(int index) const { return ports_.at(static_cast<std::size_t>(index)).name; }

public slots:
    void LoadLinkSettings();
    void SaveComPortSetting();
    void CBComPort1Change();
    void CBComBaud1Change();
    void RadioGroupCommuClick();
    void Label12Click();
    void BtnFindComPortClick();
    void BtnFindPortClick();
    void BtnAutoSendClick();
    void BtnIcmpPingClick();
    void Button5Click();

private:
    links::SendRequest LinkRequest(int port, int baudRate) const;
    void RefreshLink();
    void WriteSetting(std::string_view section, std::string_view key, long long value);
    void OfferPortItem(int index);

    std::unique_ptr<Ui::LinkArea> ui_;
    links::LinkSession& session_;
    std::string settingsPath_;
    Hooks hooks_;
    links::PortSource portSource_;
    std::vector<links::ScannedPort> ports_;
    std::filesystem::file_time_type settingsStamp_{};
};

}  // namespace shell
