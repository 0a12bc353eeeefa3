/*
 * Starts the bench. It reads every command-line argument itself and answers argument errors, help
 * and version before any toolkit object exists. It then picks the Qt platform, prepares the home
 * folder and builds the main window. The window's exchanges feed an optional recording, and an
 * optional capture is attached to the window's session. The run then prints the control catalog,
 * runs batch scripts offscreen with their lines on standard output, or shows the window and enters
 * the event loop. Argument errors exit with 2; display, home, recording and capture failures exit
 * with 1.
 */
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "bench/batch/exchange_recorder.h"
#include "bench/batchwindow/window_batch.h"
#include "bench/links/link_capture.h"
#include "bench/shell/bench_application.h"
#include "bench/shell/command_line.h"
#include "bench/shell/home_folder.h"
#include "bench/shell/tform1.h"
#include "bench/shell/toolkit_messages.h"

int main(int argc, char** argv)
{
    QStringList words;
    for (int i = 0; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    const shell::BenchArguments arguments = shell::ParseBenchArguments(words);
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "signbench: %s\nTry 'signbench --help' for more information.\n",
                     arguments.error.c_str());
        // Exit code 2 marks a command line that could not be read, apart from the other failures
        // that exit with 1.
        return 2;
    }
    if (arguments.help) {
        std::fputs(shell::BenchUsage().c_str(), stdout);
        return 0;
    }
    if (arguments.version) {
        std::fputs("signbench " SIGNBENCH_VERSION "\n", stdout);
        return 0;
    }
    // The display check comes before the application object is made, so a run that cannot show a
    // window ends here with the reason and code 1.
    if (const std::string why = shell::NoDisplayReason(arguments, shell::DisplayInputsFromProcess());
        !why.empty()) {
        std::fprintf(stderr, "signbench: %s\n", why.c_str());
        return 1;
    }
    // Qt reads QT_QPA_PLATFORM when the application object is built, so it must be set before the
    // object below is created.
    if (arguments.batch || arguments.controls) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The error stream of a run without a window carries the bench's own messages.
        qInstallMessageHandler(shell::DropToolkitMessages);
    } else if (arguments.platform) {
        ::setenv("QT_QPA_PLATFORM", arguments.platform->c_str(), 1);
    }
    // Every argument is read above; the toolkit gets none of them.
    int toolkitArgc = 1;
    // With a count of 1 the toolkit sees only argv[0].
    shell::BenchApplication application(toolkitArgc, argv);

    // The settings shipped in the resources seed the home folder; if the resource cannot be
    // opened, the text is empty.
    QFile shipped(":/seed/setup.cfg");
    const std::string shippedSettings =
        shipped.open(QIODevice::ReadOnly) ? shipped.readAll().toStdString() : std::string();
    const shell::HomeChoice home = shell::ChooseHomeFolder(shell::HomeInputsFromProcess(arguments.home));
    std::string error;
    if (!shell::PrepareHomeFolder(home, shippedSettings, error)) {
        std::fprintf(stderr, "signbench: %s\n", error.c_str());
        return 1;
    }

    // Declared before the window, whose session writes into it until the window goes.
    links::LinkCapture capture;
    // Objects are destroyed in reverse order, so the subscription below ends before the recorder
    // and session that its lambda refers to.
    shell::TForm1 form(home.folder);
    application.SetErrorReporter([&form](const std::string& text) { form.ShowError(text); });
    batch::BatchSession session;
    batch::ExchangeRecorder recorder;
    if (arguments.record && !recorder.Open(*arguments.record)) {
        std::fprintf(stderr, "signbench: cannot write the recording %s\n", arguments.record->c_str());
        return 1;
    }
    // A recording that cannot be written ends the run at once rather than lose
    // exchanges silently.
    const shell::ExchangeListeners::Subscription recording =
        form.Exchanges().Add([&](const links::ExchangeRecord& record) {
            if (recorder.Write(record)) return;
            const std::string why = "cannot write the recording " + recorder.Path() + ": " + recorder.Error();
            std::fprintf(stderr, "signbench: %s\n", why.c_str());
            // A batch run keeps its exit path: the reason goes into session.stopped instead of
            // ending the process here.
            if (arguments.batch) {
                session.stopped = why;
            } else {
                form.ShowError("Cannot write the recording " + recorder.Path() + ": " + recorder.Error() +
                               ". The bench closes.");
                // exit(1) makes application.exec() below return 1 once control is back in the
                // event loop.
                application.exit(1);
            }
        });

    if (arguments.capture) {
        if (!capture.Open(*arguments.capture, error)) {
            std::fprintf(stderr, "signbench: %s\n", error.c_str());
            return 1;
        }
        // The capture stays open until the end of main, because it was declared before the window
        // whose session writes into it.
        form.Session().SetCapture(&capture);
    }

    if (arguments.controls) {
        // The catalog is printed without the event loop ever running.
        batch::PrintControlCatalog(form);
        return 0;
    }
    if (arguments.batch) {
        // Each line is flushed at once, so a reader on a pipe sees results as cases finish.
        session.print = [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
        return batch::RunWindowBatch(form, session, arguments.scripts, arguments.junit);
    }
    form.show();
    return application.exec();
}
