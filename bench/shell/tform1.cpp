/*
 * Builds the bench's main window and wires its parts together. The link session passes each
 * finished exchange to the listeners, the link area and the monitor panel come from their own
 * forms, a splitter lets the monitor grow, and the command pages sit in scrolling tabs.
 * Construction sets up the forms, the pages and the monitor, then runs FormCreate, which saves the
 * English captions. The first show runs FormShow and, unless a script answers the dialogs, fits
 * the window to its screen. Every send first lets the link area apply changed link settings, and
 * every box or file dialog goes through the current Dialogs object.
 */
#include "bench/shell/tform1.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "bench/content/program_scripts.h"
#include "bench/content/send_text_page.h"
#include "bench/content/switch_file_id_page.h"
#include "bench/content/switch_program_page.h"
#include "bench/content/variable_page.h"
#include "bench/device/setup_page.h"
#include "bench/events/event_page.h"
#include "bench/fonts/font_page.h"
#include "bench/images/make_xbmp_page.h"
#include "bench/images/send_image_page.h"
#include "bench/kit/click_label.h"
#include "bench/kit/control_text.h"
#include "bench/kit/list_items.h"
#include "bench/shell/chinese_captions.h"
#include "bench/shell/dialogs.h"
#include "bench/shell/link_area.h"
#include "bench/shell/monitor_keeper.h"
#include "bench/shell/monitor_splitter.h"
#include "bench/shell/window_placement.h"
#include "platform/profile.h"
#include "protocol/content/vocabulary_schema.h"
#include "protocol/frame_layout.h"
#include "protocol/frame_text.h"
#include "protocol/typed_frame.h"
#include "ui_monitor_panel.h"
#include "ui_tform1.h"

