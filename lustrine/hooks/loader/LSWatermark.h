#pragma once
// The watermark and frame put on screenshots and screen recordings.

class NSNotification;

/// Observer of UIApplicationUserDidTakeScreenshotNotification.
void LSHandleScreenshotTaken(NSNotification* notification);
/// Observer of UIScreenCapturedDidChangeNotification.
void LSHandleScreenCaptureChanged(NSNotification* notification);
