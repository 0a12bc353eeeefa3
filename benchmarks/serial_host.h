#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bench/kit/bench_host.h"
#include "bench/kit/transfer_progress.h"
#include "bench/links/link_session.h"
#include "bench/links/monitor.h"
#include "bench/links/send_path.h"
#include "no_event_pump.h"

namespace benchsupport {

// The window as a transfer loop sees it: frames go through a link session, as the
// window sends them, over the serial link to the virtual sign's pty, boxes are collected, every question is
// answered with OK, and no dialog shows. What the monitor keeps is up to the benchmark (AppendLine).
class SerialHost : public kit::BenchHost, public links::Monitor {
public:
    SerialHost(const std::string& device, int baudRate, int timeoutMs, std::string home)
        : home_(std::move(home))
    {
        request_.link = links::Link::Rs232;
        request_.serial.device = device;
        request_.serial.port = 1;
        request_.serial.baudRate = baudRate;
        request_.serial.timeoutMs = timeoutMs;
    }

    std::vector<std::string> boxes;
    // Every frame sent as bytes, as it went on the line, for a replay beside the bench.
    std::vector<std::vector<std::uint8_t>> sentFrames;

    std::string SignIdText() const override { return "65278"; }
    void SetHexData(const std::string&) override {}
    void ShowFrameLayout(int) override {}
    int SendFrame(std::span<const std::uint8_t> frame) override
    {
        sentFrames.emplace_back(frame.begin(), frame.end());
        return session_.SendFrame(request_, frame);
    }
    const links::ReplyBuffer& Reply() const override { return session_.Reply(); }
    int ExchangeBytes(std::span<const std::uint8_t> wire, bool log) override
    {
        sentFrames.emplace_back(wire.begin(), wire.end());
        return session_.ExchangeBytes(request_, wire, log);
    }
    void MonitorLog(const std::string& tag, const std::string& text, bool separator) override
    {
        links::MonitorLog(*this, tag, text, separator);
    }
    void SetStatusText(const std::string&) override {}
    platform::Profile Settings() const override { return platform::Profile(home_ + "/setup.cfg"); }
    std::string HomeFolder() const override { return home_; }
    bool Confirm(const std::string& text) override
    {
        boxes.push_back(text);
        return true;
    }
    void Inform(const std::string& text) override { boxes.push_back(text); }
    void Warn(const std::string& text) override { boxes.push_back(text); }
    void ConversionError(const std::string& text) override { boxes.push_back(text); }
    std::string OpenFileName(const std::string&, const std::string&) override { return {}; }
    std::string OpenFileNameIn(const std::string&, const std::string&, const std::string&) override
    {
        return {};
    }
    std::string SaveFileName(const std::string&, const std::string&, const std::string&,
                             const std::string&) override
    {
        return {};
    }
    bool OpenWithDesktop(const std::string&) override { return false; }
    std::unique_ptr<kit::TransferProgress> BeginTransfer(const std::string&) override
    {
        return std::make_unique<kit::CountedTransfer>();
    }

private:
    std::string home_;
    links::SendRequest request_;
    // The window's session runs each exchange on its worker while it pumps events;
    // here there are none to run, but the exchanges take the same path.
    NoEventPump noEvents_;
    links::LinkSession session_{*this, &noEvents_};
};

}  // namespace benchsupport