namespace shell {

using kit::ClickLabel;
using kit::NumberItems;
using kit::ShowTab;

namespace {

// Short form for the many std::string to QString conversions; the text is read as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Members are built in declaration order, so pump_ exists before the session and dialogs that take
// it.
TForm1::TForm1(std::string homeFolder, QWidget* parent)
    : QWidget(parent),
      home_(std::move(homeFolder)),
      session_(*this, &pump_),
      dialogs_(WindowDialogs(*this, pump_)),
      ui_(std::make_unique<Ui::TForm1>()),
      monitor_(std::make_unique<Ui::MonitorPanel>())
{
    // Set before any page or keeper exists, so every exchange the session ends reaches the
    // listeners added later.
    session_.SetExchangeObserver([this](const links::ExchangeRecord& record) { exchanges_.Notify(record); });
    setWindowTitle(QStringLiteral("K77T05 Sign Protocol Bench " SIGNBENCH_VERSION));
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);
    // Must come before anything below that reaches ui_'s widgets.
    ui_->setupUi(this);
    // The link area reaches back into the window through these callbacks: the error box, the
    // manual Send and EditHexData's text.
    linkArea_ = new LinkArea(*ui_->PanelLink, session_, home_ + "/setup.cfg",
                             {*this, *this, [this](const std::string& text) { ShowError(text); },
                              [this] { BtnSend1Click(); }, [this] { return HexData(); }},
                             this);
    // The monitor form is built inside the main form's PanelMonitor, so it needs ui_ set up first.
    monitor_->setupUi(ui_->PanelMonitor);
    // Parented to the window, so it lives as long as the form; no pointer to it is kept.
    new MonitorSplitter(*ui_->formLayout, *ui_->PageControl1, *ui_->PanelBottom, Settings().Path(), this);
    connect(ui_->Label27, &ClickLabel::clicked, this, &TForm1::Label27Click);
    connect(ui_->Label31, &ClickLabel::clicked, this, &TForm1::Label31Click);
    // The lambda asks whichever Dialogs object is current when a job starts, so a script's dialogs
    // can answer for progress too.
    session_.SetProgressSource([this](const std::string& title) { return dialogs_->Progress(title); });
    AddPages();
    SetUpMonitor();
    // Last, so the captured English captions include those of the pages and the monitor.
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::AddPages()
{
    kit::BenchHost& host = *this;
    // Each page scrolls inside its own tab, so a page taller than the window keeps
    // the tab bar in view and the window stays at 1314 x 712 (or what the screen has
    // room for).
    const auto addPage = [this](auto* page, const char* caption) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        // The tab holds the scroll area, while pages_ keeps the page itself for the FormShow and
        // LoadScriptLists hooks.
        ui_->PageControl1->addTab(scroll, caption);
        pages_.push_back(page);
    };
    auto* switchFileId = new SwitchFileIdPage(host);
    // Kept so FormShow can bring this tab to the front.
    switchFileIdPage_ = switchFileId;
    addPage(switchFileId, "Switch File ID");
    addPage(new SendTextPage(host), "Send Text");
    auto* makeXbmp = new MakeXbmpPage(host);
    auto* sendImage = new SendImagePage(host);
    // A bitmap saved on the Make XBmp page becomes the file of the Send Image page.
    connect(makeXbmp, &MakeXbmpPage::ObmpSaved, sendImage, &SendImagePage::SetImageFile);
    addPage(makeXbmp, "Make XBmp");
    addPage(sendImage, "Send Image");
    addPage(new SwitchProgramPage(host), "Switch Program");
    addPage(new VariablePage(host), "Variable");
    addPage(new SetupPage(host), "Setup");
    addPage(new EventPage(host), "Event Cmd");
    addPage(new FontPage(host), "Font");
}

void TForm1::SetUpMonitor()
{
    monitor_->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    monitor_->SpeedButton6->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    monitor_->ComboBoxLong->addItems(NumberItems(0, 25));
    // The chosen index is the width ShowFrameText passes on; it starts at index 5.
    monitor_->ComboBoxLong->setCurrentIndex(5);
    QFont courier("Courier New");
    // The monospace hint keeps hex columns lined up when Courier New is not installed.
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(12);
    monitor_->MemoOut->setFont(courier);
    // AppendLine formats every monitor line through the keeper, so it must exist before anything
    // writes to the monitor.
    monitorKeeper_ = new MonitorKeeper(
        *monitor_, {*this, exchanges_, session_, [this](const std::string& text) { ShowError(text); }}, this);
    connect(monitor_->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(monitor_->SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(monitor_->Hide, &QPushButton::clicked, this, &TForm1::HideClick);
}

void TForm1::FormCreate() { CaptureEnglishCaptions(); }

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show runs FormShow; a window shown again after hiding keeps its state.
    if (!shown_) {
        shown_ = true;
        FormShow();
        // After FormShow: the captions it sets decide how narrow the layout can go.
        if (!scripted_) FitToScreen();
    }
}

void TForm1::FitToScreen()
{
    // Without a screen the designed geometry stays as it is.
    const QScreen* shown = screen();
    if (!shown) return;
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Before the window is first mapped a window manager has not said what its frame
    // takes: keep room for a title bar and thin borders.
    if (frame.isNull() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        const int border = 4;
        frame = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
    }
    // The layout's own minimum, as it holds once the window is laid out.
    if (layout()) layout()->activate();
    // WindowPlacement takes the frame off the screen's free area; e.g. a 1314-wide design on an
    // area 1280 wide with 4-pixel borders becomes 1272 wide, unless the minimum is larger.
    setGeometry(WindowPlacement(size(), minimumSize(), shown->availableGeometry(), frame));
}

void TForm1::FormShow()
{
    // Same order as SwitchLanguage: the lists, then the captions.
    LoadScriptLists();
    ApplyLanguage();
    for (kit::BenchPage* page : pages_) {
        page->FormShow();
    }
    linkArea_->LoadLinkSettings();
    ShowTab(*switchFileIdPage_);
}

void TForm1::CaptureEnglishCaptions() { savedCaptions_ = CaptureCaptions(*this); }

void TForm1::ApplyLanguage()
{
    const std::string language = Settings().ReadText(content::kProgramSection, content::kLanguageKey,
                                                     protocol::content::kDefaultLanguage);
    // Only EN, in any letter case, gives English; any other stored value gives the Chinese
    // captions.
    const bool english = QString::fromStdString(language).toUpper() == "EN";
    if (english) {
        // The captions captured at FormCreate bring back the texts the forms were designed with.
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

void TForm1::Label27Click() { SwitchLanguage("EN"); }

void TForm1::Label31Click() { SwitchLanguage("CN"); }

void TForm1::SwitchLanguage(const char* language)
{
    auto settings = Settings();
    // ApplyLanguage reads the choice back from setup.cfg, so nothing on screen changes when it
    // cannot be stored.
    if (!settings.Write(content::kProgramSection, content::kLanguageKey, language)) {
        ShowError("Cannot write " + settings.Path());
        return;
    }
    LoadScriptLists();
    ApplyLanguage();
}

void TForm1::HideClick()
{
    // Both views take the opposite of the monitor's state, so one click hides both and the next
    // shows both.
    const bool show = monitor_->MemoOut->isHidden();
    ui_->Memo1->setVisible(show);
    monitor_->MemoOut->setVisible(show);
}

void TForm1::SpeedButton1Click() { monitor_->MemoOut->clear(); }

void TForm1::SpeedButton6Click()
{
    // Opens setup.cfg itself with the desktop's handler; a failure gets a warning box.
    const std::string path = Settings().Path();
    if (!OpenWithDesktop(path)) {
        Warn("Cannot open " + path);
    }
}

void TForm1::SetHexData(const std::string& frameText) { ui_->EditHexData->setText(Q(frameText)); }

std::string TForm1::HexData() const { return ui_->EditHexData->text().toStdString(); }

void TForm1::ShowFrameLayout(int layout) { ShowFrameText(HexData(), layout); }

void TForm1::ShowFrameText(const std::string& frameText, int layout)
{
    // A combo box with no selection gives -1, which becomes width 0.
    const int width = std::max(0, monitor_->ComboBoxLong->currentIndex());
    const bool comment = monitor_->CheckBoxComment->isChecked();
    ui_->Memo1->setPlainText(Q(protocol::ShowFrameLayout(frameText, layout, comment, width)));
}

void TForm1::BtnSend1Click()
{
    SetStatusText("");
    // The view shows the typed frame as it goes out (as FrameText, however it was
    // typed), never the frame a page showed before; nothing when it cannot go out.
    const protocol::TypedFrame frame = protocol::ReadTypedFrame(HexData());
    // A frame that cannot be read empties the view instead of leaving an older layout;
    // SendFrameText still runs on the same text.
    ShowFrameText(frame.ok() ? protocol::HexText(frame.bytes) : std::string(), 0);
    SendFrameText();
}

int TForm1::SendFrameText()
{
    // Link settings edited since the last send are applied before the frame goes out; SendFrame
    // and ExchangeBytes do the same.
    linkArea_->RefreshLinkIfSettingsChanged();
    return session_.SendFrameText(HexData());
}

int TForm1::SendFrame(std::span<const std::uint8_t> frame)
{
    linkArea_->RefreshLinkIfSettingsChanged();
    return session_.SendFrame(frame);
}

int TForm1::ExchangeBytes(std::span<const std::uint8_t> wire, bool log)
{
    linkArea_->RefreshLinkIfSettingsChanged();
    return session_.ExchangeBytes(wire, log);
}

void TForm1::AppendLine(const std::string& line)
{
    // The keeper decides how the line is shown (with the time while "Time" is ticked); the dialogs
    // get the line unchanged.
    monitor_->MemoOut->appendPlainText(monitorKeeper_->Shown(line));
    dialogs_->MonitorLine(line);
}

void TForm1::SetStatusText(const std::string& text) { ui_->LabelMsg->setText(Q(text)); }

// Built on each call from the home folder, so the window holds no settings object of its own.
platform::Profile TForm1::Settings() const { return platform::Profile(home_ + "/setup.cfg"); }

std::string TForm1::OpenFileName(const std::string& title, const std::string& filter)
{
    // File dialogs opened without a folder start in the home folder.
    return OpenFileNameIn(title, filter, home_);
}

void TForm1::SetScriptedDialogs(std::unique_ptr<shell::Dialogs> dialogs)
{
    // Null brings back the window's own dialogs; scripted_ also stops FitToScreen from resizing a
    // window first shown under a script.
    scripted_ = dialogs != nullptr;
    dialogs_ = dialogs ? std::move(dialogs) : WindowDialogs(*this, pump_);
}

}  // namespace shell
