/*
 * Runs the Event page, which sends EVEN sub-commands in one of two layouts picked by the
 * RadioSendToWindow group. In window mode a seven-row grid supplies each window's area and demo
 * text; in direct mode, edit boxes and memory radios take its place. ArrangeEventPage refills the
 * grid and swaps the visible widgets and tabs, and RadioSendToWindowClick and FormShow call it
 * with the group's current choice. Each button slot parses its inputs through kit::NumberOf and
 * stops silently at the first value that does not parse. It then builds a command with an events
 * builder and passes it to SendEventFrame, which needs a sign id. The text and link commands share
 * ReadWindowHeader.
 */
#include "bench/events/event_page.h"

#include <QButtonGroup>
#include <QSignalBlocker>
#include <array>

#include "bench/events/event_fonts.h"
#include "bench/events/event_frame.h"
#include "bench/events/event_text.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/control_text.h"
#include "bench/kit/frame_send.h"
#include "bench/kit/list_items.h"
#include "bench/kit/number_box.h"
#include "bench/kit/option_vocabularies.h"
#include "platform/gbk.h"
#include "ui_event_page.h"

namespace {

// Tabs are hidden rather than removed, so indexOf keeps finding the page and a later call can show
// it again.
void SetTabShown(QTabWidget* tabs, QWidget* page, bool shown)
{
    tabs->setTabVisible(tabs->indexOf(page), shown);
}

}  // namespace

EventPage::EventPage(kit::BenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host), ui_(std::make_unique<Ui::EventPage>())
{
    // setupUi comes first, because all ui_ pointers below come from it.
    ui_->setupUi(this);
    setObjectName("TabSheet_Event");
    for (QWidget* group : std::initializer_list<QWidget*>{
             ui_->RadioSendToWindow, ui_->RadioMemoPosiText, ui_->RadioMemoPosi1, ui_->RadioGroup1,
             ui_->RadioAlign, ui_->RadioMemoPosi, ui_->RadioMemoPosiBitmap, ui_->RadioMemoPosi2,
             ui_->RadioMemoPosi3, ui_->RadioMemoPosi4}) {
        kit::NumberRadioItems(*group);
    }
    // This combo's position is what BtnInsertCharIndexEventClick writes inside braces, so item 0
    // yields {0}.
    ui_->CBFontTableNumEvent->addItems(kit::NumberItems(0, 127, 1, " No."));
    ui_->CBFontTableNumEvent->setCurrentIndex(0);
    ui_->ComboBoxFileId1->addItems(kit::NumberItems(0, 595, 5));
    // The link file id starts at 200. BtnEventPgmLinkClick parses the combo's current text, not
    // its index.
    ui_->ComboBoxFileId1->setCurrentText("200");
    // Columns 0 to 4 are narrow; ArrangeEventPage widens column 5 for the demo text.
    for (int column = 0; column < 5; ++column) ui_->StringGridWindows->setColumnWidth(column, 48);

    connect(ui_->BtnEnterEven, &QPushButton::clicked, this, &EventPage::BtnEnterEvenClick);
    connect(ui_->BtnExitEvent, &QPushButton::clicked, this, &EventPage::BtnExitEventClick);
    connect(ui_->BtnStartEvent, &QPushButton::clicked, this, &EventPage::BtnStartEventClick);
    connect(ui_->BtnClearBackWnd, &QPushButton::clicked, this, &EventPage::BtnClearBackWndClick);
    // Clicks in either group re-run the layout, though only RadioSendToWindow's choice decides it.
    connect(ui_->RadioSendToWindowButtons, &QButtonGroup::idClicked, this,
            &EventPage::RadioSendToWindowClick);
    connect(ui_->RadioGroup1Buttons, &QButtonGroup::idClicked, this, &EventPage::RadioSendToWindowClick);
    connect(ui_->EditText, &QLineEdit::textChanged, this, &EventPage::EditTextChange);
    connect(ui_->BtnInsertCharIndexEvent, &QPushButton::clicked, this,
            &EventPage::BtnInsertCharIndexEventClick);
    connect(ui_->BtnTextOut, &QPushButton::clicked, this, &EventPage::BtnTextOutClick);
    connect(ui_->BtnEventPgmLink, &QPushButton::clicked, this, &EventPage::BtnEventPgmLinkClick);
    connect(ui_->StringGridWindows, &QTableWidget::cellClicked, this, &EventPage::StringGridWindowsClick);
    connect(ui_->BtnClearScreen, &QPushButton::clicked, this, &EventPage::BtnClearScreenClick);
    connect(ui_->BtnActionFromMemB, &QPushButton::clicked, this, &EventPage::BtnActionFromMemBClick);
    connect(ui_->BtnMoveUp, &QPushButton::clicked, this, &EventPage::BtnMoveUpClick);
    connect(ui_->BtnMoveDown, &QPushButton::clicked, this, &EventPage::BtnMoveDownClick);
    connect(ui_->BtnFlash, &QPushButton::clicked, this, &EventPage::BtnFlashClick);
    connect(ui_->BtnFlashNot, &QPushButton::clicked, this, &EventPage::BtnFlashNotClick);

    // The page starts in window mode until FormShow re-reads the radio.
    ArrangeEventPage(true);
}

