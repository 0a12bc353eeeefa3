#include "bench/shell/tform1.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QUrl>
#include <algorithm>

#include "bench/content/program_scripts.h"
#include "bench/content/send_text_page.h"
#include "bench/content/switch_file_id_page.h"
#include "bench/content/switch_program_page.h"
#include "bench/content/variable_page.h"
#include "bench/device/setup_page.h"
#include "bench/events/event_page.h"
#include "bench/fields/integer_field.h"
#include "bench/fonts/font_page.h"
#include "bench/images/make_xbmp_page.h"
#include "bench/images/send_image_page.h"
#include "bench/kit/click_label.h"
#include "bench/kit/control_text.h"
#include "bench/kit/list_items.h"
#include "bench/links/ping_report.h"
#include "bench/links/port_probe.h"
#include "bench/links/send_path.h"
#include "bench/shell/chinese_captions.h"
#include "bench/shell/dialog_filter.h"
#include "bench/shell/link_settings.h"
#include "bench/shell/monitor_keeper.h"
#include "bench/shell/monitor_splitter.h"
#include "bench/shell/tcp_address_keeper.h"
#include "bench/shell/tcp_target.h"
#include "bench/shell/transfer_dialog.h"
#include "platform/profile.h"
#include "platform/serial_port_map.h"
#include "protocol/frame_layout.h"
#include "ui_link_area.h"
#include "ui_monitor_panel.h"
#include "ui_tform1.h"

