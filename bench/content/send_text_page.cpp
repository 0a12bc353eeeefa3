/*
 * The Send Text page keeps a list of program scripts in the settings profile and edits them in
 * place. Selecting a row loads that number's fields, and each option choice, text change or header
 * save writes back under the selected number. The list row is the script number, so reloads
 * reselect by row with the list's signals blocked, and the fields are reloaded where the selection
 * changes. The send builds an INST frame from the GBK-coded text, the alias, the start file id and
 * the option boxes; other buttons insert markup at the text caret or send DALL.
 */
#include "bench/content/send_text_page.h"

#include <QSignalBlocker>
#include <QStyle>

#include "bench/content/coded_text.h"
#include "bench/content/directory_frames.h"
#include "bench/content/inst_frame.h"
#include "bench/content/markup.h"
#include "bench/content/page_controls.h"
#include "bench/fields/font_codes.h"
#include "bench/fields/integer_field.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/frame_send.h"
#include "bench/kit/list_items.h"
#include "bench/kit/option_vocabularies.h"
#include "platform/gbk.h"
#include "protocol/frame_text.h"
#include "ui_send_text_page.h"

namespace {

// A stored position beyond the end of its box leaves the box without a choice.
void SetPosition(QComboBox& box, int position)
{
    // The blocker keeps the box's change signals quiet while a stored position is shown.
    const QSignalBlocker blocker(&box);
    box.setCurrentIndex(position >= 0 && position < box.count() ? position : -1);
}

}  // namespace

SendTextPage::SendTextPage(kit::BenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host), ui_(std::make_unique<Ui::SendTextPage>())
{
    ui_->setupUi(this);
    setObjectName("TabSheet_INST");
    ui_->SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    ui_->SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui_->SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    ui_->SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    kit::FillCombo(*ui_->ComboBoxFileId, kit::NumberItems(0, 595, 5), "160");
    kit::FillCombo(*ui_->CBRamVarID, kit::NumberItems(0, 15, 1, "Ram Var "), "Ram Var 0");
    kit::FillCombo(*ui_->CBFlashVarID, kit::NumberItems(0, 127, 1, "Flash Var "), "Flash Var 0");
    kit::FillCombo(*ui_->CBFontTableNumEvent2, kit::NumberItems(0, 127, 1, " No."), " No.0");

    // A click on the row that is already current emits no currentRowChanged, so the click signal
    // is what reloads it; a click that changes the row loads twice, and both loads only read.
    connect(ui_->ListBoxPgm, &QListWidget::itemClicked, this, &SendTextPage::ListBoxPgmClick);
    // Arrow keys select without a click; the fields must show the script now selected,
    // since every edit is stored under the selected number.
    connect(ui_->ListBoxPgm, &QListWidget::currentRowChanged, this, &SendTextPage::ListBoxPgmClick);
    connect(ui_->SpeedButton3, &QToolButton::clicked, this, &SendTextPage::SpeedButton3Click);
    connect(ui_->SpeedButton5, &QToolButton::clicked, this, &SendTextPage::SpeedButton5Click);
    connect(ui_->SpeedButton2, &QToolButton::clicked, this, &SendTextPage::SpeedButton2Click);
    connect(ui_->SpeedButton4, &QToolButton::clicked, this, &SendTextPage::SpeedButton4Click);
    // Every text change, whether typed or made by an insert button, runs Edit5Change, which stores
    // the text under the selected number.
    connect(ui_->Edit5, &QLineEdit::textChanged, this, &SendTextPage::Edit5Change);
    // activated fires only on an operator choice, so the setCurrentIndex calls in LoadScript store
    // nothing.
    connect(ui_->ComboBox_Action, &QComboBox::activated, this, &SendTextPage::ComboBox_ActionChange);
    connect(ui_->ComboBox_Color, &QComboBox::activated, this, &SendTextPage::ComboBox_ColorChange);
    connect(ui_->ComboBox_FontEng, &QComboBox::activated, this, &SendTextPage::ComboBox_FontEngChange);
    connect(ui_->ComboBox_FontChn, &QComboBox::activated, this, &SendTextPage::ComboBox_FontChnChange);
    connect(ui_->ComboBox_Stay, &QComboBox::activated, this, &SendTextPage::ComboBox_StayChange);
    connect(ui_->ComboBox_Speed, &QComboBox::activated, this, &SendTextPage::ComboBox_SpeedChange);

    connect(ui_->BtnSendOtxt, &QPushButton::clicked, this, &SendTextPage::BtnSendOtxtClick);
    connect(ui_->suiButton23, &QPushButton::clicked, this, &SendTextPage::suiButton23Click);
    connect(ui_->suiButton15, &QPushButton::clicked, this, &SendTextPage::suiButton15Click);
    connect(ui_->BtnInsertRamVar, &QPushButton::clicked, this, &SendTextPage::BtnInsertRamVarClick);
    connect(ui_->BtnInsertFlashVar, &QPushButton::clicked, this, &SendTextPage::BtnInsertFlashVarClick);
    connect(ui_->suiButton27, &QPushButton::clicked, this, &SendTextPage::suiButton27Click);
    connect(ui_->suiButton1, &QPushButton::clicked, this, &SendTextPage::suiButton1Click);
}

