/*
 * Runs batch scripts against the bench window, and lists the controls a script can name.
 * RunWindowBatch installs the scripted dialogs before the window is shown, so any dialog raised
 * while the scripts run is answered from the session.
 */
#include "bench/batchwindow/window_batch.h"

#include <cstdio>

#include "bench/batch/batch_suite.h"
#include "bench/batchwindow/control_catalog.h"
#include "bench/batchwindow/scripted_dialogs.h"
#include "bench/batchwindow/window_controls.h"
#include "bench/shell/tform1.h"

namespace batch {

int RunWindowBatch(shell::TForm1& form, BatchSession& session, const std::vector<std::string>& scripts,
                   const std::optional<std::string>& junit)
{
    SetBatchSession(form, &session);
    form.show();
    WindowControls controls(form);
    const int result = RunBatchScripts(controls, session, scripts, junit);
    // Clears the scripted dialogs once the scripts have finished, so dialogs raised later are no
    // longer answered from this session.
    SetBatchSession(form, nullptr);
    return result;
}

void PrintControlCatalog(shell::TForm1& form)
{
    form.show();
    for (const CatalogEntry& entry : ControlCatalog(form)) std::printf("%s\n", CatalogLine(entry).c_str());
}

}  // namespace batch