namespace shell {

using kit::ClickLabel;
using kit::CountedTransfer;
using kit::EscapeLineBreaks;
using kit::NumberItems;
using kit::RadioIndex;
using kit::SetRadioIndex;
using kit::ShowTab;
using kit::TransferProgress;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TForm1::TForm1(std::string homeFolder, QWidget* parent)
    : QWidget(parent),
      home_(std::move(homeFolder)),
      // Input waits until the exchange ends, so no handler starts while one waits.
      session_(*this,
               [](const std::function<bool()>& poll) {
                   while (!poll()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
               }),
      ui_(std::make_unique<Ui::TForm1>()),
      link_(std::make_unique<Ui::LinkArea>()),
      monitor_(std::make_unique<Ui::MonitorPanel>())
{
    session_.SetExchangeObserver([this](const links::ExchangeRecord& record) { exchanges_.Notify(record); });
    setWindowTitle(QStringLiteral("K77T05 Sign Protocol Bench " SIGNBENCH_VERSION));
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);
    ui_->setupUi(this);
    link_->setupUi(ui_->PanelLink);
    monitor_->setupUi(ui_->PanelMonitor);
    new MonitorSplitter(*ui_->formLayout, *ui_->PageControl1, *ui_->PanelBottom, Settings().Path(), this);
    connect(ui_->Label27, &ClickLabel::clicked, this, &TForm1::Label27Click);
    connect(ui_->Label31, &ClickLabel::clicked, this, &TForm1::Label31Click);
    AddPages();
    SetUpLinkArea();
    SetUpMonitor();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::AddPages()
{
    kit::BenchHost& host = *this;
    // Each page scrolls inside its own tab, so a page taller than the window keeps
    // the tab bar in view and the window stays at 1314 x 712.
    const auto addPage = [this](auto* page, const char* caption) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        ui_->PageControl1->addTab(scroll, caption);
        pages_.push_back(page);
    };
    auto* switchFileId = new SwitchFileIdPage(host);
    switchFileIdPage_ = switchFileId;
    addPage(switchFileId, "Switch File ID");
    addPage(new SendTextPage(host), "Send Text");
    auto* makeXbmp = new MakeXbmpPage(host);
    auto* sendImage = new SendImagePage(host);
    connect(makeXbmp, &MakeXbmpPage::ObmpSaved, sendImage, &SendImagePage::SetImageFile);
    addPage(makeXbmp, "Make XBmp");
    addPage(sendImage, "Send Image");
    addPage(new SwitchProgramPage(host), "Switch Program");
    addPage(new VariablePage(host), "Variable");
    addPage(new SetupPage(host), "Setup");
    addPage(new EventPage(host), "Event Cmd");
    addPage(new FontPage(host), "Font");
}

void TForm1::SetUpLinkArea()
{
    // The items' ids in their button group are their positions, as RadioIndex counts.
    const auto links = kit::RadioItems(*link_->RadioGroupCommu);
    for (std::size_t i = 0; i < links.size(); ++i) {
        link_->radioGroupCommuButtons->setId(links[i], static_cast<int>(i));
    }
    link_->CBComPort1->addItems(NumberItems(1, 30, 1, "COM"));
    connect(link_->radioGroupCommuButtons, &QButtonGroup::idClicked, this,
            [this] { RadioGroupCommuClick(); });
    connect(link_->BtnFindPort, &QPushButton::clicked, this, &TForm1::BtnFindPortClick);
    connect(link_->BtnFindComPort, &QPushButton::clicked, this, &TForm1::BtnFindComPortClick);
    connect(link_->BtnAutoSend, &QPushButton::clicked, this, &TForm1::BtnAutoSendClick);
    connect(link_->CBComPort1, &QComboBox::activated, this, &TForm1::CBComPort1Change);
    connect(link_->Label12, &ClickLabel::clicked, this, &TForm1::Label12Click);
    connect(link_->BtnIcmpPing, &QPushButton::clicked, this, &TForm1::BtnIcmpPingClick);
    connect(link_->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(link_->BtnSend1, &QPushButton::clicked, this, [this] { BtnSend1Click(); });
    new TcpAddressKeeper(*link_->EditTcpip, *this, this);
}

void TForm1::SetUpMonitor()
{
    monitor_->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    monitor_->SpeedButton6->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    monitor_->ComboBoxLong->addItems(NumberItems(0, 25));
    monitor_->ComboBoxLong->setCurrentIndex(5);
    QFont courier("Courier New");
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(12);
    monitor_->MemoOut->setFont(courier);
    monitorKeeper_ = new MonitorKeeper(
        *monitor_, {*this, exchanges_, [this](const std::string& text) { ShowError(text); }}, this);
    connect(monitor_->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(monitor_->SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(monitor_->Hide, &QPushButton::clicked, this, &TForm1::HideClick);
}

void TForm1::FormCreate() { CaptureEnglishCaptions(); }

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    LoadScriptLists();
    ApplyLanguage();
    for (kit::BenchPage* page : pages_) {
        page->FormShow();
    }
    LoadLinkSettings();
    ShowTab(*switchFileIdPage_);
}

void TForm1::CaptureEnglishCaptions() { savedCaptions_ = CaptureCaptions(*this); }

void TForm1::ApplyLanguage()
{
    const std::string language = Settings().ReadText(content::kProgramSection, content::kLanguageKey, "CN");
    const bool english = QString::fromStdString(language).toUpper() == "EN";
    if (english) {
        ApplyCaptions(*this, savedCaptions_);
    } else {
        ApplyCaptions(*this, ChineseCaptionTexts());
    }
}

void TForm1::LoadScriptLists()
{
    const platform::Profile settings = Settings();
    for (kit::BenchPage* page : pages_) {
        page->LoadScriptLists(settings);
    }
}

void TForm1::Label27Click()
{
    auto settings = Settings();
    if (!settings.Write(content::kProgramSection, content::kLanguageKey, "EN")) {
        ShowError("Cannot write " + settings.Path());
        return;
    }
    LoadScriptLists();
    ApplyLanguage();
}

void TForm1::Label31Click()
{
    auto settings = Settings();
    if (!settings.Write(content::kProgramSection, content::kLanguageKey, "CN")) {
        ShowError("Cannot write " + settings.Path());
        return;
    }
    LoadScriptLists();
    ApplyLanguage();
}

void TForm1::LoadLinkSettings()
{
    const auto settings = Settings();
    {
        const QSignalBlocker blocker(link_->CBComPort1);
        const long long com = settings.ReadInt(kPortSection, kComKey, 0);
        if (com >= link_->CBComPort1->count() && com < links::kHighestPortNumber) {
            OfferPortItem(static_cast<int>(com));
        }
        const bool listed = com >= 0 && com < link_->CBComPort1->count();
        link_->CBComPort1->setCurrentIndex(listed ? static_cast<int>(com) : -1);
    }
    // A radio group clamps its index to its items; a different item runs the handler.
    const long long stored = settings.ReadInt(kPortSection, kCommuTypeKey, 0);
    const int index = static_cast<int>(std::clamp<long long>(stored, -1, 1));
    if (index != RadioIndex(*link_->RadioGroupCommu)) {
        SetRadioIndex(*link_->RadioGroupCommu, index);
        RadioGroupCommuClick();
    }
}

void TForm1::WriteSetting(std::string_view section, std::string_view key, long long value)
{
    auto settings = Settings();
    if (!settings.WriteInt(section, key, value)) {
        ShowError("Cannot write " + settings.Path());
    }
}

void TForm1::SaveComPortSetting() { WriteSetting(kPortSection, kComKey, link_->CBComPort1->currentIndex()); }

// The list offers COM1 to COM30; a port found or stored above them extends it, so
// that item n-1 stays COM<n> for the send path and for [PORT] COM.
void TForm1::OfferPortItem(int index)
{
    const QSignalBlocker blocker(link_->CBComPort1);
    for (int n = link_->CBComPort1->count() + 1; n <= index + 1; ++n) {
        link_->CBComPort1->addItem("COM" + QString::number(n));
    }
}

void TForm1::BtnFindComPortClick()
{
    auto settings = Settings();
    const links::PortScanRun run = links::RunPortScan(portSource_, settings);
    PortCount = 0;
    for (const links::ScannedPort& port : run.scan.ports) {
        PortNames[static_cast<std::size_t>(PortCount)] = port.name;
        PortNumbers[static_cast<std::size_t>(PortCount)] = port.number;
        ++PortCount;
    }
    links::LogPortScan(*this, run.scan.ports);
    if (!run.error.empty()) {
        ShowError(run.error);
    }
}

void TForm1::BtnFindPortClick()
{
    SetHexData(links::kNoneProbeText);
    BtnAutoSendClick();
}

void TForm1::BtnAutoSendClick()
{
    BtnFindComPortClick();
    const int baud = link_->CBComBaud1->currentText().toInt();
    SetStatusText("Sending...");
    ui_->LabelMsg->repaint();
    std::vector<links::ScannedPort> ports;
    for (int i = 0; i < PortCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ports.push_back({PortNames[at], PortNumbers[at], {}});
    }
    const links::ProbeResult result =
        links::ProbePorts(ports, [this, baud](int port) { return SendFrameTextOn(port, baud); });
    if (!result.found) {
        Warn(links::ProbeFailureText(result));
        return;
    }
    const int number = result.found->number;
    SetStatusText(links::ProbeSuccessText(number));
    OfferPortItem(number - 1);
    link_->CBComPort1->setCurrentIndex(number - 1);
    SaveComPortSetting();
}

void TForm1::BtnIcmpPingClick()
{
    // A ":PORT" suffix names a virtual sign's TCP port; the echo goes to the address.
    const std::string host = ParseTcpTarget(link_->EditTcpip->text().toStdString()).address;
    links::PingAndLog(*this, host, 5000);
}

void TForm1::Button5Click() { link_->EditTcpip->setText("192.168.4.1"); }

void TForm1::CBComPort1Change() { SaveComPortSetting(); }

void TForm1::RadioGroupCommuClick()
{
    const int index = RadioIndex(*link_->RadioGroupCommu);
    link_->PanelRs232->setVisible(index == 0);
    link_->PanelTcpip->setVisible(index != 0);
    WriteSetting(kPortSection, kCommuTypeKey, index);
}

void TForm1::Label12Click()
{
    const QString text = link_->EditSignEdit->text();
    // The label reads the id with blanks at both ends allowed; the message names it as typed.
    const fields::IntegerField field = fields::ParseIntegerField(text.trimmed().toStdString());
    if (!field.value) {
        ConversionError(fields::NotIntegerMessage(text.toStdString()));
        return;
    }
    const int n = *field.value;
    if (n < 9) {
        link_->EditSignEdit->setText(QString::number(n + 1));
    } else if (text == "65278") {
        link_->EditSignEdit->setText("1");
    } else {
        link_->EditSignEdit->setText("65278");
    }
}

void TForm1::HideClick()
{
    const bool show = monitor_->MemoOut->isHidden();
    ui_->Memo1->setVisible(show);
    monitor_->MemoOut->setVisible(show);
}

void TForm1::SpeedButton1Click() { monitor_->MemoOut->clear(); }

void TForm1::SpeedButton6Click()
{
    const std::string path = Settings().Path();
    if (!OpenWithDesktop(path)) {
        Warn("Cannot open " + path);
    }
}

std::string TForm1::SignIdText() const { return link_->EditSignEdit->text().toStdString(); }

void TForm1::SetHexData(const std::string& frameText) { ui_->EditHexData->setText(Q(frameText)); }

std::string TForm1::HexData() const { return ui_->EditHexData->text().toStdString(); }

void TForm1::ShowFrameLayout(int layout)
{
    const int width = std::max(0, monitor_->ComboBoxLong->currentIndex());
    const bool comment = monitor_->CheckBoxComment->isChecked();
    ui_->Memo1->setPlainText(Q(protocol::ShowFrameLayout(HexData(), layout, comment, width)));
}

void TForm1::BtnSend1Click()
{
    const int port = link_->CBComPort1->currentIndex() + 1;
    const int baud = link_->CBComBaud1->currentText().toInt();
    SetStatusText("");
    SendFrameTextOn(port, baud);
}

int TForm1::SendFrameText()
{
    return SendFrameTextOn(link_->CBComPort1->currentIndex() + 1, link_->CBComBaud1->currentText().toInt());
}

int TForm1::SendFrameTextOn(int port, int baudRate)
{
    links::SendRequest request = LinkRequest(port, baudRate);
    request.frameText = HexData();
    return session_.SendFrameText(request);
}

int TForm1::ExchangeBytes(std::span<const std::uint8_t> wire, bool log)
{
    const links::SendRequest request =
        LinkRequest(link_->CBComPort1->currentIndex() + 1, link_->CBComBaud1->currentText().toInt());
    return session_.ExchangeBytes(request, wire, log);
}

links::SendRequest TForm1::LinkRequest(int port, int baudRate) const
{
    links::SendRequest request;
    request.link = RadioIndex(*link_->RadioGroupCommu) == 0 ? links::Link::Rs232 : links::Link::Tcpip;
    request.serial.port = port;
    request.serial.device = platform::SerialDeviceForPort(Settings(), port);
    request.serial.baudRate = baudRate;
    bool ok = false;
    const int timeout = link_->ComboBox9->currentText().toInt(&ok);
    request.serial.timeoutMs = ok ? timeout : 1000;
    const TcpTarget target = ParseTcpTarget(link_->EditTcpip->text().trimmed().toStdString());
    request.tcp.address = target.address;
    request.tcp.port = target.port;
    return request;
}

void TForm1::MonitorLog(const std::string& tag, const std::string& text, bool separator)
{
    links::MonitorLog(*this, tag, text, separator);
}

void TForm1::AppendLine(const std::string& line)
{
    monitor_->MemoOut->appendPlainText(monitorKeeper_->Shown(line));
    if (batch_) {
        batch_->print(line);
    }
}

void TForm1::SetStatusText(const std::string& text) { ui_->LabelMsg->setText(Q(text)); }

platform::Profile TForm1::Settings() const { return platform::Profile(home_ + "/setup.cfg"); }

void TForm1::ShowBox(const std::string& kind, const std::string& text)
{
    if (batch_) {
        batch_->print("[BOX] " + EscapeLineBreaks(text));
        return;
    }
    if (kind == "error") {
        QMessageBox::critical(this, "Error", Q(text));
    } else if (kind == "warning") {
        QMessageBox::warning(this, "Warning", Q(text));
    } else {
        QMessageBox::information(this, "Information", Q(text));
    }
}

bool TForm1::Confirm(const std::string& text)
{
    if (batch_) {
        batch_->print("[BOX] " + EscapeLineBreaks(text));
        if (batch_->confirmAnswers.empty()) {
            return true;
        }
        const bool answer = batch_->confirmAnswers.front();
        batch_->confirmAnswers.pop_front();
        return answer;
    }
    return QMessageBox::warning(this, "Confirm", Q(text), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void TForm1::Inform(const std::string& text) { ShowBox("information", text); }

void TForm1::Warn(const std::string& text) { ShowBox("warning", text); }

void TForm1::ConversionError(const std::string& text) { ShowBox("error", text); }

void TForm1::ShowError(const std::string& text) { ShowBox("error", text); }

std::string TForm1::NextFileAnswer()
{
    if (batch_->fileAnswers.empty()) {
        return {};
    }
    std::string path = batch_->fileAnswers.front();
    batch_->fileAnswers.pop_front();
    return path;
}

std::string TForm1::OpenFileName(const std::string& title, const std::string& filter)
{
    return OpenFileNameIn(title, filter, home_);
}

std::string TForm1::OpenFileNameIn(const std::string& title, const std::string& filter,
                                   const std::string& folder)
{
    if (batch_) {
        return NextFileAnswer();
    }
    return QFileDialog::getOpenFileName(this, Q(title), Q(folder), Q(DialogFilter(filter))).toStdString();
}

std::string TForm1::SaveFileName(const std::string& title, const std::string& filter,
                                 const std::string& folder, const std::string& name)
{
    if (batch_) {
        return NextFileAnswer();
    }
    return QFileDialog::getSaveFileName(this, Q(title), Q(folder + "/" + name), Q(DialogFilter(filter)))
        .toStdString();
}

bool TForm1::OpenWithDesktop(const std::string& path)
{
    if (batch_) {
        batch_->print("[OPEN] " + path);
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

void TForm1::ProcessEvents() { QCoreApplication::processEvents(); }

std::unique_ptr<TransferProgress> TForm1::BeginTransfer(const std::string& title)
{
    if (batch_) {
        std::optional<long long> cancelAfter;
        if (!batch_->cancelAfterPages.empty()) {
            cancelAfter = batch_->cancelAfterPages.front();
            batch_->cancelAfterPages.pop_front();
        }
        return std::make_unique<CountedTransfer>(cancelAfter);
    }
    return std::make_unique<TransferDialog>(*this, title);
}

}  // namespace shell
