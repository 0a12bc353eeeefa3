#pragma once

#include <optional>
#include <string>

namespace links {

// The progress of a long job (an image download, a font write, a listing). The window
// shows it as a modal progress dialog with Cancel; a batch run counts answered pages
// for its "cancel N" line; tests decide when Cancel is pressed.
class JobProgress {
public:
    virtual ~JobProgress() = default;

    // What goes out next ("page k of T"; fonts also "file i of n") with the bytes
    // sent so far of the total.
    virtual void Show(const std::string& text, long long bytesSent, long long bytesTotal) = 0;
    // Counts one page the sign has answered. True when Cancel has been pressed: the
    // job then stops after this page, as it would on a failed page.
    virtual bool PageAnswered() = 0;
};

// A job without a dialog: Cancel is pressed once the given number of pages is
// answered (a batch run's "cancel N", a test), never when no number is given.
class CountedProgress : public JobProgress {
public:
    explicit CountedProgress(std::optional<long long> cancelAfterPages = std::nullopt)
        : cancelAfter_(cancelAfterPages)
    {
    }
    void Show(const std::string& text, long long bytesSent, long long bytesTotal) override
    {
        lastText = text;
        lastBytesSent = bytesSent;
        lastBytesTotal = bytesTotal;
    }
    bool PageAnswered() override
    {
        ++answered;
        return cancelAfter_ && answered >= *cancelAfter_;
    }

    std::string lastText;
    long long lastBytesSent = 0;
    long long lastBytesTotal = 0;
    long long answered = 0;

private:
    std::optional<long long> cancelAfter_;
};

}  // namespace links