SendTextPage::~SendTextPage() = default;

void SendTextPage::LoadScriptLists(const platform::Profile& settings)
{
    {
        // Blocked so that clearing and refilling the list does not run ListBoxPgmClick on a
        // half-built list.
        const QSignalBlocker blocker(ui_->ListBoxPgm);
        ui_->ListBoxPgm->clear();
        ui_->ListBoxPgm->addItems(content::Items(content::ScriptNames(settings)));
    }
    using kit::OptionList;
    // ComboBox_Color2 takes the colour list as well; it only feeds the colour markup insert and is
    // never stored.
    kit::FillOptionBoxes({{*ui_->ComboBox_Action, OptionList::Action},
                          {*ui_->ComboBox_Color, OptionList::Color},
                          {*ui_->ComboBox_Color2, OptionList::Color},
                          {*ui_->ComboBox_FontEng, OptionList::FontEng},
                          {*ui_->ComboBox_FontChn, OptionList::FontChn},
                          {*ui_->ComboBox_Speed, OptionList::Speed},
                          {*ui_->ComboBox_Stay, OptionList::Stay}},
                         settings);
}

void SendTextPage::FormShow()
{
    // An empty list leaves the fields as they are.
    if (ui_->ListBoxPgm->count() == 0) {
        return;
    }
    {
        // The row is set with signals blocked and then loaded once explicitly, so it loads even
        // when row 0 was already current.
        const QSignalBlocker blocker(ui_->ListBoxPgm);
        ui_->ListBoxPgm->setCurrentRow(0);
    }
    ListBoxPgmClick();
}

int SendTextPage::SelectedScript() const { return ui_->ListBoxPgm->currentRow(); }

void SendTextPage::ListBoxPgmClick()
{
    const int number = SelectedScript();
    if (number < 0) {
        return;
    }
    // The title set here is what the send takes as the alias.
    const QString name = ui_->ListBoxPgm->item(number)->text();
    ui_->EditPgmAlias->setText(name);
    ui_->GroupBoxPgmEdit->setTitle(name);
    LoadScript(number);
    host_.SetStatusText("");
}

void SendTextPage::LoadScript(int number)
{
    // By number, not by name: two scripts named alike keep their own fields.
    const content::ProgramScript script = content::ReadScript(host_.Settings(), number);
    // setText fires textChanged, so Edit5Change refreshes the hex form and writes the loaded text
    // back under the same number, which is already selected.
    ui_->Edit5->setText(QString::fromStdString(script.text));
    SetPosition(*ui_->CBSubCommand, script.hide);
    SetPosition(*ui_->ComboBoxFileId, script.start);
    SetPosition(*ui_->ComboBox_Action, script.Option(content::ScriptOption::Action));
    SetPosition(*ui_->ComboBox_Speed, script.Option(content::ScriptOption::Speed));
    SetPosition(*ui_->ComboBox_Stay, script.Option(content::ScriptOption::Stay));
    SetPosition(*ui_->ComboBox_Color, script.Option(content::ScriptOption::Color));
    SetPosition(*ui_->ComboBox_FontEng, script.Option(content::ScriptOption::FontEng));
    SetPosition(*ui_->ComboBox_FontChn, script.Option(content::ScriptOption::FontChn));
}

void SendTextPage::ReloadLists(int reselect)
{
    LoadScriptLists(host_.Settings());
    // The earlier row is selected again without signals, so the fields keep what they show; a row
    // past the new end leaves nothing selected.
    const QSignalBlocker blocker(ui_->ListBoxPgm);
    ui_->ListBoxPgm->setCurrentRow(reselect < ui_->ListBoxPgm->count() ? reselect : -1);
}

void SendTextPage::ReportWriteFailure() { host_.Warn("Cannot write " + host_.Settings().Path()); }

