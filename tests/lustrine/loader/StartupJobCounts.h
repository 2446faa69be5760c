#pragma once
// How often each of start-up's jobs has run in this process: the entries of
// start-up's job table wrapped in functions that count a run and then call
// the job. The counts let tests see when, and whether, start-up ran a job.

#include "lustrine/hooks/loader/LSStartup.h"

#include <array>
#include <atomic>
#include <cstddef>

enum class LSStartupJob {
    /// LSApplyWeUIColors.
    WeUIColors,
    /// LSDelayedStartupCheck.
    DelayedStartupCheck,
    /// LSRefreshLiquidBarForTopController.
    LiquidBarRefresh,
    /// LSHandleScreenshotTaken.
    ScreenshotTaken,
    /// LSHandleScreenCaptureChanged.
    ScreenCaptureChanged,
    /// LSClearIconCaches.
    IconCachesCleared,
};

namespace startupjobs {

inline std::array<std::atomic<int>, 6>& counts() {
    static std::array<std::atomic<int>, 6> s_counts{};
    return s_counts;
}

template <LSStartupJob Job, class... A>
struct Counted {
    static inline void (*job)(A...) = nullptr;
    static void run(A... args) {
        counts()[static_cast<size_t>(Job)].fetch_add(1);
        job(args...);
    }
    static void wrap(void (*&entry)(A...)) {
        if (entry == &run) return;
        job = entry;
        entry = &run;
    }
};

} // namespace startupjobs

/// Counts every later run of start-up's jobs; call before LSStartup. A second
/// call changes nothing.
inline void LSCountStartupJobs() {
    using namespace startupjobs;
    LSStartupJobs& jobs = LSStartupJobTable();
    Counted<LSStartupJob::WeUIColors>::wrap(jobs.applyWeUIColors);
    Counted<LSStartupJob::DelayedStartupCheck>::wrap(jobs.delayedStartupCheck);
    Counted<LSStartupJob::LiquidBarRefresh>::wrap(jobs.refreshLiquidBar);
    Counted<LSStartupJob::ScreenshotTaken, NSNotification*>::wrap(jobs.screenshotTaken);
    Counted<LSStartupJob::ScreenCaptureChanged, NSNotification*>::wrap(jobs.screenCaptureChanged);
    Counted<LSStartupJob::IconCachesCleared>::wrap(jobs.clearIconCaches);
}

inline int LSStartupJobCount(LSStartupJob job) { return startupjobs::counts()[static_cast<size_t>(job)].load(); }
