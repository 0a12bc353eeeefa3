#pragma once

#include <string>

#include "bench/links/job_progress.h"

namespace kit {

// The progress of a long transfer (an image download, a font write, a listing): a
// job of the link session, shown by the window as a progress dialog with Cancel.
using TransferProgress = links::JobProgress;
// A transfer without a dialog: Cancel once the given number of pages is answered.
using CountedTransfer = links::CountedProgress;

// The monitor text of a transfer that the operator cancelled (tag "STOP").
inline std::string CancelledText(long long page, long long pages)
{
    return "Cancelled after page " + std::to_string(page) + " of " + std::to_string(pages);
}

}  // namespace kit
