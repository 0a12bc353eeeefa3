/*
 * Drives the Variable page. It converts the variable string to bytes, writes them as a RAM or
 * flash variable, reads memory back with MRED and fills eight bytes with FF at a chosen address.
 * The variable-type radio choice decides both which id list CBVarID holds and whether writes go to
 * flash. The id, forecourt and window controls put into Edit10 the address that the read and fill
 * buttons use. Text goes through GBK and VariableStringBytes, and every send stops early when the
 * host gives no sign id.
 */
#include "bench/content/variable_page.h"

#include <QButtonGroup>
#include <QStyle>

#include "bench/content/coded_text.h"
#include "bench/content/markup.h"
#include "bench/content/page_controls.h"
#include "bench/content/variable_frames.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/control_text.h"
#include "bench/kit/frame_send.h"
#include "bench/kit/list_items.h"
#include "bench/kit/option_vocabularies.h"
#include "platform/gbk.h"
#include "protocol/frame_text.h"
#include "protocol/reply_view.h"
#include "ui_variable_page.h"

using namespace content;

namespace {

constexpr int kVariableLayout = 0;
constexpr int kMinAddressChars = 3;
constexpr int kLastFontTable = 127;

}  // namespace

VariablePage::VariablePage(kit::BenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host), ui_(std::make_unique<Ui::VariablePage>())
{
    ui_->setupUi(this);
    for (const QWidget* group : {ui_->RGVariableType, ui_->RGMredMode, ui_->RGForecourt, ui_->RGOilWindows}) {
        kit::NumberRadioItems(*group);
    }
    FillCombo(*ui_->CBFontTableNum, kit::NumberItems(0, kLastFontTable, 1, " No."), " No.0");
    ui_->SpeedButton7->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    // Filled here so the id list matches the initial variable-type choice before any click.
    LoadVarIdList();

    connect(ui_->EditVarString, &QLineEdit::textChanged, this, &VariablePage::EditVarStringChange);
    connect(ui_->BtnCreateRom, &QPushButton::clicked, this, &VariablePage::BtnCreateRomClick);
    connect(ui_->RGVariableTypeItems, &QButtonGroup::idClicked, this, &VariablePage::RGVariableTypeClick);
    connect(ui_->CBVarID, &QComboBox::activated, this, &VariablePage::CBVarIDChange);
    connect(ui_->RGForecourtItems, &QButtonGroup::idClicked, this, &VariablePage::RGForecourtClick);
    connect(ui_->RGOilWindowsItems, &QButtonGroup::idClicked, this, &VariablePage::RGForecourtClick);
    connect(ui_->BtnInsertCharIndex, &QPushButton::clicked, this, &VariablePage::BtnInsertCharIndexClick);
    connect(ui_->suiButtonInsertColor, &QPushButton::clicked, this, &VariablePage::suiButtonInsertColorClick);
    connect(ui_->suiButton20, &QPushButton::clicked, this, &VariablePage::suiButton20Click);
    connect(ui_->SpeedButton7, &QToolButton::clicked, this, &VariablePage::SpeedButton7Click);
}

VariablePage::~VariablePage() = default;

// Id 1 means flash. Any other id, including -1 when nothing is checked, means RAM.
bool VariablePage::FlashListShown() const { return ui_->RGVariableTypeItems->checkedId() == 1; }

void VariablePage::LoadVarIdList()
{
    const bool flash = FlashListShown();
    FillCombo(*ui_->CBVarID, Items(VariableIdEntries(flash)), flash ? "Var-ROM 0" : "Var-RAM 0");
    ui_->CBVarID->setStyleSheet(flash ? "color: green;" : "color: red;");
}

std::optional<std::vector<std::uint8_t>> VariablePage::VariableBytes()
{
    const auto gbk = GbkOf(host_, ui_->EditVarString->text(), "Variable string");
    if (!gbk) return std::nullopt;
    CodedText coded = VariableStringBytes(*gbk);
    // The two errors are reported differently: a non-integer code goes to ConversionError, and a
    // too-long result goes to the monitor log as an ERROR line.
    if (coded.error == CodedText::Error::NotInteger) {
        host_.ConversionError(coded.message);
        return std::nullopt;
    }
    if (coded.error == CodedText::Error::TooLarge) {
        host_.MonitorLog("ERROR", coded.message, true);
        return std::nullopt;
    }
    return std::move(coded.bytes);
}

bool VariablePage::EditVarStringChange()
{
    // The hex form keeps its last good content when the string cannot be converted.
    const platform::TextConversion gbk = platform::Utf8ToGbk(ui_->EditVarString->text().toStdString());
    // Text with no GBK form is refused here without a message.
    if (!gbk.ok()) return false;
    const CodedText coded = VariableStringBytes(gbk.bytes);
    if (coded.error == CodedText::Error::NotInteger) {
        host_.ConversionError(coded.message);
        return false;
    }
    // A too-long result is not reported here either; only the not-integer case reaches the host.
    if (!coded.ok()) return false;
    ui_->EditHexString->setText(QString::fromStdString(protocol::HexText(coded.bytes)));
    return true;
}

