/*
 * Runs the Send Image page. The constructor fills the program id list and connects the two
 * buttons. The open button picks a file and fills the path, alias, type and size label. The send
 * button gathers the sign id, program id, file type and header options into DownloadOptions and
 * hands them to DownloadImageFile. A field that fails to parse or convert shows its own box and
 * ends the send before anything goes out. LoadScriptLists fills the action, speed and stay boxes,
 * and the header carries the chosen entries' positions.
 */
#include "bench/images/send_image_page.h"

#include <filesystem>
#include <optional>

#include "bench/fields/integer_field.h"
#include "bench/images/file_names.h"
#include "bench/images/image_download.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/number_box.h"
#include "bench/kit/option_vocabularies.h"
#include "platform/gbk.h"
#include "ui_send_image_page.h"

namespace {

// Program ids offered for the download: 0 to 1000 in steps of 5, 200 chosen.
constexpr int kProgramIdStep = 5;
// With a step of 5 and a last id of 1000, the list holds 201 entries: 0, 5, ..., 1000.
constexpr int kProgramIdLast = 1000;
// The constructor selects index 200 / 5 = 40, so this default must be a multiple of the step to
// land on its own entry.
constexpr int kProgramIdDefault = 200;

// An option box is sent as the position of its entry; FF when none is chosen.
std::uint8_t Position(const QComboBox& box)
{
    // Only the low byte of a position is sent, so entry 257 would go out as 01; index -1 (nothing
    // chosen) becomes FF.
    return box.currentIndex() < 0 ? 0xFF : static_cast<std::uint8_t>(box.currentIndex() & 0xFF);
}

// A number field within 0 ... 65535; the conversion box otherwise.
std::optional<std::uint16_t> Word(kit::BenchHost& host, const std::string& text)
{
    // NumberOf already shows the conversion box for a text that is no integer; the range check
    // below adds it for a number outside 16 bits, such as 70000 or -1.
    const auto value = kit::NumberOf(host, text);
    if (!value) return std::nullopt;
    if (*value < 0 || *value > 0xFFFF) {
        host.ConversionError(fields::NotIntegerMessage(text));
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*value);
}

}  // namespace

SendImagePage::SendImagePage(kit::BenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host), ui_(std::make_unique<Ui::SendImagePage>())
{
    ui_->setupUi(this);

    QComboBox& ids = *ui_->ComboBoxFileName;
    ids.clear();
    // The list is rebuilt from scratch, so whatever the form held is replaced.
    for (int id = 0; id <= kProgramIdLast; id += kProgramIdStep) ids.addItem(QString::number(id));
    ids.setCurrentIndex(kProgramIdDefault / kProgramIdStep);

    connect(ui_->BtnOgifOpen, &QPushButton::clicked, this, &SendImagePage::BtnOgifOpenClick);
    connect(ui_->BtnOgif, &QPushButton::clicked, this, &SendImagePage::BtnOgifClick);
}

SendImagePage::~SendImagePage() = default;

void SendImagePage::LoadScriptLists(const platform::Profile& settings)
{
    using kit::OptionList;
    kit::FillOptionBoxes({{*ui_->ComboBox_Action_Ogif, OptionList::Action},
                          {*ui_->ComboBox_Speed_Ogif, OptionList::Speed},
                          {*ui_->ComboBox_Stay_Ogif, OptionList::Stay}},
                         settings);
}

void SendImagePage::SetImageFile(const QString& path) { ui_->EditOGif->setText(path); }

void SendImagePage::BtnOgifOpenClick()
{
    // An empty path means the dialog was cancelled. The size is read before any field changes, so
    // a file that cannot be read leaves the page as it was.
    const std::string path = host_.OpenFileName("Open", kOpenDialog1Filter);
    if (path.empty()) return;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        host_.Warn("Cannot read " + path + ": " + error.message());
        return;
    }
    ui_->EditOGif->setText(QString::fromStdString(path));
    // The alias starts as the file name with its extension; it is cut to 16 GBK bytes only when
    // the header is built.
    ui_->EditAlias->setText(QString::fromStdString(std::filesystem::path(path).filename().string()));
    ui_->ComboBox2->setCurrentIndex(images::DownloadTypeIndex(path));
    ui_->Label35->setText(QString::fromStdString(images::FileLongText(size)));
}

void SendImagePage::BtnOgifClick()
{
    const std::string path = ui_->EditOGif->text().toStdString();
    if (path.empty()) {
        host_.Inform(images::kEmptyFileText);
        return;
    }
    images::DownloadOptions o;
    o.path = path;
    const auto signId = kit::SignIdOf(host_);
    if (!signId) return;
    o.signId = *signId;
    // The program id is taken from the box's text and held to 16 bits, like the other number
    // fields.
    const auto programId = Word(host_, ui_->ComboBoxFileName->currentText().toStdString());
    if (!programId) return;
    o.programId = *programId;
    o.fileType = images::OgifFileTypeByte(ui_->ComboBox2->currentIndex());

    // The alias must convert to GBK. A text that does not convert logs an ERROR line, shows a
    // warning and ends the send.
    const platform::TextConversion alias = platform::Utf8ToGbk(ui_->EditAlias->text().toStdString());
    if (!alias.ok()) {
        const std::string message = "Program alias cannot be sent: " + alias.error;
        host_.MonitorLog("ERROR", message, true);
        host_.Warn(message);
        return;
    }
    images::OgifProgram& program = o.program;
    program.alias = alias.bytes;
    program.mode = Position(*ui_->CBProgramMode);
    // Entry 0 of this box and of the times box keeps the default (totalSeconds 0, loopTimes 1);
    // any later entry must be a number within 0 ... 65535.
    if (ui_->CBOgifTotalSeconds->currentIndex() > 0) {
        const auto seconds = Word(host_, ui_->CBOgifTotalSeconds->currentText().toStdString());
        if (!seconds) return;
        program.totalSeconds = *seconds;
    }
    if (ui_->ComboOgifTimes->currentIndex() > 0) {
        const auto loops = Word(host_, ui_->ComboOgifTimes->currentText().toStdString());
        if (!loops) return;
        program.loopTimes = *loops;
    }
    program.stay = Position(*ui_->ComboBox_Stay_Ogif);
    program.action = Position(*ui_->ComboBox_Action_Ogif);
    // HOLD_FLASH is recognised by its text rather than its position, because its header code does
    // not depend on where it sits in the list.
    program.holdFlash = ui_->ComboBox_Action_Ogif->currentIndex() >= 0 &&
                        ui_->ComboBox_Action_Ogif->currentText() == "HOLD_FLASH";
    program.speed = Position(*ui_->ComboBox_Speed_Ogif);
    images::DownloadImageFile(host_, o);
}
