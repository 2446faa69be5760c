#include "lustrine/hooks/loader/LSWatermark.h"

#include "lustrine/hooks/loader/LSStartupTesting.h"

void LSHandleScreenshotTaken(NSNotification* /*notification*/) { LSCountStartupJob(LSStartupJob::ScreenshotTaken); }

void LSHandleScreenCaptureChanged(NSNotification* /*notification*/) {
    LSCountStartupJob(LSStartupJob::ScreenCaptureChanged);
}
