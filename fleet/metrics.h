#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>

namespace fleet {

// The counters of GET /metrics. The loop counts, the HTTP threads read.
class Metrics {
public:
    void Exchange(double seconds, bool failed);
    void DriftCorrected();
    // Prometheus text, with the number of signs in each state.
    std::string Text(const std::map<std::string, long long>& signsByState) const;

    // Upper bounds of the exchange time buckets, in seconds.
    static constexpr std::array<double, 9> kBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.5, 1.0};

private:
    mutable std::mutex mutex_;
    long long exchanges_ = 0;
    long long failures_ = 0;
    long long drift_ = 0;
    std::array<long long, kBuckets.size()> bucketCounts_{};
    double secondsSum_ = 0;
};

}  // namespace fleet
