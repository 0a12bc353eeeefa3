/*
 * The font page. One grid lists the font files of a chosen folder, which can be sorted, given
 * addresses, renamed, or copied for a U-disk, BoardScribe or a download to the sign. Another grid
 * lists the fonts read from the sign, whose names can be read and whose entries can be deleted.
 * Both grids keep their titles in row 0, so data starts at row 1; FileRows and ShowFileRows
 * convert between the write grid and fonts::FileRows. Each file tool plans its steps with a fonts
 * planner, refuses the whole list through FirstRefusal before touching any file, then runs the
 * steps and rescans the folder. Sign operations exchange a frame through the host and decode the
 * reply.
 */
#include "bench/fonts/font_page.h"

#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/fonts/font_files.h"
#include "bench/fonts/font_folder.h"
#include "bench/fonts/font_panel_setting.h"
#include "bench/fonts/font_writer.h"
#include "bench/fonts/sign_font_frames.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/frame_send.h"
#include "bench/kit/number_box.h"
#include "protocol/frame_text.h"
#include "ui_font_page.h"

namespace fs = std::filesystem;

namespace {

// The font list and font header frames are shown with the plain layout.
constexpr int kFontLayout = 0;
// ScanFontDirectory needs a path of at least this many characters; a download
// needs one of at least kMinFolderChars.
constexpr int kMinPathChars = 4;
// suiButton21Click compares this with the length of the path box's text, not of the folder derived
// from it.
constexpr int kMinFolderChars = 10;
// An address cell of this many characters or fewer addresses nothing.
constexpr int kMinAddressCell = 2;
// The title of the job that reads the name of every listed font.
constexpr const char* kReadNamesTitle = "Read Font Names";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// width is the column width in pixels.
struct GridColumn {
    int width;
    const char* title;
};

// A grid whose row 0 holds the titles, as the bench's string grids do: the titles
// are cells, not a header view, so row numbers and cell addresses match the lists
// the tools work on. Rows are picked whole and never edited in place.
void SetUpTitledGrid(QTableWidget& grid, std::initializer_list<GridColumn> columns)
{
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Cut a long cell rather than elide it: in the narrow columns "..." would hide
    // all of the text.
    grid.setTextElideMode(Qt::ElideNone);
    grid.setWordWrap(false);
    // Each row is the font's line height plus 6 pixels.
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    // The narrow columns (20 and 25 pixels) are below the style's usual minimum.
    grid.horizontalHeader()->setMinimumSectionSize(0);
    grid.setColumnCount(static_cast<int>(columns.size()));
    // Two rows: the titles and one empty data row, the same minimum that ShowFileRows keeps.
    grid.setRowCount(2);
    int column = 0;
    for (const GridColumn& c : columns) {
        grid.setColumnWidth(column, c.width);
        auto title = std::make_unique<QTableWidgetItem>(QString::fromUtf8(c.title));
        // Enabled only, so a title cell can be neither selected nor edited.
        title->setFlags(Qt::ItemIsEnabled);
        title->setBackground(grid.palette().button());
        // The grid takes ownership of the released item.
        grid.setItem(0, column, title.release());
        ++column;
    }
}

// The delete button shows scissors; the theme's cut icon when there is one,
// otherwise the scissors character drawn into the icon.
QIcon ScissorsIcon()
{
    QIcon themed = QIcon::fromTheme("edit-cut");
    if (!themed.isNull()) return themed;
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0x2702)));
    return QIcon(pixmap);
}

void JoinRadioGroup(QButtonGroup& group, const char* name, std::initializer_list<QAbstractButton*> items)
{
    // Ids follow the list's order from 0, so checkedId() is the radio index; for example
    // RGFontBase_2 gives 2, which Button2Click passes to FontBase.
    group.setObjectName(QString::fromUtf8(name) + "Buttons");
    int index = 0;
    for (QAbstractButton* item : items) group.addButton(item, index++);
}

}  // namespace

