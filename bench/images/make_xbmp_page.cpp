/*
 * A Qt page with two halves. The OBMP half loads a picture into image1_ and derives its
 * seven-colour preview imageNow_, along with the clipped size shown in the width and height edits;
 * each colour box rebuilds both. Saving writes the preview in the edited size and emits ObmpSaved.
 * The XBMP half loads image11_, shows its size and path, and writes an XBMP beside the path named
 * in its edit. The folder button opens that path's folder in the desktop.
 */
#include "bench/images/make_xbmp_page.h"

#include <QPixmap>
#include <QStyle>
#include <filesystem>

#include "bench/images/byte_file.h"
#include "bench/images/file_names.h"
#include "bench/images/obmp_file.h"
#include "bench/images/picture_file.h"
#include "bench/images/seven_colour_preview.h"
#include "bench/images/xbmp_file.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/number_box.h"
#include "ui_make_xbmp_page.h"

namespace {

void ShowPicture(QLabel& label, const QImage& picture)
{
    // A null picture clears the label and drops its minimum size so the layout can shrink it.
    // Otherwise the minimum size keeps the whole picture in view.
    if (picture.isNull()) {
        label.clear();
        label.setMinimumSize(0, 0);
        return;
    }
    label.setPixmap(QPixmap::fromImage(picture));
    label.setMinimumSize(picture.size());
}

}  // namespace

MakeXbmpPage::MakeXbmpPage(kit::BenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host), ui_(std::make_unique<Ui::MakeXbmpPage>())
{
    ui_->setupUi(this);
    // The folder button carries only its glyph.
    ui_->suiButton22->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    connect(ui_->BtnOpenBitmap, &QPushButton::clicked, this, &MakeXbmpPage::BtnOpenBitmapClick);
    connect(ui_->BtnBitmap, &QPushButton::clicked, this, &MakeXbmpPage::BtnBitmapClick);
    // clicked fires only on operator action, so setting these boxes from code does not rebuild the
    // preview.
    connect(ui_->CheckBoxRed, &QCheckBox::clicked, this, &MakeXbmpPage::CheckBoxRedClick);
    connect(ui_->CheckBoxGreen, &QCheckBox::clicked, this, &MakeXbmpPage::CheckBoxGreenClick);
    connect(ui_->CheckBoxBlue, &QCheckBox::clicked, this, &MakeXbmpPage::CheckBoxBlueClick);
    connect(ui_->BtnSaveObmp, &QPushButton::clicked, this, &MakeXbmpPage::BtnSaveObmpClick);
    connect(ui_->BtnOpenBitmap2, &QPushButton::clicked, this, &MakeXbmpPage::BtnOpenBitmap2Click);
    connect(ui_->BtnSaveXbmp, &QPushButton::clicked, this, &MakeXbmpPage::BtnSaveXbmpClick);
    connect(ui_->suiButton22, &QPushButton::clicked, this, &MakeXbmpPage::suiButton22Click);
}

MakeXbmpPage::~MakeXbmpPage() = default;

QImage MakeXbmpPage::OpenPicture(std::string& path)
{
    path = host_.OpenFileName("Open Bitmap", images::kPictureFilter);
    // Cancel leaves path empty and returns a null image. A failed load still sets path and warns.
    if (path.empty()) return {};
    images::LoadedPicture loaded = images::LoadPicture(path);
    if (!loaded.error.empty()) host_.Warn(loaded.error);
    return loaded.image;
}

void MakeXbmpPage::BtnOpenBitmapClick()
{
    std::string path;
    QImage picture = OpenPicture(path);
    // A failed or cancelled open keeps the earlier picture and preview.
    if (picture.isNull()) return;
    image1_ = std::move(picture);
    ShowPicture(*ui_->Image1, image1_);
    BtnBitmapClick();
}

void MakeXbmpPage::BtnBitmapClick()
{
    const images::ColourSwitches switches{ui_->CheckBoxRed->isChecked(), ui_->CheckBoxGreen->isChecked(),
                                          ui_->CheckBoxBlue->isChecked()};
    imageNow_ = images::SevenColourPreview(image1_, switches);
    // The edits get the clipped OBMP size, not the picture's own. The save reads them back, so an
    // operator's edit changes the file's dimensions.
    const QSize size = images::ClippedObmpSize(image1_.size());
    ui_->EditBitmapHeight->setText(QString::number(size.height()));
    ui_->EditBitmapWidth->setText(QString::number(size.width()));
    ShowPicture(*ui_->ImageNow, imageNow_);
}

