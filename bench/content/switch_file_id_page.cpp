/*
 * The Switch File Id page sends play tables, program lookups, deletes and event frames to the sign
 * whose id is in the link area, and lists the sign's programs in a grid. The file id boxes offer 0
 * to kLastFileId, and their text is converted with NumberOf and cut to 16 bits before it goes into
 * a frame. The alias listing runs as a host transfer job with one exchange per row, until a reply
 * fails, the ids start over or the user cancels. The grid keeps its headers in row 0, and a
 * clicked row's file id selects both range boxes.
 */
#include "bench/content/switch_file_id_page.h"

#include <QSignalBlocker>
#include <string>

#include "bench/content/directory_frames.h"
#include "bench/content/page_controls.h"
#include "bench/content/play_frames.h"
#include "bench/events/event_frame.h"
#include "bench/fields/integer_field.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/frame_send.h"
#include "bench/kit/list_items.h"
#include "bench/kit/transfer_progress.h"
#include "ui_switch_file_id_page.h"

using namespace content;

namespace {

constexpr int kAliasLayout = 0;
// At most one row per file id from 0 to 1023.
constexpr int kMaxListed = 1024;
// The title of the listing job.
constexpr const char* kListingTitle = "Get Program Aliases";
constexpr int kLastFileId = 1023;
// Placed as ordinary cells in row 0 of the grid, not as a table header.
const char* const kGridHeaders[] = {"No.", "Program Name", "File ID.", "Propety"};
const int kGridWidths[] = {20, 200, 80, 60};

// The number a file id box shows; nullopt (and the conversion box) without a choice.
std::optional<std::uint16_t> FileIdOf(kit::BenchHost& host, const QComboBox& box)
{
    const auto value = NumberOf(host, box.currentText());
    if (!value) return std::nullopt;
    // Cut to 16 bits: 65536 becomes 0.
    return static_cast<std::uint16_t>(*value & 0xFFFF);
}

// "Level 1. EVENT": the EVEN frame with the link area's sign id, shown with layout 0.
void SendEventFrame(kit::BenchHost& host, const events::EventCommand& command)
{
    const auto signId = SignIdOf(host);
    if (!signId) return;
    kit::ShowAndSend(host, events::EventFrame(*signId, command), 0);
}

}  // namespace

SwitchFileIdPage::SwitchFileIdPage(kit::BenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host), ui_(std::make_unique<Ui::SwitchFileIdPage>())
{
    ui_->setupUi(this);
    FillCombo(*ui_->CBStartProgram, kit::NumberItems(0, kLastFileId), "0");
    FillCombo(*ui_->CBEndProgram, kit::NumberItems(0, kLastFileId), "999");
    ResetGrid();

    connect(ui_->suiButton17, &QPushButton::clicked, this, &SwitchFileIdPage::suiButton17Click);
    connect(ui_->BtnCreatePlayList, &QPushButton::clicked, this, &SwitchFileIdPage::BtnCreatePlayListClick);
    connect(ui_->BtnCreatePlayList1, &QPushButton::clicked, this, &SwitchFileIdPage::BtnCreatePlayList1Click);
    connect(ui_->BtnCreatePlayFlashList, &QPushButton::clicked, this,
            &SwitchFileIdPage::BtnCreatePlayFlashListClick);
    connect(ui_->BtnCreatePlayFlashList1, &QPushButton::clicked, this,
            &SwitchFileIdPage::BtnCreatePlayFlashList1Click);
    connect(ui_->BtnGetAlias, &QPushButton::clicked, this, &SwitchFileIdPage::BtnGetAliasClick);
    connect(ui_->StringGrid1, &QTableWidget::cellClicked, this, &SwitchFileIdPage::StringGrid1Click);
    connect(ui_->BtnGetCurrentRunningAlias, &QPushButton::clicked, this,
            &SwitchFileIdPage::BtnGetCurrentRunningAliasClick);
    connect(ui_->suiButton16, &QPushButton::clicked, this, &SwitchFileIdPage::suiButton16Click);
    connect(ui_->BtnDelePgm, &QPushButton::clicked, this, &SwitchFileIdPage::BtnDelePgmClick);
    connect(ui_->BtnEvent, &QPushButton::clicked, this, &SwitchFileIdPage::BtnEventClick);
    connect(ui_->BtnQuitEvent, &QPushButton::clicked, this, &SwitchFileIdPage::BtnQuitEventClick);
}