FontPage::FontPage(kit::BenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host), ui_(std::make_unique<Ui::FontPage>())
{
    // setupUi must run first: every widget used below is made by it.
    ui_->setupUi(this);

    SetUpTitledGrid(*ui_->StringGridFont,
                    {{20, "No."}, {80, "Font ID"}, {70, "Address"}, {70, "Font Name"}, {70, "Page256x8"}});
    SetUpTitledGrid(*ui_->StringGridWriteFont, {{20, "No."},
                                                {55, "FontId"},
                                                {70, "Font Name"},
                                                {25, "H"},
                                                {25, "W"},
                                                {60, "Bytes"},
                                                {40, "P-256"},
                                                {50, "Flash"},
                                                {280, "File Name"},
                                                {70, "Address"}});

    ui_->BtnEraseFont->setIcon(ScissorsIcon());

    JoinRadioGroup(writeFontOption_, "RGWriteFontOption",
                   {ui_->RGWriteFontOption_0, ui_->RGWriteFontOption_1});
    JoinRadioGroup(fontBase_, "RGFontBase", {ui_->RGFontBase_0, ui_->RGFontBase_1, ui_->RGFontBase_2});

    connect(ui_->BtnOpenFont, &QPushButton::clicked, this, &FontPage::BtnOpenFontClick);
    connect(ui_->StringGridWriteFont, &QTableWidget::cellClicked, this, &FontPage::StringGridWriteFontClick);
    // Both the click and a keyboard move of the current cell call the same slot, so Edit7 always
    // follows the chosen row.
    connect(ui_->StringGridWriteFont, &QTableWidget::currentCellChanged, this,
            &FontPage::StringGridWriteFontClick);
    connect(ui_->Button6, &QPushButton::clicked, this, &FontPage::Button6Click);
    connect(ui_->Button3, &QPushButton::clicked, this, &FontPage::Button3Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &FontPage::Button2Click);
    connect(ui_->BtnChangeFontName, &QPushButton::clicked, this, &FontPage::BtnChangeFontNameClick);
    connect(ui_->Button4, &QPushButton::clicked, this, &FontPage::Button4Click);
    connect(ui_->BtnCreateUdiskFile, &QPushButton::clicked, this, &FontPage::BtnCreateUdiskFileClick);
    connect(ui_->BtnOpenUdiskFile, &QPushButton::clicked, this, &FontPage::BtnOpenUdiskFileClick);
    connect(ui_->BtnCreateBoardScribe, &QPushButton::clicked, this, &FontPage::BtnCreateBoardScribeClick);
    connect(ui_->BtnDisableFontPanel, &QPushButton::clicked, this, &FontPage::BtnDisableFontPanelClick);
    connect(ui_->Button1, &QPushButton::clicked, this, &FontPage::Button1Click);
    connect(ui_->BtnReadFontList, &QPushButton::clicked, this, &FontPage::BtnReadFontListClick);
    connect(ui_->suiButton25, &QPushButton::clicked, this, &FontPage::suiButton25Click);
    connect(ui_->sbtnMred, &QPushButton::clicked, this, &FontPage::sbtnMredClick);
    connect(ui_->BtnEraseFont, &QToolButton::clicked, this, &FontPage::BtnEraseFontClick);
    connect(ui_->suiButton21, &QPushButton::clicked, this, &FontPage::suiButton21Click);
}

FontPage::~FontPage() = default;

void FontPage::LoadScriptLists(const platform::Profile& settings)
{
    ui_->PanelFontSpecial->setVisible(fonts::FontPanelShown(settings));
}

// No current row (-1) or the title row (0) picks row 1, so callers must still check the result
// against rowCount.
int FontPage::ChosenRow(const QTableWidget& grid) { return grid.currentRow() < 1 ? 1 : grid.currentRow(); }

// A cell that was never set reads as an empty string.
std::string FontPage::Cell(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text().toStdString() : std::string();
}

void FontPage::SetCell(QTableWidget& grid, int row, int column, const std::string& text)
{
    // Reuses an existing item or creates one, which the grid then owns.
    if (QTableWidgetItem* item = grid.item(row, column)) {
        item->setText(Q(text));
    } else {
        grid.setItem(row, column, new QTableWidgetItem(Q(text)));
    }
}

fonts::FileRows FontPage::FileRows() const
{
    const QTableWidget& grid = *ui_->StringGridWriteFont;
    fonts::FileRows rows;
    // Every data row is read, the blank row that an empty list keeps included, each with kColumns
    // cells.
    for (int r = 1; r < grid.rowCount(); ++r) {
        fonts::FileRow row;
        for (std::size_t c = 0; c < fonts::kColumns; ++c) row[c] = Cell(grid, r, static_cast<int>(c));
        rows.push_back(row);
    }
    return rows;
}

