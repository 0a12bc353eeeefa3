/*
 * Small helpers shared by the content pages: they turn string lists into drop-down entries, insert
 * a piece at a line edit's caret, and convert text between UTF-8 and GBK for the sign. A failed
 * outgoing conversion is both logged and shown to the operator, while a failed incoming one falls
 * back to the raw bytes.
 */
#include "bench/content/page_controls.h"

#include <QLineEdit>

#include "bench/kit/bench_host.h"
#include "platform/gbk.h"

namespace content {

QStringList Items(const std::vector<std::string>& entries)
{
    QStringList items;
    for (const std::string& entry : entries) items << QString::fromStdString(entry);
    return items;
}

void InsertAtCaret(QLineEdit& edit, const QString& piece)
{
    const int caret = edit.cursorPosition();
    QString text = edit.text();
    text.insert(caret, piece);
    edit.setText(text);
    // setText moves the caret to the end, so the old caret is put back, which leaves it just
    // before the inserted piece.
    edit.setCursorPosition(caret);
    edit.setFocus();
}

std::optional<std::string> GbkOf(kit::BenchHost& host, const QString& text, const char* what)
{
    const platform::TextConversion gbk = platform::Utf8ToGbk(text.toStdString());
    // On failure, what names the field in both the log line and the box, for example "Text program
    // cannot be sent: " followed by the converter's error.
    if (gbk.ok()) return gbk.bytes;
    const std::string message = std::string(what) + " cannot be sent: " + gbk.error;
    host.MonitorLog("ERROR", message, true);
    host.Warn(message);
    return std::nullopt;
}

QString TextOfGbk(const std::string& gbk)
{
    const platform::TextConversion utf8 = platform::GbkToUtf8(gbk);
    // A name the sign holds that is not GBK is shown byte for byte rather than lost.
    return utf8.ok() ? QString::fromStdString(utf8.bytes)
                     : QString::fromLatin1(gbk.data(), static_cast<int>(gbk.size()));
}

}  // namespace content
