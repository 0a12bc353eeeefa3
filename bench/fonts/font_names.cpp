/*
 * Builds the file names the font tools give a row and reads an address back from a download name.
 * Each cell goes through FileNamePiece. Addresses are zero-padded or cut to their last seven or
 * eight characters. IsDownloadFileName checks the "_" + eight hex digits + ".bin" form.
 */
#include "bench/fonts/font_names.h"

#include <cctype>

namespace fonts {
namespace {

std::string LastOfPadded(std::string_view cell, std::size_t count)
{
    // Eight zeros in front give at least count characters for any count up to eight, so substr
    // never starts before 0. An empty cell gives all zeros.
    const std::string padded = "00000000" + std::string(cell);
    return padded.substr(padded.size() - count);
}

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The copies also go to U-disks read by other systems, so the characters those
// refuse in a name are replaced as well as "/" and control bytes.
bool FitForFileName(unsigned char c)
{
    // Bytes 0x80 and above pass this test, so multi-byte UTF-8 characters stay whole.
    return c >= 0x20 && c != 0x7F &&
           std::string_view(R"(/\:*?"<>|)").find(static_cast<char>(c)) == std::string_view::npos;
}

}  // namespace

std::string FileNamePiece(std::string_view cell)
{
    std::string piece(cell);
    for (char& c : piece)
        if (!FitForFileName(static_cast<unsigned char>(c))) c = '_';
    return piece;
}

std::string AddressText8(std::string_view addressCell) { return LastOfPadded(addressCell, 8); }

std::string AddressText7(std::string_view addressCell) { return LastOfPadded(addressCell, 7); }

std::string FontFileName(const FileRow& row)
{
    return "[" + FileNamePiece(AddressText8(row[kAddress])) + "]_" + FileNamePiece(row[kFontId]) + "_" +
           FileNamePiece(row[kFontName]) + "_" + FileNamePiece(row[kHeight]) + "x" +
           FileNamePiece(row[kWidth]) + ".bin";
}

std::string UdiskFileName(const FileRow& row)
{
    return "_" + FileNamePiece(AddressText7(row[kAddress])) + ".bin";
}

std::string BoardScribeFileName(const FileRow& row)
{
    return "[" + FileNamePiece(row[kFontId]) + "] " + FileNamePiece(row[kFontName]) + " " +
           FileNamePiece(row[kHeight]) + " x " + FileNamePiece(row[kWidth]);
}

std::string DownloadFileName(std::string_view addressCell)
{
    return "_" + FileNamePiece(AddressText8(addressCell)) + ".bin";
}

std::string DownloadAddressText(std::string_view fileName)
{
    std::string_view stem = fileName;
    // Only the last dot ends the stem, so "a.b.bin" keeps "a.b".
    if (const std::size_t dot = stem.rfind('.'); dot != std::string_view::npos) stem = stem.substr(0, dot);
    while (!stem.empty() && stem.front() == '_') stem.remove_prefix(1);
    // Example: "__00110000_x.bin" loses ".bin", then its two leading underscores, then everything
    // from the next "_", leaving "00110000".
    if (const std::size_t cut = stem.find('_'); cut != std::string_view::npos) stem = stem.substr(0, cut);
    std::string text;
    for (const char c : stem) text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return text;
}

std::uint32_t DownloadAddress(std::string_view fileName)
{
    const std::string text = DownloadAddressText(fileName);
    std::uint32_t address = 0;
    // Each hex digit shifts the address left by four bits. Because the text is already upper case,
    // "1g" becomes "1G" and stops after the 1, giving 0x1.
    for (std::size_t i = 0; i < text.size() && i < 8 && IsUpperHexDigit(text[i]); ++i)
        address =
            address << 4 | static_cast<std::uint32_t>(text[i] <= '9' ? text[i] - '0' : text[i] - 'A' + 10);
    return address;
}

bool IsDownloadFileName(std::string_view fileName)
{
    // 13 characters are "_", eight digits and ".bin", so substr(9) is exactly the extension.
    if (fileName.size() != 13 || fileName.front() != '_' || fileName.substr(9) != ".bin") return false;
    for (std::size_t i = 1; i < 9; ++i) {
        // Each digit is raised to upper case before the test, so digits of either case are
        // accepted.
        if (!IsUpperHexDigit(static_cast<char>(std::toupper(static_cast<unsigned char>(fileName[i])))))
            return false;
    }
    return true;
}

}  // namespace fonts