SwitchFileIdPage::~SwitchFileIdPage() = default;

void SwitchFileIdPage::ResetGrid()
{
    QTableWidget& grid = *ui_->StringGrid1;
    const QSignalBlocker blocker(grid);
    grid.clear();
    grid.setColumnCount(4);
    grid.setRowCount(2);
    for (int column = 0; column < 4; ++column) {
        grid.setColumnWidth(column, kGridWidths[column]);
        grid.setItem(0, column, new QTableWidgetItem(kGridHeaders[column]));
        grid.setItem(1, column, new QTableWidgetItem(QString()));
    }
}

void SwitchFileIdPage::suiButton17Click()
{
    // The entries are found by text; a text missing from a box gives -1, which clears that box's
    // choice.
    ui_->CBStartProgram->setCurrentIndex(ui_->CBStartProgram->findText("0"));
    ui_->CBEndProgram->setCurrentIndex(ui_->CBEndProgram->findText("800"));
}

void SwitchFileIdPage::SendPlayTable(bool enter, bool flash)
{
    // Each input is checked in turn, and the first that fails returns with nothing sent.
    const auto signId = SignIdOf(host_);
    if (!signId) return;
    const auto start = FileIdOf(host_, *ui_->CBStartProgram);
    if (!start) return;
    const auto end = FileIdOf(host_, *ui_->CBEndProgram);
    if (!end) return;
    PlayTableOptions o;
    o.signId = *signId;
    o.enter = enter;
    o.flash = flash;
    o.breakRunning = ui_->CheckInterrupt->isChecked();
    o.start = *start;
    o.end = *end;
    const QString group = ui_->CBPgmGroup->currentText();
    // The first character of the box text is sent as a Latin-1 byte, so "A" gives 0x41; an empty
    // box sends 0xFF.
    o.group = group.isEmpty() ? 0xFF : static_cast<std::uint8_t>(group.at(0).toLatin1());
    // Box positions are sent, not texts; BuildPlayTableFrame turns -1 into 0xFF.
    o.loops = ui_->CBPgmLoops->currentIndex();
    o.seconds = ui_->CBPgmSeconds->currentIndex();
    kit::ShowAndSend(host_, BuildPlayTableFrame(o), PlayTableLayout(flash));
}

void SwitchFileIdPage::BtnCreatePlayListClick() { SendPlayTable(true, false); }

void SwitchFileIdPage::BtnCreatePlayList1Click() { SendPlayTable(false, false); }

void SwitchFileIdPage::BtnCreatePlayFlashListClick() { SendPlayTable(true, true); }

void SwitchFileIdPage::BtnCreatePlayFlashList1Click() { SendPlayTable(false, true); }

void SwitchFileIdPage::BtnGetAliasClick()
{
    // Cleared before the sign id is checked, so a failed check still leaves an empty grid.
    ResetGrid();
    const auto signId = SignIdOf(host_);
    if (!signId) return;
    const bool useNextId = ui_->CheckBoxVer393->isChecked();
    QTableWidget& grid = *ui_->StringGrid1;
    std::uint16_t startId = 0;
    // Asks for the next program until the sign has none left or does not answer; a
    // sign that keeps answering ends the listing after one row per file id. A job of
    // one exchange a row, with progress and Cancel after the row in flight.
    const auto progress = host_.BeginTransfer(kListingTitle);
    // Without a job, nothing is asked.
    if (!progress) return;
    for (int listed = 0; listed < kMaxListed; ++listed) {
        progress->Show("program " + std::to_string(listed + 1), 0, 0);
        const int result = kit::ShowAndExchange(
            host_, BuildAliasFrame(*signId, ListingRequest(useNextId, listed, startId)), kAliasLayout);
        const AliasReply reply = DecodeAliasReply(host_.Reply().bytes, result);
        // Any state other than Ok ends the listing and keeps the rows already shown.
        if (reply.state != ReplyState::Ok) break;
        if (useNextId && listed > 0 && reply.fileId < startId) break;  // a sign that starts over
        // Row 0 holds the headers, so program number listed goes in row listed + 1.
        const int row = listed + 1;
        grid.setRowCount(row + 1);
        grid.setItem(row, 0, new QTableWidgetItem(QString::number(row)));
        grid.setItem(row, 1, new QTableWidgetItem(TextOfGbk(reply.name)));
        grid.setItem(row, 2, new QTableWidgetItem(QString::number(reply.fileId)));
        grid.setItem(row, 3, new QTableWidgetItem(reply.hidden ? "Hide" : ""));
        if (reply.fileId == 0xFFFF) break;  // no id beyond it to ask from
        // A reply with file id 40 makes the next request start from 41.
        startId = static_cast<std::uint16_t>(reply.fileId + 1);
        // A true answer ends the listing with a STOP line built by CancelledText from the rows
        // done and kMaxListed.
        if (listed + 1 < kMaxListed && progress->PageAnswered()) {
            host_.MonitorLog("STOP", kit::CancelledText(listed + 1, kMaxListed), true);
            return;
        }
    }
}