EventPage::~EventPage() = default;

void EventPage::ArrangeEventPage(bool windowMode)
{
    {
        // Grid signals are blocked while the cells are replaced, so connected slots do not react
        // to the refill.
        const QSignalBlocker blocker(ui_->StringGridWindows);
        ui_->StringGridWindows->setColumnWidth(5, 120);
        const char* headers[] = {"No.", "X", "Y", "Width", "Height", "Demo Text String"};
        for (int column = 0; column < 6; ++column)
            ui_->StringGridWindows->setItem(0, column, new QTableWidgetItem(headers[column]));
        const char* demo[] = {"Hello",      "[CH8]AB[CR]CD[FC01][FT101]EF", "[DH]:[DM]:[DS]",
                              "[FL000]{0}", "[FC01]R[FC02]G[FC07]B",        "[DN]"};
        // Each call rewrites row 0's titles and rows 1 to 7, replacing anything typed into those
        // cells. Rows alternate x 0 and 64 and step y by 16 every two rows: row 4 is at x 64, y
        // 16, and row 7 at x 0, y 48 with text "TEXT 6". All rows are 64 by 16.
        for (int r = 1; r <= 7; ++r) {
            const QString cells[] = {QString::number(r),
                                     QString::number(r % 2 == 1 ? 0 : 64),
                                     QString::number(16 * ((r - 1) / 2)),
                                     "64",
                                     "16",
                                     r <= 6 ? QString(demo[r - 1]) : QString("TEXT %1").arg(r - 1)};
            for (int column = 0; column < 6; ++column)
                ui_->StringGridWindows->setItem(r, column, new QTableWidgetItem(cells[column]));
        }
    }
    // The two widget lists are disjoint, so after each call exactly one of the two sets is
    // visible.
    for (QWidget* shownInWindowMode : std::initializer_list<QWidget*>{
             ui_->GroupBoxSen, ui_->RadioGroup1, ui_->PanelEventWnd, ui_->StringGridWindows, ui_->ComboWndID})
        shownInWindowMode->setVisible(windowMode);
    for (QWidget* shownInDirectMode :
         std::initializer_list<QWidget*>{ui_->Image6, ui_->RadioMemoPosiText, ui_->RadioMemoPosi1})
        shownInDirectMode->setVisible(!windowMode);
    // TabSheet5 belongs to window mode; the clear and action tabs belong to direct mode.
    SetTabShown(ui_->PageControlEventText, ui_->TabSheet5, windowMode);
    for (QWidget* page :
         {ui_->TabEvent_Cls, ui_->TabEvent_Action, ui_->TabEvent_Action2, ui_->TabEvent_Action3})
        SetTabShown(ui_->PageControlEvent, page, !windowMode);
}