void SendTextPage::SpeedButton3Click()
{
    if (!host_.Confirm("New ?")) {
        return;
    }
    // Remembered before the reload. The new script takes number count with the current fields as
    // its header, and the selection goes back to this row, not to the new script.
    const int remembered = SelectedScript();
    auto settings = host_.Settings();
    if (!content::AppendScript(settings, ui_->ListBoxPgm->count(), ui_->EditPgmAlias->text().toStdString(),
                               ui_->CBSubCommand->currentIndex(), ui_->ComboBoxFileId->currentIndex())) {
        ReportWriteFailure();
        return;
    }
    ReloadLists(remembered);
}

void SendTextPage::SpeedButton5Click()
{
    if (!host_.Confirm("Save ?")) {
        return;
    }
    const int remembered = SelectedScript();
    auto settings = host_.Settings();
    // With no row selected this writes nothing, but the lists are still reloaded.
    if (!content::WriteScriptHeader(settings, remembered, ui_->EditPgmAlias->text().toStdString(),
                                    ui_->CBSubCommand->currentIndex(), ui_->ComboBoxFileId->currentIndex())) {
        ReportWriteFailure();
        return;
    }
    ReloadLists(remembered);
}

void SendTextPage::SpeedButton2Click()
{
    const int listed = ui_->ListBoxPgm->count();
    const int remembered = SelectedScript();
    // With nothing to delete, the confirmation is not asked at all.
    if (listed == 0 || remembered < 0) {
        return;
    }
    if (!host_.Confirm("Delete ?")) {
        return;
    }
    auto settings = host_.Settings();
    if (!content::DeleteScript(settings, remembered, listed)) {
        ReportWriteFailure();
        return;
    }
    // The fields still show the deleted script; the script now selected is loaded so
    // that the next edit is stored where it belongs.
    const int next = remembered < listed - 1 ? remembered : remembered - 1;
    // Deleting row 2 of 5 keeps row 2, which now holds the old row 3; deleting row 4 of 5 selects
    // row 3; deleting the only row gives -1, and nothing is loaded.
    ReloadLists(next);
    if (SelectedScript() >= 0) {
        ListBoxPgmClick();
    }
}

void SendTextPage::SpeedButton4Click()
{
    auto settings = host_.Settings();
    // With no selection the text is not written, and no failure is reported.
    if (!content::WriteScriptText(settings, SelectedScript(), ui_->Edit5->text().toStdString())) {
        ReportWriteFailure();
    }
}

void SendTextPage::Edit5Change()
{
    // Only a brace code that is no number stops the store; any other text is stored even when it
    // cannot become bytes.
    if (!TextToProgramHex()) {
        return;
    }
    SpeedButton4Click();
}

// The box position is stored, not its text, and it is -1 when the box has no choice.
void SendTextPage::StoreOption(content::ScriptOption option, const QComboBox& box)
{
    auto settings = host_.Settings();
    if (!content::WriteScriptOption(settings, SelectedScript(), option, box.currentIndex())) {
        ReportWriteFailure();
    }
}

void SendTextPage::ComboBox_ActionChange()
{
    StoreOption(content::ScriptOption::Action, *ui_->ComboBox_Action);
}

void SendTextPage::ComboBox_ColorChange() { StoreOption(content::ScriptOption::Color, *ui_->ComboBox_Color); }

void SendTextPage::ComboBox_FontEngChange()
{
    StoreOption(content::ScriptOption::FontEng, *ui_->ComboBox_FontEng);
}

void SendTextPage::ComboBox_FontChnChange()
{
    StoreOption(content::ScriptOption::FontChn, *ui_->ComboBox_FontChn);
}

void SendTextPage::ComboBox_StayChange() { StoreOption(content::ScriptOption::Stay, *ui_->ComboBox_Stay); }

void SendTextPage::ComboBox_SpeedChange() { StoreOption(content::ScriptOption::Speed, *ui_->ComboBox_Speed); }

bool SendTextPage::TextToProgramHex()
{
    // While the operator types, a text that cannot become bytes (a character GBK has
    // no code for, a brace code too large) leaves the hex form as it was and is still
    // stored; the send refuses it with its reason. A code that is no number stops
    // here, as the conversion error box says.
    const platform::TextConversion gbk = platform::Utf8ToGbk(ui_->Edit5->text().toStdString());
    if (!gbk.ok()) return true;
    const content::CodedText coded = content::ProgramTextBytes(gbk.bytes);
    if (coded.error == content::CodedText::Error::NotInteger) {
        host_.ConversionError(coded.message);
        return false;
    }
    if (coded.ok()) ui_->EditPgmHex->setText(QString::fromStdString(protocol::HexText(coded.bytes)));
    return true;
}

