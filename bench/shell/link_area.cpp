/*
 * Runs the window's link panel: it builds the form, wires its controls and turns their state into
 * a links::SendRequest that it hands to the session whenever a link control changes. The link
 * choice, the COM item and the baud rate are stored in setup.cfg under PORT and read back by
 * LoadLinkSettings. Port finding scans for serial devices, lets links::ProbePorts send EditHexData
 * on them, then selects and stores the port found. The file's write time is remembered so that a
 * changed setup.cfg is applied again before the next exchange.
 */
#include "bench/shell/link_area.h"

#include <QButtonGroup>
#include <QSignalBlocker>
#include <algorithm>

#include "bench/fields/integer_field.h"
#include "bench/kit/click_label.h"
#include "bench/kit/control_text.h"
#include "bench/kit/list_items.h"
#include "bench/links/ping_report.h"
#include "bench/links/port_probe.h"
#include "bench/shell/link_settings.h"
#include "bench/shell/tcp_address_keeper.h"
#include "bench/shell/tcp_target.h"
#include "platform/profile.h"
#include "platform/serial_port_map.h"
#include "ui_link_area.h"

namespace shell {

using kit::RadioIndex;

LinkArea::LinkArea(QWidget& panel, links::LinkSession& session, std::string settingsPath, Hooks hooks,
                   QObject* parent)
    : QObject(parent),
      ui_(std::make_unique<Ui::LinkArea>()),
      session_(session),
      settingsPath_(std::move(settingsPath)),
      hooks_(std::move(hooks))
{
    ui_->setupUi(&panel);
    // The items' ids in their button group are their positions, as RadioIndex counts.
    const auto links = kit::RadioItems(*ui_->RadioGroupCommu);
    for (std::size_t i = 0; i < links.size(); ++i)
        ui_->radioGroupCommuButtons->setId(links[i], static_cast<int>(i));
    // Item index i stands for COM<i+1>; RefreshLink adds one to the current index to get the port
    // number.
    ui_->CBComPort1->addItems(kit::NumberItems(1, 30, 1, "COM"));
    connect(ui_->radioGroupCommuButtons, &QButtonGroup::idClicked, this, [this] { RadioGroupCommuClick(); });
    connect(ui_->BtnFindPort, &QPushButton::clicked, this, &LinkArea::BtnFindPortClick);
    connect(ui_->BtnFindComPort, &QPushButton::clicked, this, &LinkArea::BtnFindComPortClick);
    connect(ui_->BtnAutoSend, &QPushButton::clicked, this, &LinkArea::BtnAutoSendClick);
    connect(ui_->CBComPort1, &QComboBox::activated, this, &LinkArea::CBComPort1Change);
    connect(ui_->CBComBaud1, &QComboBox::activated, this, &LinkArea::CBComBaud1Change);
    connect(ui_->Label12, &kit::ClickLabel::clicked, this, &LinkArea::Label12Click);
    connect(ui_->BtnIcmpPing, &QPushButton::clicked, this, &LinkArea::BtnIcmpPingClick);
    connect(ui_->Button5, &QPushButton::clicked, this, &LinkArea::Button5Click);
    connect(ui_->BtnSend1, &QPushButton::clicked, this, [this] { hooks_.send(); });
    // The keeper is parented on this object, so Qt deletes it with the area and no pointer to it
    // is kept.
    new TcpAddressKeeper(*ui_->EditTcpip, hooks_.host, this);
    // The session keeps the link settings: they are handed over when a control changes.
    connect(ui_->radioGroupCommuButtons, &QButtonGroup::idToggled, this, [this] { RefreshLink(); });
    connect(ui_->CBComPort1, &QComboBox::currentIndexChanged, this, [this] { RefreshLink(); });
    connect(ui_->CBComBaud1, &QComboBox::currentTextChanged, this, [this] { RefreshLink(); });
    connect(ui_->ComboBox9, &QComboBox::currentTextChanged, this, [this] { RefreshLink(); });
    connect(ui_->EditTcpip, &QLineEdit::textChanged, this, [this] { RefreshLink(); });
    // The form's initial state reaches the session at once, before any setting is loaded.
    RefreshLink();
}

LinkArea::~LinkArea() = default;

std::string LinkArea::SignIdText() const { return ui_->EditSignEdit->text().toStdString(); }

void LinkArea::LoadLinkSettings()
{
    const platform::Profile settings(settingsPath_);
    {
        // The blocker keeps currentIndexChanged from refreshing the link at each step; RefreshLink
        // runs once at the end instead.
        const QSignalBlocker blocker(ui_->CBComPort1);
        const long long com = settings.ReadInt(kPortSection, kComKey, 0);
        // A stored index past the list but below links::kHighestPortNumber grows the list to reach
        // it, e.g. COM=34 adds COM31 to COM35 so item 34 exists.
        if (com >= ui_->CBComPort1->count() && com < links::kHighestPortNumber) {
            OfferPortItem(static_cast<int>(com));
        }
        const bool listed = com >= 0 && com < ui_->CBComPort1->count();
        // An index still outside the list, negative or too high, leaves no item selected.
        ui_->CBComPort1->setCurrentIndex(listed ? static_cast<int>(com) : -1);
    }
    {
        // A rate the list does not offer keeps the form's default.
        const QSignalBlocker blocker(ui_->CBComBaud1);
        const long long baud = settings.ReadInt(kPortSection, kBaudKey, 0);
        const int item = ui_->CBComBaud1->findText(QString::number(baud), Qt::MatchExactly);
        if (baud > 0 && item >= 0) ui_->CBComBaud1->setCurrentIndex(item);
    }
    // A radio group clamps its index to its items; a different item runs the handler.
    const long long stored = settings.ReadInt(kPortSection, kCommuTypeKey, 0);
    // Stored values are forced into -1..1, e.g. 5 becomes 1 and -3 becomes -1.
    const int index = static_cast<int>(std::clamp<long long>(stored, -1, 1));
    if (index != RadioIndex(*ui_->RadioGroupCommu)) {
        kit::SetRadioIndex(*ui_->RadioGroupCommu, index);
        // The handler shows the matching panel and writes the index back to setup.cfg.
        RadioGroupCommuClick();
    }
    RefreshLink();
}

void LinkArea::WriteSetting(std::string_view section, std::string_view key, long long value)
{
    platform::Profile settings(settingsPath_);
    // Each write opens the profile afresh; a failure goes to the error hook with the file's path.
    if (!settings.WriteInt(section, key, value)) hooks_.error("Cannot write " + settings.Path());
}

void LinkArea::SaveComPortSetting() { WriteSetting(kPortSection, kComKey, ui_->CBComPort1->currentIndex()); }

// The list offers COM1 to COM30; a port found or stored above them extends it, so
// that item n-1 stays COM<n> for the send path and for [PORT] COM.
void LinkArea::OfferPortItem(int index)
{
    const QSignalBlocker blocker(ui_->CBComPort1);
    // The index is zero-based; with 30 items, index 31 adds COM31 and COM32, and an index already
    // listed adds nothing.
    for (int n = ui_->CBComPort1->count() + 1; n <= index + 1; ++n) {
        ui_->CBComPort1->addItem("COM" + QString::number(n));
    }
}

void LinkArea::BtnFindComPortClick()
{
    platform::Profile settings(settingsPath_);
    // ports_ is replaced even when the run reports an error, and the list is logged before the
    // error box appears.
    const links::PortScanRun run = links::RunPortScan(portSource_, settings);
    ports_ = run.scan.ports;
    links::LogPortScan(hooks_.monitor, ports_);
    if (!run.error.empty()) hooks_.error(run.error);
}

void LinkArea::BtnFindPortClick()
{
    // Find Port overwrites whatever the operator typed in EditHexData with the probe frame, then
    // runs the same path as Auto Send.
    hooks_.host.SetHexData(links::kNoneProbeText);
    BtnAutoSendClick();
}

void LinkArea::BtnAutoSendClick()
{
    BtnFindComPortClick();
    // A baud text that is not a number gives 0.
    const int baud = ui_->CBComBaud1->currentText().toInt();
    // The status shows at once: the session paints while each probe waits.
    hooks_.host.SetStatusText("Sending...");
    const std::vector<links::ScannedPort> ports = ports_;
    const links::ProbeResult result =
        links::ProbePorts(ports, [this, baud](int port) { return SendFrameTextOn(port, baud); });
    if (!result.found) {
        hooks_.host.Warn(links::ProbeFailureText(result));
        return;
    }
    const int number = result.found->number;
    hooks_.host.SetStatusText(links::ProbeSuccessText(number));
    // The result is a COM number, so its item is number-1, grown first if above the list, e.g.
    // COM33 selects item 32.
    OfferPortItem(number - 1);
    ui_->CBComPort1->setCurrentIndex(number - 1);
    // A selection made in code emits no activated signal, so CBComPort1Change would not save it;
    // it is saved here.
    SaveComPortSetting();
    RefreshLink();
}

void LinkArea::BtnIcmpPingClick()
{
    // A ":PORT" suffix names a virtual sign's TCP port; the echo goes to the address.
    const std::string host = ParseTcpTarget(ui_->EditTcpip->text().toStdString()).address;
    links::PingAndLog(session_, host, 5000);
}

// Only the text changes; textChanged then refreshes the link.
void LinkArea::Button5Click() { ui_->EditTcpip->setText("192.168.4.1"); }

void LinkArea::CBComPort1Change() { SaveComPortSetting(); }

void LinkArea::CBComBaud1Change()
{
    WriteSetting(kPortSection, kBaudKey, ui_->CBComBaud1->currentText().toInt());
}

void LinkArea::RadioGroupCommuClick()
{
    const int index = RadioIndex(*ui_->RadioGroupCommu);
    ui_->PanelRs232->setVisible(index == 0);
    ui_->PanelTcpip->setVisible(index != 0);
    WriteSetting(kPortSection, kCommuTypeKey, index);
}

void LinkArea::Label12Click()
{
    const QString text = ui_->EditSignEdit->text();
    // The label reads the id with blanks at both ends allowed; the message names it as typed.
    const fields::IntegerField field = fields::ParseIntegerField(text.trimmed().toStdString());
    if (!field.value) {
        hooks_.host.ConversionError(fields::NotIntegerMessage(text.toStdString()));
        return;
    }
    const int n = *field.value;
    // Ids below 9 step by one (3 becomes 4); the exact text "65278" wraps to 1; any other id, 9
    // and above or " 65278" with blanks, jumps to 65278.
    if (n < 9) {
        ui_->EditSignEdit->setText(QString::number(n + 1));
    } else if (text == "65278") {
        ui_->EditSignEdit->setText("1");
    } else {
        ui_->EditSignEdit->setText("65278");
    }
}

int LinkArea::SendFrameTextOn(int port, int baudRate)
{
    // The hex data is read at each call, so every probe sends the current EditHexData.
    return session_.SendFrameText(LinkRequest(port, baudRate), hooks_.hexData());
}

links::SendRequest LinkArea::LinkRequest(int port, int baudRate) const
{
    links::SendRequest request;
    // Item 0 is RS-232; any other index, including -1 with nothing chosen, gives TCP/IP.
    request.link = RadioIndex(*ui_->RadioGroupCommu) == 0 ? links::Link::Rs232 : links::Link::Tcpip;
    request.serial.port = port;
    // The serial device is looked up in setup.cfg's port map for each request.
    request.serial.device = platform::SerialDeviceForPort(platform::Profile(settingsPath_), port);
    request.serial.baudRate = baudRate;
    bool ok = false;
    const int timeout = ui_->ComboBox9->currentText().toInt(&ok);
    // Timeout text that is not a number falls back to 1000 ms.
    request.serial.timeoutMs = ok ? timeout : 1000;
    // The address is trimmed here, whereas BtnIcmpPingClick parses it as typed.
    const TcpTarget target = ParseTcpTarget(ui_->EditTcpip->text().trimmed().toStdString());
    request.tcp.address = target.address;
    request.tcp.port = target.port;
    return request;
}

void LinkArea::RefreshLink()
{
    std::error_code error;
    // The stamp is taken before SetLink; when the file cannot be read the error overload gives
    // file_time_type::min(), so a missing file does not refresh on every check.
    settingsStamp_ = std::filesystem::last_write_time(settingsPath_, error);
    session_.SetLink(
        LinkRequest(ui_->CBComPort1->currentIndex() + 1, ui_->CBComBaud1->currentText().toInt()));
}

void LinkArea::RefreshLinkIfSettingsChanged()
{
    std::error_code error;
    // Any difference in write time, earlier or later, refreshes; the contents are not compared.
    if (std::filesystem::last_write_time(settingsPath_, error) != settingsStamp_) RefreshLink();
}

}  // namespace shell