void FontPage::ShowFileRows(const fonts::FileRows& rows)
{
    QTableWidget& grid = *ui_->StringGridWriteFont;
    // A list without files keeps one empty row below the titles.
    grid.setRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
    for (int r = 1; r < grid.rowCount(); ++r) {
        const auto index = static_cast<std::size_t>(r - 1);
        for (std::size_t c = 0; c < fonts::kColumns; ++c)
            SetCell(grid, r, static_cast<int>(c), index < rows.size() ? rows[index][c] : std::string());
    }
}

std::string FontPage::FontFolder() const { return fonts::FolderOf(ui_->EditFlashPath->text().toStdString()); }

std::string FontPage::HomePath(const char* folder) const
{
    // The folder name is joined to the host's home folder.
    return (fs::path(host_.HomeFolder()) / folder).string();
}

// nullopt when the link area's sign id is no number; callers then stop.
std::optional<std::uint16_t> FontPage::SignId() { return kit::SignIdOf(host_); }

void FontPage::OpenFolder(const std::string& path)
{
    std::error_code error;
    // A missing folder is only reported; nothing is created here.
    if (!fs::is_directory(path, error)) {
        host_.Inform("No found:" + path);
        return;
    }
    if (!host_.OpenWithDesktop(path)) host_.Warn("Cannot open " + path);
}

void FontPage::BtnOpenFontClick()
{
    // The dialog starts in _font; it is made on first use so that it has a place to start.
    const std::string folder = HomePath(kOpenDialogFontFolder);
    std::error_code error;
    // A folder that cannot be made is ignored here.
    fs::create_directories(folder, error);
    const std::string path = host_.OpenFileNameIn("Open Font Dire", kOpenDialogFontFilter, folder);
    // A cancelled dialog returns an empty path and leaves the box and the grid as they were.
    if (path.empty()) return;
    ui_->EditFlashPath->setText(Q(path));
    ScanFontDirectory();
}

void FontPage::ScanFontDirectory()
{
    // A path box with fewer than kMinPathChars characters leaves the grid unchanged.
    if (ui_->EditFlashPath->text().size() < kMinPathChars) return;
    ShowFileRows(fonts::ScanFontFolder(FontFolder()));
}

void FontPage::StringGridWriteFontClick()
{
    const QTableWidget& grid = *ui_->StringGridWriteFont;
    const int row = ChosenRow(grid);
    if (row >= grid.rowCount()) return;
    // Edit7 mirrors the chosen row's address so that Button6 can write an edited address back.
    ui_->Edit7->setText(Q(Cell(grid, row, fonts::kAddress)));
}

void FontPage::Button6Click()
{
    QTableWidget& grid = *ui_->StringGridWriteFont;
    const int row = ChosenRow(grid);
    if (row >= grid.rowCount()) return;
    // Only the address column of the chosen row changes; nothing on disk is renamed until
    // BtnChangeFontNameClick.
    SetCell(grid, row, fonts::kAddress, ui_->Edit7->text().toStdString());
}

void FontPage::Button3Click()
{
    fonts::FileRows rows = FileRows();
    // Sorting works on the grid's rows, not on the folder, and is shown at once.
    fonts::SortById(rows);
    ShowFileRows(rows);
}

void FontPage::Button2Click()
{
    fonts::FileRows rows = FileRows();
    // Addresses are assigned to a copy, so a refusal leaves the grid unchanged.
    if (const std::string refusal =
            fonts::AssignAddresses(rows, fonts::FontBase(fontBase_.checkedId()), FontFolder());
        !refusal.empty()) {
        host_.Warn(refusal);
        return;
    }
    ShowFileRows(rows);
}

