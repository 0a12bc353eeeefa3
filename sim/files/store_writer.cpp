/*
 * Stores downloaded files on one background thread. Post queues a job, up to a limit, and returns
 * a future; Run takes jobs in order; StoreFile writes each file atomically under its extension,
 * plus a PNG for OBMP and XBMP pictures. The mutex guards the queue and the busy flag, and
 * WaitIdle waits until both show nothing to do.
 */
#include "sim/files/store_writer.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>

#include "panel_files/png_file.h"
#include "platform/atomic_file.h"
#include "sim/files/image_decode.h"

namespace sim {
namespace {

std::string_view AsText(const std::vector<std::uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// One line on standard error, written whole so that the threads' lines never mix.
void Say(const std::string& line) { std::cerr << ("signsim: " + line + "\n") << std::flush; }

}  // namespace

void StoreFile(const StoreJob& job, std::stop_token stop)
{
    const std::string extension = FileExtension(job.fileType, job.bytes);
    const std::string path = job.base + "." + extension;
    if (!platform::WriteFileAtomically(path, AsText(job.bytes))) {
        Say("cannot write " + path);
        return;
    }
    const bool obmp = extension == "obmp";
    if (!obmp && extension != "xbmp") return;
    const std::string pngPath = job.base + ".png";
    const auto size = obmp ? ObmpSize(job.bytes) : XbmpSize(job.bytes);
    if (!size) return;
    // Size comes from headers alone, so an oversized picture is refused before any pixel memory is
    // taken.
    if (size->Pixels() > kMaxStoredPixels) {
        std::remove(pngPath.c_str());  // an older picture of this id would no longer be this file's
        Say(path + " is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
            " pixels, more than " + std::to_string(kMaxStoredPixels) + ": stored as its file only");
        return;
    }
    const std::optional<RgbPicture> picture =
        obmp ? DecodeObmp(job.bytes, stop) : DecodeXbmp(job.bytes, stop);
    if (!picture) return;
    const std::vector<std::uint8_t> png = panel_files::EncodePng(*picture, stop);
    if (png.empty()) return;  // a picture without pixels has no PNG, nor one stopped halfway
    if (!platform::WriteFileAtomically(pngPath, AsText(png))) Say("cannot write " + pngPath);
}

StoreWriter::StoreWriter(std::size_t maxWaiting)
    : maxWaiting_(maxWaiting), thread_([this](std::stop_token stop) { Run(stop); })
{
}

StoreWriter::~StoreWriter()
{
    // Stop ends Run's wait and reaches StoreFile, so a decode or encode in progress gives up
    // without a PNG.
    thread_.request_stop();
    thread_.join();
    if (!waiting_.empty()) Say("stopped with " + std::to_string(waiting_.size()) + " files not stored");
}

std::optional<std::shared_future<void>> StoreWriter::Post(StoreJob job)
{
    std::shared_future<void> done;
    {
        const std::lock_guard lock(mutex_);
        // Full queue: the job is dropped and the caller gets nullopt.
        if (waiting_.size() >= maxWaiting_) {
            Say("the store is busy: " + job.base + " is not stored");
            return std::nullopt;
        }
        waiting_.push_back({std::move(job), {}});
        // Future is taken under the lock, before the worker can pop the entry.
        done = waiting_.back().done.get_future().share();
    }
    wake_.notify_one();
    return done;
}

void StoreWriter::WaitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void StoreWriter::Run(std::stop_token stop)
{
    while (true) {
        Waiting next;
        {
            std::unique_lock lock(mutex_);
            // Returns false only once stop is requested and the queue is empty; with jobs still
            // queued it keeps taking them.
            if (!wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) return;
            next = std::move(waiting_.front());
            waiting_.pop_front();
            // busy_ is set under the same lock as the pop, so WaitIdle never sees an empty queue
            // while a job is in hand.
            busy_ = true;
        }
        StoreFile(next.job, stop);
        // Completion is signalled only after both files are written or given up.
        next.done.set_value();
        {
            const std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace sim
