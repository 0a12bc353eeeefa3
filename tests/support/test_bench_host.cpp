/*
 * A scripted host for bench code under test. It sends over a real TCP or serial link through its
 * session and records every frame, exchange, dialog and progress text. It answers confirmations,
 * file dialogs and cancel requests from queues that the test fills beforehand.
 */
#include "tests/support/test_bench_host.h"

#include "protocol/frame_layout.h"
#include "protocol/frame_text.h"

namespace testsupport {

TestBenchHost::TestBenchHost(std::string homeFolder) : home_(std::move(homeFolder))
{
    // The link timing is short for tests: a failure surfaces after 2000 ms, and no pause follows
    // closing the connection.
    link_.tcp.timeoutMs = 2000;
    link_.tcp.pauseAfterCloseMs = 0;
}

void TestBenchHost::UseTcp(const std::string& host, std::uint16_t port)
{
    link_.link = links::Link::Tcpip;
    link_.tcp.address = host;
    link_.tcp.port = port;
}

void TestBenchHost::UseSerial(const std::string& device, int timeoutMs)
{
    link_.link = links::Link::Rs232;
    link_.serial.device = device;
    link_.serial.port = 1;
    link_.serial.timeoutMs = timeoutMs;
}

void TestBenchHost::ShowFrameLayout(int layout)
{
    lastLayout = layout;
    // Rebuilds the view from the stored hex data with this layout, and keeps the layout for tests
    // to check.
    view = protocol::ShowFrameLayout(hexData_, layout, false, 5);
}

int TestBenchHost::SendFrame(std::span<const std::uint8_t> frame)
{
    // The frame is recorded as hex text before it is sent, so it is recorded even when the send
    // fails.
    sent_.push_back(protocol::HexText(frame));
    return session_.SendFrame(link_, frame);
}

void TestBenchHost::MonitorLog(const std::string& tag, const std::string& text, bool separator)
{
    links::MonitorLog(*this, tag, text, separator);
}

platform::Profile TestBenchHost::Settings() const { return platform::Profile(home_ + "/setup.cfg"); }

bool TestBenchHost::Confirm(const std::string& text)
{
    boxes.push_back(text);
    // An empty queue answers yes; otherwise the queued answers are used in order, one per
    // question, and each question's text is kept in boxes.
    if (confirmAnswers.empty()) return true;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

std::string TestBenchHost::OpenFileName(const std::string& title, const std::string& filter)
{
    return OpenFileNameIn(title, filter, home_);
}

std::string TestBenchHost::OpenFileNameIn(const std::string& title, const std::string& filter,
                                          const std::string& folder)
{
    (void)title;
    (void)filter;
    lastDialogFolder = folder;
    lastDialogName.clear();
    // With no queued answer the dialog returns an empty name, which stands for a cancelled dialog.
    if (fileAnswers.empty()) return {};
    std::string answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::string TestBenchHost::SaveFileName(const std::string& title, const std::string& filter,
                                        const std::string& folder, const std::string& name)
{
    // Save dialogs share the queue with open dialogs; the suggested name is stored after the call
    // because OpenFileNameIn clears it.
    std::string answer = OpenFileNameIn(title, filter, folder);
    lastDialogName = name;
    return answer;
}

int TestBenchHost::ExchangeBytes(std::span<const std::uint8_t> wire, bool log)
{
    exchanged.emplace_back(wire.begin(), wire.end());
    exchangedLogged.push_back(log);
    return session_.ExchangeBytes(link_, wire, log);
}

namespace {

// Records what the page shows, and presses Cancel as the test asked.
class RecordingTransfer : public kit::CountedTransfer {
public:
    RecordingTransfer(std::optional<long long> cancelAfter, std::vector<std::string>& texts, int& eventRuns)
        : kit::CountedTransfer(cancelAfter), texts_(texts), eventRuns_(eventRuns)
    {
    }
    // The window's session runs its events each time a job shows its progress.
    void Show(const std::string& text, long long bytesSent, long long bytesTotal) override
    {
        kit::CountedTransfer::Show(text, bytesSent, bytesTotal);
        texts_.push_back(text);
        ++eventRuns_;
    }

private:
    std::vector<std::string>& texts_;
    int& eventRuns_;
};

}  // namespace

std::unique_ptr<kit::TransferProgress> TestBenchHost::BeginTransfer(const std::string& title)
{
    transferTitles.push_back(title);
    std::optional<long long> cancelAfter;
    // Each transfer takes the next cancel count from the queue, and transfers beyond the queue get
    // none.
    if (!cancelAfterPages.empty()) {
        cancelAfter = cancelAfterPages.front();
        cancelAfterPages.pop_front();
    }
    // Progress texts and the event-run count accumulate across every transfer this host begins.
    return std::make_unique<RecordingTransfer>(cancelAfter, progressTexts, processEventsCalls);
}

}  // namespace testsupport