void SwitchFileIdPage::StringGrid1Click()
{
    // A click on the header row finds the text "File ID." in neither box, so both boxes lose their
    // choice; a row with no file id cell does the same.
    const int row = ui_->StringGrid1->currentRow();
    const QTableWidgetItem* cell = row >= 0 ? ui_->StringGrid1->item(row, 2) : nullptr;
    const QString fileId = cell ? cell->text() : QString();
    ui_->CBStartProgram->setCurrentIndex(ui_->CBStartProgram->findText(fileId, Qt::MatchExactly));
    ui_->CBEndProgram->setCurrentIndex(ui_->CBEndProgram->findText(fileId, Qt::MatchExactly));
}

void SwitchFileIdPage::ShowAliasReply(int result)
{
    const AliasReply reply = DecodeAliasReply(host_.Reply().bytes, result);
    // NoReply leaves the fields as they were; any other failed state shows None and clears the
    // hide box.
    if (reply.state == ReplyState::NoReply) return;
    if (reply.state == ReplyState::Ok) {
        ui_->Edit1->setText(TextOfGbk(reply.name));
        ui_->Edit2->setText(QString::number(reply.fileId));
        ui_->CheckHide->setChecked(reply.hidden);
    } else {
        ui_->Edit1->setText("None");
        ui_->Edit2->setText("None");
        ui_->CheckHide->setChecked(false);
    }
}

void SwitchFileIdPage::BtnGetCurrentRunningAliasClick()
{
    const auto signId = SignIdOf(host_);
    if (!signId) return;
    ShowAliasReply(kit::ShowAndExchange(host_, BuildAliasFrame(*signId, AliasRequest{}), kAliasLayout));
}

void SwitchFileIdPage::suiButton16Click()
{
    const auto signId = SignIdOf(host_);
    if (!signId) return;
    const auto start = NumberOf(host_, ui_->EditStart->text());
    if (!start) return;
    // A scale that does not parse, including one with leading blanks, goes out as 0 instead of
    // stopping the request; the scale is cut to a byte.
    const auto scale = fields::ParseIntegerField(ui_->ComboBoxScale->currentText().toStdString(),
                                                 fields::LeadingBlanks::Refuse)
                           .value.value_or(0);
    const int result = kit::ShowAndExchange(host_,
                                            BuildGetxFrame(*signId, static_cast<std::uint8_t>(scale),
                                                           static_cast<std::uint16_t>(*start & 0xFFFF)),
                                            kAliasLayout);
    const GetxReply reply = DecodeGetxReply(host_.Reply().bytes, result);
    if (reply.state == ReplyState::Ok) {
        ui_->EditGetx->setText(QString::number(reply.fileId));
    } else if (reply.state == ReplyState::BadStatus) {
        ui_->EditGetx->setText("None");
    }
}

void SwitchFileIdPage::BtnDelePgmClick()
{
    const auto signId = SignIdOf(host_);
    if (!signId) return;
    const auto fileId = FileIdOf(host_, *ui_->CBStartProgram);
    if (!fileId) return;
    // The DELP reply decodes as an alias reply and fills the same fields as a lookup.
    ShowAliasReply(kit::ShowAndExchange(host_, BuildDelpFrame(*signId, *fileId), kAliasLayout));
}

void SwitchFileIdPage::BtnEventClick()
{
    // The start file id is the position chosen in the list ("0" ... "1023").
    SendEventFrame(host_, events::StartEventAt(ui_->CBStartProgram->currentIndex()));
}

void SwitchFileIdPage::BtnQuitEventClick() { SendEventFrame(host_, events::ExitEvent()); }