void MakeXbmpPage::CheckBoxRedClick() { BtnBitmapClick(); }
void MakeXbmpPage::CheckBoxGreenClick() { BtnBitmapClick(); }
void MakeXbmpPage::CheckBoxBlueClick() { BtnBitmapClick(); }

void MakeXbmpPage::BtnSaveObmpClick()
{
    // The name is asked for before the picture check, so with no picture loaded the operator picks
    // a name and is then told nothing was written.
    std::string path =
        host_.SaveFileName("Save OBMP", kSaveDialog1Filter, host_.HomeFolder(), kSaveDialog1FileName);
    if (path.empty()) return;
    // Without a picture there is nothing to convert: an empty file is no OBMP of it.
    if (image1_.isNull()) {
        host_.Inform(kNoObmpPictureText);
        return;
    }
    path = images::WithExtension(path, ".obmp");
    const std::string widthText = ui_->EditBitmapWidth->text().toStdString();
    const std::string heightText = ui_->EditBitmapHeight->text().toStdString();
    // An empty result from NumberOf ends the save with nothing written.
    const auto width = kit::NumberOf(host_, widthText);
    if (!width) return;
    const auto height = kit::NumberOf(host_, heightText);
    if (!height) return;
    // Built from the seven-colour preview, not the picture as loaded.
    const auto file = images::BuildObmpFile(imageNow_, {*width, *height});
    if (const std::string error = images::WriteByteFile(path, file); !error.empty()) {
        host_.Warn("Cannot write " + path + ": " + error);
        return;
    }
    // Emitted only after the write succeeded, so the download page gets only a path that was
    // written.
    emit ObmpSaved(QString::fromStdString(path));
    const std::string cut = images::ObmpCutNote(image1_.size());
    host_.Inform(cut.empty() ? path : path + "\n\n" + cut);
}

void MakeXbmpPage::BtnOpenBitmap2Click()
{
    std::string path;
    QImage picture = OpenPicture(path);
    if (picture.isNull()) return;
    image11_ = std::move(picture);
    ShowPicture(*ui_->Image11, image11_);
    // Edit3 shows the height and Edit6 the width.
    ui_->Edit3->setText(QString::number(image11_.height()));
    ui_->Edit6->setText(QString::number(image11_.width()));
    ui_->EditXbmpFile->setText(QString::fromStdString(path));
}

void MakeXbmpPage::BtnSaveXbmpClick()
{
    const std::string picturePath = ui_->EditXbmpFile->text().toStdString();
    std::error_code ignored;
    // The path edit is read again here and may name a different file from the one loaded. The
    // bytes come from image11_; the name and the existence check come from the edit's text.
    if (picturePath.empty() || image11_.isNull() || !std::filesystem::is_regular_file(picturePath, ignored)) {
        host_.Inform("File not found!");
        return;
    }
    if (const std::string refusal = images::XbmpRefusal(image11_.width()); !refusal.empty()) {
        host_.Warn(refusal);
        return;
    }
    const auto stay = kit::NumberOf(host_, ui_->ComboBoxObmpStay->currentText());
    if (!stay) return;
    const std::string path = images::WithExtension(picturePath, ".XBMP");
    const auto file = images::BuildXbmpFile(image11_, {*stay, ui_->CheckComPress->isChecked()});
    if (const std::string error = images::WriteByteFile(path, file); !error.empty()) {
        host_.Warn("Cannot write the XBMP file " + path + ": " + error);
        return;
    }
    host_.Inform("Write " + std::to_string(file.size()) + " bytes to XBMP File:\n\n" + path);
}

void MakeXbmpPage::suiButton22Click()
{
    const std::string picturePath = ui_->EditXbmpFile->text().toStdString();
    // With no path the home folder opens; otherwise the picture's parent folder.
    const std::string folder =
        picturePath.empty() ? host_.HomeFolder() : std::filesystem::path(picturePath).parent_path().string();
    if (!host_.OpenWithDesktop(folder)) host_.Warn("Cannot open " + folder);
}
