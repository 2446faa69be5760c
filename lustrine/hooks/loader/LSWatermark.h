#pragma once
// The watermark and frame put on screenshots and screen recordings.

#include "platform/foundation/NSString.h"

class NSNotification;
class UIImage;
class UIWindow;

/// Observer of UIApplicationUserDidTakeScreenshotNotification: 1.5 s later a
/// run marks every screenshot the library received since the run's first
/// notification, trying again 1 s and 2 s later while none has arrived.
void LSHandleScreenshotTaken(NSNotification* notification);
/// Observer of UIScreenCapturedDidChangeNotification: shows the layer-1
/// watermark above everything while the screen is captured.
void LSHandleScreenCaptureChanged(NSNotification* notification);

/// The screenshot with the watermark layers and the shell frame that the
/// settings ask for; nil when neither drew anything (nothing to save).
/// Main thread (it reads the settings).
Strong<UIImage> LSComposeWatermark(UIImage* screenshot);
/// A random picture file name of the watermark folder, nil when it has none.
Strong<NSString> LSRandomWatermarkFile();
/// LSScreenshotAssetsPath() + "Watermark".
Strong<NSString> LSWatermarkFolder();
/// The screen-recording overlay window now shown, nil when none (tests).
UIWindow* LSScreenRecordOverlayWindow();
/// Forgets the run and removes the overlay (tests).
void LSResetWatermarkForTesting();
