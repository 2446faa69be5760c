#pragma once
// How often each of start-up's jobs has run in this process. Start-up
// schedules these jobs and registers them as observers; the counts let tests
// see when, and whether, that happened.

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

void LSCountStartupJob(LSStartupJob job);
int LSStartupJobCount(LSStartupJob job);