void SendTextPage::BtnSendOtxtClick()
{
    // Checks run in order (GBK text, brace codes, alias, sign id, start file id, seconds); the
    // first failure returns with nothing sent.
    const auto text = content::GbkOf(host_, ui_->Edit5->text(), "Text program");
    if (!text) return;
    const content::CodedText coded = content::ProgramTextBytes(*text);
    if (coded.error == content::CodedText::Error::NotInteger) {
        host_.ConversionError(coded.message);
        return;
    }
    // A code that is too large is only logged, with no box.
    if (coded.error == content::CodedText::Error::TooLarge) {
        host_.MonitorLog("ERROR", coded.message, true);
        return;
    }
    // The hex form shows the same bytes that are sent.
    ui_->EditPgmHex->setText(QString::fromStdString(protocol::HexText(coded.bytes)));
    const auto alias = content::GbkOf(host_, ui_->GroupBoxPgmEdit->title(), "Program alias");
    if (!alias) return;
    const auto signId = content::SignIdOf(host_);
    if (!signId) return;

    content::InstOptions o;
    o.signId = *signId;
    o.alias = *alias;
    o.text = coded.bytes;
    o.programType = ui_->CBSubCommand->currentIndex();
    // Types 1 and 2 only show a notice first, and the send goes on.
    if (o.programType == 1) host_.Inform(" Send the hiding program! ");
    if (o.programType == 2) host_.Inform(" Append to the program! ");
    const auto startFileId = content::NumberOf(host_, ui_->ComboBoxFileId->currentText());
    if (!startFileId) return;
    // Only the low 16 bits go out: 65537 is sent as 1.
    o.startFileId = static_cast<std::uint16_t>(*startFileId & 0xFFFF);
    const std::string seconds = ui_->ComboBox_Seconds->currentText().toStdString();
    const auto secondsValue = content::SecondsValue(seconds);
    if (!secondsValue) {
        host_.ConversionError(fields::NotIntegerMessage(seconds));
        return;
    }
    o.seconds = *secondsValue;
    o.colour = ui_->ComboBox_Color->currentIndex();

    // Font codes are read from setup.cfg each time, by the boxes' positions.
    const platform::Profile settings = host_.Settings();
    o.asciiFont = fields::FontCode(settings, fields::FontKind::Ascii, ui_->ComboBox_FontEng->currentIndex());
    // With Label23 unchecked, the Asian font repeats the ASCII font code.
    o.asianFont = ui_->Label23->isChecked() ? fields::FontCode(settings, fields::FontKind::Asian,
                                                               ui_->ComboBox_FontChn->currentIndex())
                                            : o.asciiFont;
    o.stay = ui_->ComboBox_Stay->currentIndex();
    o.action = ui_->ComboBox_Action->currentIndex();
    // Both a choice and that choice's text HOLD_FLASH are needed.
    o.holdFlash =
        ui_->ComboBox_Action->currentIndex() >= 0 && ui_->ComboBox_Action->currentText() == "HOLD_FLASH";
    o.background = content::BackgroundByte(ui_->CBBackColor->currentText().toStdString());
    o.speed = ui_->ComboBox_Speed->currentIndex();
    kit::ShowAndSend(host_, content::BuildInstFrame(o), 0);
}

void SendTextPage::suiButton23Click()
{
    // Each insert puts the markup for the chosen box position at the caret; the text change then
    // stores the script just as typing does.
    content::InsertAtCaret(
        *ui_->Edit5, QString::fromStdString(content::TimeFieldMarkup(ui_->ComboBox_Date->currentIndex())));
}

void SendTextPage::suiButton15Click()
{
    content::InsertAtCaret(
        *ui_->Edit5,
        QString::fromStdString(content::ProgramColourMarkup(ui_->ComboBox_Color2->currentIndex())));
}

void SendTextPage::BtnInsertRamVarClick()
{
    content::InsertAtCaret(
        *ui_->Edit5, QString::fromStdString(content::RamVariableMarkup(ui_->CBRamVarID->currentIndex())));
}

void SendTextPage::BtnInsertFlashVarClick()
{
    content::InsertAtCaret(
        *ui_->Edit5, QString::fromStdString(content::FlashVariableMarkup(ui_->CBFlashVarID->currentIndex())));
}

void SendTextPage::suiButton27Click()
{
    content::InsertAtCaret(
        *ui_->Edit5, QString::fromStdString(content::IconMarkup(ui_->CBFontTableNumEvent2->currentIndex())));
}

void SendTextPage::suiButton1Click()
{
    // DALL goes to every sign and is not shown in the protocol view.
    if (!host_.Confirm("Erase all program ???")) return;
    kit::ShowAndSend(host_, content::BuildDallFrame(), kit::kKeepView);
}
