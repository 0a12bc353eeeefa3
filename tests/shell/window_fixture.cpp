/*
 * Drives the bench's main form inside a test. It writes an optional settings file into the
 * temporary home, builds the form against that home, and binds a batch session whose print
 * callback collects lines into printed. It then shows the form. Tests read controls back by object
 * name through Text, the monitor memo through MonitorLines, and the saved settings file directly.
 */
#include "tests/shell/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "bench/batchwindow/scripted_dialogs.h"
#include "bench/kit/control_text.h"
#include "tests/support/paths.h"

void WindowTest::Open(const std::string* settings)
{
    if (settings) {
        testsupport::WriteTextFile(home.File("setup.cfg"), *settings);
    }
    Reopen();
}

void WindowTest::Reopen()
{
    // The old form is destroyed before the new one is built, so two windows never share the home
    // folder at once.
    form.reset();
    session.print = [this](const std::string& line) { printed.push_back(line); };
    form = std::make_unique<shell::TForm1>(home.Path());
    // The session is bound before show, so the form already has its session when it first appears.
    batch::SetBatchSession(*form, &session);
    form->show();
}

QString WindowTest::Text(const char* name) const
{
    const QWidget* control = Find<QWidget>(name);
    if (!control) {
        return "<missing>";
    }
    // Radio groups are checked before any other kind of control. With no button chosen the index
    // is negative and an empty string is returned.
    if (!kit::RadioItems(*control).empty()) {
        const int index = kit::RadioIndex(*control);
        return index < 0 ? QString() : kit::RadioItems(*control)[static_cast<std::size_t>(index)]->text();
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
        return check->isChecked() ? "1" : "0";
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(control)) {
        return box->currentText();
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) {
        return memo->toPlainText();
    }
    return kit::Caption(*control);
}

std::vector<std::string> WindowTest::MonitorLines() const
{
    std::vector<std::string> lines;
    const QString text = Find<QPlainTextEdit>("MemoOut")->toPlainText();
    // An empty memo gives no lines at all, rather than the single empty line that splitting an
    // empty string would produce.
    if (text.isEmpty()) {
        return lines;
    }
    for (const QString& line : text.split('\n')) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

std::string WindowTest::SettingsText() const { return testsupport::ReadTextFile(home.File("setup.cfg")); }

std::string UseTcpSign(const testsupport::SimProcess& sign)
{
    return "choose RadioGroupCommu TCP/IP\nset EditTcpip " + sign.TcpHost() + ":" +
           std::to_string(sign.TcpPort()) + "\n";
}

testsupport::ProgramRun RunBatch(const std::string& home, const std::string& script)
{
    return testsupport::RunProgram(testsupport::BinDir() + "/signbench", {"--home", home, "--batch", script});
}