// Position 0 is window mode; any other position, and no choice (-1), gives direct mode.
void EventPage::RadioSendToWindowClick() { ArrangeEventPage(kit::RadioIndex(*ui_->RadioSendToWindow) == 0); }

void EventPage::SendEventFrame(const events::EventCommand& command)
{
    const auto signId = kit::SignIdOf(host_);
    // Without a sign id nothing is sent, and the command built by the caller is dropped.
    if (!signId) return;
    kit::ShowAndSend(host_, events::EventFrame(*signId, command), 0);
}

std::optional<long long> EventPage::Number(const QString& text) { return kit::NumberOf(host_, text); }

std::optional<events::Area> EventPage::AreaOf(const QLineEdit* x, const QLineEdit* width, const QLineEdit* y,
                                              const QLineEdit* height)
{
    events::Area area;
    // Reads in the order x, width, y, height and returns nullopt at the first edit kit::NumberOf
    // rejects, leaving the rest unread.
    for (auto [edit, field] : {std::pair{x, &area.x}, std::pair{width, &area.width}, std::pair{y, &area.y},
                               std::pair{height, &area.height}}) {
        const auto value = Number(edit->text());
        if (!value) return std::nullopt;
        *field = *value;
    }
    return area;
}

std::uint8_t EventPage::Mask() const
{
    // CheckBox2 to CheckBox8 are windows 1 to 7, so CheckBox2 sets bit 0.
    const std::array<const QCheckBox*, 7> windows{ui_->CheckBox2, ui_->CheckBox3, ui_->CheckBox4,
                                                  ui_->CheckBox5, ui_->CheckBox6, ui_->CheckBox7,
                                                  ui_->CheckBox8};
    std::array<bool, 7> ticked{};
    for (std::size_t i = 0; i < ticked.size(); ++i) ticked[i] = windows[i]->isChecked();
    return events::WindowMask(ticked);
}

std::optional<events::WindowHeader> EventPage::ReadWindowHeader()
{
    events::WindowHeader header;
    // Uses the same test as RadioSendToWindowClick, so the header follows the layout on screen.
    const bool windowMode = kit::RadioIndex(*ui_->RadioSendToWindow) == 0;
    if (windowMode) {
        // The edited text counts: a text that is no entry chooses nothing, and the
        // area then comes from the grid's header row.
        const int position = ui_->ComboWndID->findText(ui_->ComboWndID->currentText(), Qt::MatchExactly);
        // Position 2 gives window 3 and grid row 3. When no entry matches, findText returns -1,
        // which gives window 0 and row 0.
        header.window = static_cast<std::uint8_t>(position + 1);
        const int row = position + 1;
        auto cell = [&](int column) {
            const QTableWidgetItem* item = ui_->StringGridWindows->item(row, column);
            return item ? item->text() : QString();
        };
        events::Area area;
        // Grid columns run x, y, width, height, unlike AreaOf's edit order. Unedited, row 3
        // supplies x 0, y 16, width 64 and height 16.
        for (auto [column, field] : {std::pair{1, &area.x}, std::pair{2, &area.y}, std::pair{3, &area.width},
                                     std::pair{4, &area.height}}) {
            const auto value = Number(cell(column));
            if (!value) return std::nullopt;
            *field = *value;
        }
        header.area = area;
        // In window mode the action comes from the text action combo; in direct mode it comes from
        // the memory radio.
        header.action = events::PositionByte(ui_->ComboBox_Action_EventText->currentIndex());
    } else {
        const auto area = AreaOf(ui_->EditXtxt, ui_->EditWtxt, ui_->EditYtxt, ui_->EditHtxt);
        if (!area) return std::nullopt;
        header.window = 0;
        header.area = *area;
        header.action = events::PositionByte(kit::RadioIndex(*ui_->RadioMemoPosiText));
    }
    // PositionByte turns an unselected combo or radio (index -1) into FF.
    header.speed = events::PositionByte(ui_->ComboBox_SpeedEvent->currentIndex());
    header.stay = events::PositionByte(ui_->ComboBox_StayEvent->currentIndex());
    header.times = events::PositionByte(ui_->ComboActionTimes->currentIndex());
    header.sendTo = events::PositionByte(kit::RadioIndex(*ui_->RadioGroup1));
    header.multiLines = ui_->CheckMultiLines->isChecked();
    header.align = events::PositionByte(kit::RadioIndex(*ui_->RadioAlign));
    header.color = events::PositionByte(ui_->ComboBox_ColorEvent->currentIndex());
    return header;
}

