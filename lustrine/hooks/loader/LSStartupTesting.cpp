#include "lustrine/hooks/loader/LSStartupTesting.h"

#include <array>
#include <atomic>

namespace {

std::array<std::atomic<int>, 6> s_counts{};

} // namespace

void LSCountStartupJob(LSStartupJob job) { s_counts[static_cast<size_t>(job)].fetch_add(1); }

int LSStartupJobCount(LSStartupJob job) { return s_counts[static_cast<size_t>(job)].load(); }
