#pragma once
// The black overlay a restart runs behind, shared by the main screen's theme
// enabling, its restart prompt and the theme centre's switch: the app's icon,
// a status line and, for the longer flows, a progress bar on a fixed
// timeline that ends the host. Each caller brings its own texts and its own
// work at the activation step.

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWindow.h"

#include <atomic>
#include <functional>

/// Runs `work` on the main queue after `seconds`.
void LSAfter(double seconds, dispatch_block_t work);

/// Ends the host once, however many of a sequence's ways reach it.
struct LSExitOnce {
    std::atomic<bool> done{false};
    void operator()();
};

/// A full-window black overlay, transparent until faded in, added to `window`.
Strong<UIView> LSRestartOverlay(UIWindow* window);
/// The app's 60 pt rounded icon centred on `centre`, transparent.
Strong<UIImageView> LSRestartIcon(const char* imageName, CGPoint centre);
/// The overlay's 13 pt status line, centred and transparent.
Strong<UILabel> LSRestartStatusLabel(const CGRect& frame, const char* text);

/// One progress sequence's texts and work. From its start: the bar grows at
/// 0.1 s, `activate` runs at 0.5 s, `doneText` shows at 1.8 s,
/// `restartingText` at 2.2 s, the fade-out starts at 2.8 s and the host ends
/// 0.2 s after it, or `lateLaunchImageWait` later while the launch image
/// `activate` started has not reported ready.
struct LSRestartSequence {
    const char* iconName = nullptr;
    const char* statusText = nullptr;
    const char* doneText = nullptr;
    const char* restartingText = nullptr;
    /// Tag of the overlay view; 0 leaves it untagged.
    NSInteger overlayTag = 0;
    double lateLaunchImageWait = 2.0;
    /// Called with a function that marks the launch image ready (from any
    /// queue). Answering false stops the sequence: the overlay goes and no
    /// later step runs.
    std::function<bool(std::function<void()> launchReady)> activate;
    /// When set, runs once the fade-out's wait is over, 0.2 s before the exit.
    std::function<void()> beforeExit;
};

/// Builds the progress overlay on `window` and runs `sequence` on it.
void LSRunRestartSequence(UIWindow* window, LSRestartSequence sequence);