void EventPage::BtnExitEventClick() { SendEventFrame(events::ExitEvent()); }

void EventPage::BtnEnterEvenClick() { SendEventFrame(events::InitialEvent()); }

void EventPage::BtnClearScreenClick()
{
    const auto area = AreaOf(ui_->EditXcls, ui_->EditWcls, ui_->EditYcls, ui_->EditHcls);
    if (!area) return;
    // The memory radio's position goes through PositionByte inside ClearScreen, so no choice sends
    // FF.
    SendEventFrame(events::ClearScreen(*area, kit::RadioIndex(*ui_->RadioMemoPosi)));
}

void EventPage::BtnActionFromMemBClick()
{
    const auto area = AreaOf(ui_->EditXact1, ui_->EditWact1, ui_->EditYact1, ui_->EditHact1);
    if (!area) return;
    SendEventFrame(events::ActionFromMemB(*area, ui_->ComboBox_Action_Event->currentIndex()));
}

void EventPage::Move(bool down)
{
    // One line count serves both directions, and the black check box is read for both as well.
    const auto lines = Number(ui_->EditLines->text());
    if (!lines) return;
    SendEventFrame(events::MoveLines(*lines, ui_->CheckBlackMoveUp->isChecked(), down));
}

void EventPage::BtnMoveUpClick() { Move(false); }

void EventPage::BtnMoveDownClick() { Move(true); }

void EventPage::FlashArea(bool flashing)
{
    // Both flash buttons read the same four edits and differ only in the flag.
    const auto area = AreaOf(ui_->EditXact2, ui_->EditWact2, ui_->EditYact2, ui_->EditHact2);
    if (!area) return;
    SendEventFrame(events::Flash(*area, flashing));
}

void EventPage::BtnFlashClick() { FlashArea(true); }

void EventPage::BtnFlashNotClick() { FlashArea(false); }

void EventPage::BtnTextOutClick()
{
    // The header is read first, so a grid or edit value that does not parse stops the send before
    // any text is converted.
    auto header = ReadWindowHeader();
    if (!header) return;
    const events::EventFontCodes fonts =
        events::ReadEventFontCodes(host_.Settings(), ui_->ComboBox_FontEngEvent->currentIndex(),
                                   ui_->ComboBox_FontChnEvent->currentIndex(), ui_->Label42->isChecked());
    header->word16 = fonts.ascii;
    header->word18 = fonts.asian;

    // The edit's text is converted to GBK before event-text conversion; if that fails, the reason
    // is logged to the monitor and nothing is sent.
    const platform::TextConversion gbk = platform::Utf8ToGbk(ui_->EditText->text().toStdString());
    if (!gbk.ok()) {
        host_.MonitorLog("ERROR", "Event text cannot be sent: " + gbk.error, true);
        return;
    }
    const events::EventText text = events::ConvertEventText(gbk.bytes);
    // Three outcomes stop the send with different reports. An oversized conversion goes to the
    // monitor log, any other conversion error goes to ConversionError, and a result over
    // kMaxEventText goes to the monitor log.
    if (text.tooLarge) {
        host_.MonitorLog("ERROR", text.error + ": not sent", true);
        return;
    }
    if (!text.error.empty()) {
        host_.ConversionError(text.error);
        return;
    }
    // For example, 230 converted bytes make TextOut return nullopt, logged as "converts to 230
    // bytes, more than 229".
    const auto command = events::TextOut(*header, text.bytes);
    if (!command) {
        host_.MonitorLog("ERROR",
                         "Event text converts to " + std::to_string(text.bytes.size()) +
                             " bytes, more than " + std::to_string(events::kMaxEventText) + ": not sent",
                         true);
        return;
    }
    SendEventFrame(*command);
}

