#include "lustrine/hooks/loader/LSWatermark.h"

// Screenshots and recordings are not marked yet: both observers do nothing.
void LSHandleScreenshotTaken(NSNotification* /*notification*/) {}

void LSHandleScreenCaptureChanged(NSNotification* /*notification*/) {}