void FontPage::BtnChangeFontNameClick()
{
    const std::string folder = FontFolder();
    const fonts::FileRows rows = FileRows();
    const std::vector<fonts::ToolStep> steps = fonts::PlanRename(rows);
    // Every file is checked before the first is renamed.
    std::string refusal = fonts::FirstRefusal(rows, steps, folder, true);
    // The link check stops at the first refusal, because each step is tested only while refusal is
    // still empty.
    for (const fonts::ToolStep& step : steps) {
        if (refusal.empty() && step.kind == fonts::ToolStep::Kind::Rename)
            refusal = fonts::LinkRenameRefusal(folder, step.source);
    }
    if (!refusal.empty()) {
        host_.Warn(refusal);
        return;
    }
    for (const fonts::ToolStep& step : steps) {
        if (step.kind == fonts::ToolStep::Kind::Pass) {
            host_.MonitorLog("PASS", step.text, false);
            continue;
        }
        if (step.kind != fonts::ToolStep::Kind::Rename) continue;
        const std::string from = folder + step.source;
        const std::string to = folder + step.target;
        // Declining one rename ends the run. Renames already done stay, and the grid is rescanned
        // to show them.
        if (!host_.Confirm("Sure to Save file:\n" + from + "\nto new name: \n" + to)) {
            ScanFontDirectory();
            return;
        }
        std::error_code error;
        // An existing target is skipped with a notice and the loop goes on with the next step.
        if (fs::exists(to, error)) {
            host_.Inform(to + " is exist!!!");
            continue;
        }
        host_.MonitorLog("RENAME", "Rename \n" + from + "to\n" + to, false);
        // A failed rename is only logged; the remaining steps still run.
        if (const std::string failure = fonts::RenameFontFile(from, to); !failure.empty())
            host_.MonitorLog("ERROR", "Cannot rename " + from + ": " + failure, false);
    }
    ScanFontDirectory();
}

void FontPage::Button4Click()
{
    // The monitor is cleared first so it holds only this report, and the panel's visibility is
    // read again from the settings.
    host_.ClearMonitor();
    for (const fonts::ReportLine& line : fonts::FontReport(FileRows()))
        host_.MonitorLog(line.tag, line.text, false);
    ui_->PanelFontSpecial->setVisible(fonts::FontPanelShown(host_.Settings()));
}

namespace {

// Copies a file unless the target exists; a copy that fails is reported.
void CopyKeepingExisting(kit::BenchHost& host, const std::string& from, const std::string& to)
{
    std::error_code error;
    // An existing target is left untouched, so running a copy tool again copies only the missing
    // files.
    if (fs::exists(to, error)) return;
    if (const std::string failure = fonts::CopyFontFile(from, to); !failure.empty())
        host.MonitorLog("ERROR", "Cannot copy " + from + ": " + failure, false);
}

}  // namespace

void FontPage::BtnCreateUdiskFileClick()
{
    const std::string folder = FontFolder();
    const fonts::FileRows rows = FileRows();
    const std::vector<fonts::ToolStep> steps = fonts::PlanUdiskCopies(rows);
    // true: addresses are checked as well as sizes.
    if (const std::string refusal = fonts::FirstRefusal(rows, steps, folder, true); !refusal.empty()) {
        host_.Warn(refusal);
        return;
    }
    for (const fonts::ToolStep& step : steps) {
        // Pass steps are only logged; each Copy step makes the U-disk folder if needed, ignoring
        // errors, then copies.
        if (step.kind == fonts::ToolStep::Kind::Pass) host_.MonitorLog("PASS", step.text, false);
        if (step.kind != fonts::ToolStep::Kind::Copy) continue;
        std::error_code error;
        fs::create_directories(folder + fonts::kUdiskFolder, error);
        const std::string from = folder + step.source;
        const std::string to = folder + step.target;
        host_.MonitorLog("COPY", "Copy \n" + from + "to\n" + to, false);
        CopyKeepingExisting(host_, from, to);
    }
    ScanFontDirectory();
}

void FontPage::BtnOpenUdiskFileClick() { OpenFolder(FontFolder() + fonts::kUdiskFolder); }