void VariablePage::BtnCreateRomClick()
{
    // What is sent is what the string converts to now; a string that cannot be
    // converted, or is too long for the frame, is refused with its reason.
    const auto signId = SignIdOf(host_);
    if (!signId) return;
    const auto bytes = VariableBytes();
    if (!bytes) return;
    VariableOptions o;
    o.signId = *signId;
    o.flash = FlashListShown();
    // The id combo's position is the variable number, so -1 with no selection becomes FF in the
    // frame.
    o.number = ui_->CBVarID->currentIndex();
    o.bytes = *bytes;
    kit::ShowAndSend(host_, BuildVariableFrame(o), kVariableLayout);
}

void VariablePage::RGVariableTypeClick() { LoadVarIdList(); }

void VariablePage::CBVarIDChange()
{
    // Only the flash list has computed addresses, so a RAM id or no selection leaves Edit10 as it
    // is.
    if (!FlashListShown() || ui_->CBVarID->currentIndex() < 0) return;
    ui_->Edit10->setText(
        QString::fromStdString(protocol::HexText32(FlashVariableAddress(ui_->CBVarID->currentIndex()))));
}

// Shared by the forecourt and window groups, and a group with nothing checked counts as 0 in
// PresetAddress.
void VariablePage::RGForecourtClick()
{
    ui_->Edit10->setText(QString::fromStdString(protocol::HexText32(
        PresetAddress(ui_->RGForecourtItems->checkedId(), ui_->RGOilWindowsItems->checkedId()))));
}

void VariablePage::BtnInsertCharIndexClick()
{
    InsertAtCaret(*ui_->EditVarString,
                  QString::fromStdString(CharBitmapMarkup(ui_->CBFontTableNum->currentIndex())));
}

void VariablePage::suiButtonInsertColorClick()
{
    InsertAtCaret(*ui_->EditVarString,
                  QString::fromStdString(VariableColourMarkup(ui_->ComboBox_Color1->currentIndex())));
}

void VariablePage::suiButton20Click()
{
    // An address of fewer than three characters skips the read without any message.
    if (ui_->Edit10->text().size() < kMinAddressChars) return;
    const auto signId = SignIdOf(host_);
    if (!signId) return;
    const auto count = NumberOf(host_, ui_->Edit11->text());
    if (!count) return;
    MredOptions o;
    o.signId = *signId;
    // In RAM mode the memory byte depends on the chosen variable id; otherwise it depends only on
    // the mode position.
    o.memory = MredMemoryByte(ui_->RGMredModeItems->checkedId(), ui_->CBVarID->currentIndex());
    o.address = protocol::HexTextToInt(ui_->Edit10->text().toStdString());
    o.count = *count;
    // The exchange result and the host's reply bytes are decoded together. Only the low byte of
    // count bounds the text, since that is all the frame carries.
    const int result = kit::ShowAndExchange(host_, BuildMredFrame(o), kVariableLayout);
    const auto text = DecodeMredReply(host_.Reply().bytes, result, *count & 0xFF);
    // A reply that is not Ok leaves Edit9 showing its previous text.
    if (text) ui_->Edit9->setText(TextOfGbk(*text));
}

void VariablePage::SpeedButton7Click()
{
    // The fill needs a forecourt, a window and an address, and then the user's confirmation,
    // before the sign id is read.
    if (ui_->RGForecourtItems->checkedId() < 0 || ui_->RGOilWindowsItems->checkedId() < 0 ||
        ui_->Edit10->text().size() < kMinAddressChars)
        return;
    if (!host_.Confirm("Sure to fill 0xff * 8 bytes at address: " + ui_->Edit10->text().toStdString()))
        return;
    const auto signId = SignIdOf(host_);
    if (!signId) return;
    const int result = kit::ShowAndExchange(
        host_, BuildFillFrame(*signId, protocol::HexTextToInt(ui_->Edit10->text().toStdString())),
        kVariableLayout);
    // Success is shown only for an Ok reply; otherwise Edit9 keeps its previous text.
    if (protocol::ReplyView(host_.Reply().bytes, result).State() == protocol::ReplyState::Ok)
        ui_->Edit9->setText("Filled 8pcs of 0xff");
}

void VariablePage::LoadScriptLists(const platform::Profile& settings)
{
    kit::FillOptionBoxes({{*ui_->ComboBox_Color1, kit::OptionList::Color}}, settings);
}

void VariablePage::FormShow() { EditVarStringChange(); }
