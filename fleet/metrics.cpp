/*
 * Keeps the exchange and drift counters behind one mutex, so the loop can count while HTTP threads
 * render them as Prometheus text.
 */
#include "fleet/metrics.h"

#include <sstream>

namespace fleet {

void Metrics::Exchange(double seconds, bool failed)
{
    std::lock_guard lock(mutex_);
    ++exchanges_;
    if (failed) ++failures_;
    secondsSum_ += seconds;
    // Buckets are cumulative: each bound at or above the time counts it. So 0.003 s adds one to
    // the 0.005 bucket and to every bigger one, 7 in all, while a time over 1 s lands in none and
    // shows only in +Inf.
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) ++bucketCounts_[i];
    }
}

void Metrics::DriftCorrected()
{
    std::lock_guard lock(mutex_);
    ++drift_;
}

std::string Metrics::Text(const std::map<std::string, long long>& signsByState) const
{
    std::lock_guard lock(mutex_);
    std::ostringstream out;
    out << "# HELP signfleet_signs Signs in each state.\n# TYPE signfleet_signs gauge\n";
    // One gauge line is printed per state the caller passes; states missing from the map are not
    // printed.
    for (const auto& [state, count] : signsByState)
        out << "signfleet_signs{state=\"" << state << "\"} " << count << "\n";
    out << "# HELP signfleet_exchanges_total Frames sent to signs.\n# TYPE signfleet_exchanges_total "
           "counter\n"
        << "signfleet_exchanges_total " << exchanges_ << "\n";
    out << "# HELP signfleet_exchange_failures_total Exchanges without a good reply.\n"
        << "# TYPE signfleet_exchange_failures_total counter\n"
        << "signfleet_exchange_failures_total " << failures_ << "\n";
    out << "# HELP signfleet_drift_corrections_total Messages sent again to a sign found running something "
           "else.\n"
        << "# TYPE signfleet_drift_corrections_total counter\n"
        << "signfleet_drift_corrections_total " << drift_ << "\n";
    out << "# HELP signfleet_exchange_seconds Time from a request to its reply or failure.\n"
        << "# TYPE signfleet_exchange_seconds histogram\n";
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        out << "signfleet_exchange_seconds_bucket{le=\"" << kBuckets[i] << "\"} " << bucketCounts_[i] << "\n";
    // +Inf and count are both the total of exchanges, since every exchange falls under an infinite
    // bound.
    out << "signfleet_exchange_seconds_bucket{le=\"+Inf\"} " << exchanges_ << "\n"
        << "signfleet_exchange_seconds_sum " << secondsSum_ << "\n"
        << "signfleet_exchange_seconds_count " << exchanges_ << "\n";
    return out.str();
}

}  // namespace fleet