void FontPage::BtnCreateBoardScribeClick()
{
    const std::string folder = FontFolder();
    const fonts::FileRows rows = FileRows();
    const std::vector<fonts::ToolStep> steps = fonts::PlanBoardScribeCopies(rows);
    // The BoardScribe names carry no address: only the size must fit.
    if (const std::string refusal = fonts::FirstRefusal(rows, steps, folder, false); !refusal.empty()) {
        host_.Warn(refusal);
        return;
    }
    for (const fonts::ToolStep& step : steps) {
        if (step.kind == fonts::ToolStep::Kind::Pass) host_.MonitorLog("PASS", step.text, false);
        // Only Copy and Stop steps reach this point; both make the ASCII and Asian folders before
        // acting.
        if (step.kind != fonts::ToolStep::Kind::Copy && step.kind != fonts::ToolStep::Kind::Stop) continue;
        std::error_code error;
        fs::create_directories(folder + fonts::kAsciiFolder, error);
        fs::create_directories(folder + fonts::kAsianFolder, error);
        if (step.kind == fonts::ToolStep::Kind::Stop) {
            // The rows before are copied already; the list is not scanned again.
            host_.ConversionError(step.text);
            return;
        }
        const std::string from = folder + step.source;
        const std::string to = folder + step.target;
        host_.MonitorLog("COPY", "Copy \n" + from + "to\n" + to, false);
        CopyKeepingExisting(host_, from, to);
    }
    ScanFontDirectory();
}

void FontPage::BtnDisableFontPanelClick()
{
    platform::Profile settings = host_.Settings();
    // A failed write is warned about, but the panel is still hidden until the next
    // LoadScriptLists.
    if (!settings.WriteInt(fonts::kFontSection, fonts::kFontPanelKey, 0))
        host_.Warn("Cannot write " + settings.Path());
    ui_->PanelFontSpecial->setVisible(false);
}

void FontPage::Button1Click() { OpenFolder(HomePath(kTempFontFolder)); }

void FontPage::BtnReadFontListClick()
{
    const auto signId = SignId();
    if (!signId) return;
    const int result = kit::ShowAndExchange(host_, fonts::BuildFontListFrame(*signId), kFontLayout);
    // The reply is decoded with the exchange's result; nullopt leaves the grid as it was.
    const auto list = fonts::DecodeFontList(host_.Reply().bytes, result);
    if (!list) return;
    QTableWidget& grid = *ui_->StringGridFont;
    if (list->rejected) {
        // A rejected request shrinks the grid to one blank data row.
        grid.setRowCount(2);
        for (int c = 0; c < grid.columnCount(); ++c) SetCell(grid, 1, c, "");
        return;
    }
    // An empty list keeps the rows the grid had.
    if (!list->fonts.empty()) grid.setRowCount(static_cast<int>(list->fonts.size()) + 1);
    for (std::size_t i = 0; i < list->fonts.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        SetCell(grid, row, 0, std::to_string(row));
        SetCell(grid, row, 1, fonts::SignFontIdCell(list->fonts[i].id));
        SetCell(grid, row, 2, fonts::SignFontAddressCell(list->fonts[i].address));
        // Name and flash columns are cleared; sbtnMredClick fills them per row.
        SetCell(grid, row, 3, "");
        SetCell(grid, row, 4, "");
    }
}

void FontPage::suiButton25Click() { BtnReadFontListClick(); }

void FontPage::sbtnMredClick()
{
    QTableWidget& grid = *ui_->StringGridFont;
    std::vector<int> rows;  // the rows with an address to read
    for (int row = 1; row < grid.rowCount(); ++row)
        if (static_cast<int>(Cell(grid, row, 2).size()) > kMinAddressCell) rows.push_back(row);
    // A job of one exchange a row, with progress and Cancel after the row in flight.
    std::unique_ptr<kit::TransferProgress> progress;
    const auto total = static_cast<long long>(rows.size());
    for (long long k = 0; k < total; ++k) {
        const int row = rows[static_cast<std::size_t>(k)];
        // The sign id is read again for each row, so an id that turns out to be no number ends the
        // job at that row.
        const auto signId = SignId();
        if (!signId) return;
        // The progress is made on the first row only; when BeginTransfer gives none, nothing is
        // sent. With no rows, no progress is shown.
        if (!progress && !(progress = host_.BeginTransfer(kReadNamesTitle))) return;
        progress->Show("row " + std::to_string(k + 1) + " of " + std::to_string(total), 0, 0);
        const int result = kit::ShowAndExchange(
            host_, fonts::BuildFontHeaderReadFrame(*signId, protocol::HexTextToInt(Cell(grid, row, 2))),
            kFontLayout);
        const auto header = fonts::DecodeFontHeaderRead(host_.Reply().bytes, result);
        // A reply that does not decode leaves the row's name and flash cells as they were.
        if (header) {
            SetCell(grid, row, 3, fonts::TextOfNameBytes(header->name));
            SetCell(grid, row, 4, std::to_string(header->flash));
        }
        // The stop check runs only while rows remain, and logs how many of the total rows were
        // done.
        if (k + 1 < total && progress->PageAnswered()) {
            host_.MonitorLog("STOP", kit::CancelledText(k + 1, total), true);
            return;
        }
    }
}