// Start and clear-buffers read the same seven check boxes through Mask.
void EventPage::BtnStartEventClick() { SendEventFrame(events::StartWindows(Mask())); }

void EventPage::BtnClearBackWndClick() { SendEventFrame(events::ClearBuffers(Mask())); }

void EventPage::BtnEventPgmLinkClick()
{
    const auto header = ReadWindowHeader();
    if (!header) return;
    // The file id is taken from the combo's text, so a typed value counts; SendLink keeps only its
    // low 16 bits.
    const auto fileId = Number(ui_->ComboBoxFileId1->currentText());
    if (!fileId) return;
    SendEventFrame(events::SendLink(*header, static_cast<int>(*fileId)));
}

void EventPage::EditTextChange()
{
    // The count is the edit's QString length in UTF-16 units, taken before GBK and event
    // conversion.
    ui_->LabelCount->setText("Bytes:" + QString::number(ui_->EditText->text().size()));
}

void EventPage::BtnInsertCharIndexEventClick()
{
    // setText moves the caret to the end, so it is put back at its old spot, before the inserted
    // braces. With index 3 and caret 5, "{3}" goes in at 5 and the caret stays at 5.
    const int caret = ui_->EditText->cursorPosition();
    QString text = ui_->EditText->text();
    text.insert(caret, "{" + QString::number(ui_->CBFontTableNumEvent->currentIndex()) + "}");
    ui_->EditText->setText(text);
    ui_->EditText->setCursorPosition(caret);
    ui_->EditText->setFocus();
}

void EventPage::StringGridWindowsClick()
{
    // Row 0 is the title row and gives combo index -1; row r selects entry r - 1.
    const int row = ui_->StringGridWindows->currentRow();
    if (row < 0) return;
    ui_->ComboWndID->setCurrentIndex(row - 1);
    const QTableWidgetItem* text = ui_->StringGridWindows->item(row, 5);
    // setText fires textChanged, so the byte count updates with the copied demo text.
    ui_->EditText->setText(text ? text->text() : QString());
}

void EventPage::LoadScriptLists(const platform::Profile& settings)
{
    using kit::OptionList;
    // The event text's action starts on HOLD_FLASH, the vocabulary's second entry.
    kit::FillOptionBoxes({{*ui_->ComboBox_Action_Event, OptionList::Action},
                          {*ui_->ComboBox_Action_EventText, OptionList::Action, true},
                          {*ui_->ComboBox_ColorEvent, OptionList::Color},
                          {*ui_->ComboBox_FontEngEvent, OptionList::FontEng},
                          {*ui_->ComboBox_FontChnEvent, OptionList::FontChn},
                          {*ui_->ComboBox_SpeedEvent, OptionList::Speed},
                          {*ui_->ComboBox_StayEvent, OptionList::Stay}},
                         settings);
}

void EventPage::FormShow()
{
    // The picture tab only chooses the memory a picture would go to; it stays hidden.
    if (const auto picture = kit::TabOf(*ui_->TabEvent_Picture)) {
        picture->tabs->setTabVisible(picture->index, false);
    }
    // The text tab is brought forward and the layout is re-applied from the radio's current
    // choice, so a reopened page matches the radio.
    kit::ShowTab(*ui_->TabEvent_Text);
    RadioSendToWindowClick();
}