void FontPage::BtnEraseFontClick()
{
    QTableWidget& grid = *ui_->StringGridFont;
    const int row = ChosenRow(grid);
    if (row >= grid.rowCount()) return;
    const std::string address = Cell(grid, row, 2);
    // A row without a usable address is skipped before any confirmation.
    if (static_cast<int>(address.size()) <= kMinAddressCell) return;
    if (!host_.Confirm("Sure to delete FONT address: " + address)) return;
    const auto signId = SignId();
    if (!signId) return;
    const int result = kit::ShowAndExchange(
        host_, fonts::BuildFontDeleteFrame(*signId, protocol::HexTextToInt(address)), kFontLayout);
    // Only an accepted reply marks the row; on any other reply the grid stays as it was.
    if (!fonts::Accepted(host_.Reply().bytes, result)) return;
    SetCell(grid, row, 3, "Deleted");
}

void FontPage::suiButton21Click()
{
    const std::string source = FontFolder();
    const fs::path temp = HomePath(kTempFontFolder);
    std::error_code error;
    const fonts::FileRows rows = FileRows();
    std::vector<int> chosen;
    // Option 1 chooses every file row, 1 to n; otherwise only the chosen row, which is row 1 when
    // none is chosen.
    if (writeFontOption_.checkedId() == 1) {
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) chosen.push_back(r);
    } else {
        chosen.push_back(ChosenRow(*ui_->StringGridWriteFont));
    }
    const std::vector<fonts::ToolStep> steps = fonts::PlanDownloadCopies(rows, chosen);
    // Nothing is copied or sent when a font would not lie within the flash.
    if (const std::string refusal = fonts::FirstRefusal(rows, steps, source, true); !refusal.empty()) {
        host_.Warn(refusal);
        return;
    }

    host_.MonitorLog("FILE", "Erase dire _temp/", true);
    fs::create_directories(temp, error);
    // Only names starting with "_" are removed, the form of the download copies; other files of
    // the temporary folder stay.
    for (const std::string& name : fonts::PlainFiles(temp.string())) {
        if (name.front() != '_') continue;
        host_.MonitorLog("FILE", "Delete _temp/" + name, false);
        fs::remove(temp / name, error);
    }

    host_.MonitorLog("FILE", "Start copy _temp/", true);
    // made holds the targets that were copied, and only those are passed to the writer.
    std::set<std::string> made;
    std::string copyFailure;
    for (const fonts::ToolStep& step : steps) {
        if (step.kind == fonts::ToolStep::Kind::Pass) {
            host_.MonitorLog("PASS", step.text, false);
            continue;
        }
        host_.MonitorLog("FILE", "Copy " + step.source + " to _temp/" + step.target, false);
        const std::string failure = fonts::CopyFontFile(source + step.source, (temp / step.target).string());
        if (!failure.empty()) {
            const std::string message = "Cannot copy " + source + step.source + " to _temp/: " + failure;
            host_.MonitorLog("ERROR", message, false);
            // The first failure is kept for the box; later ones are only logged.
            if (copyFailure.empty()) copyFailure = message;
            continue;
        }
        made.insert(step.target);
    }
    // A font set with a file missing is not sent: the download ends with the box.
    if (!copyFailure.empty()) {
        host_.Warn(copyFailure);
        return;
    }

    // This check comes after the temporary folder has been refilled, so the copies stay even
    // though nothing is sent.
    if (ui_->EditFlashPath->text().size() < kMinFolderChars) {
        host_.Inform("None files be found");
        return;
    }
    // Declining skips the writer, but the sign's font list is still read below.
    if (host_.Confirm(
            "Sure to download font? \n  It will take maybe 10 seconds to 10 minutes to download font?")) {
        // A sign id that is no number stops here, after its one conversion box.
        const auto signId = SignId();
        if (!signId) return;
        // The writer gets the temporary folder and the names copied into it.
        fonts::FontWriter(host_, *signId).WriteTempFontsToSign(temp.string(), made);
    }
    // The sign's font list is read again after a download or a declined one.
    BtnReadFontListClick();
}
