#pragma once
// Launch-image rebuilds the restart tests control, for the main screen's
// theme enabling and the theme centre's switch alike.

#include "platform/foundation/Dispatch.h"

#include <functional>

namespace rebuildfakes {

/// The completion a held-back rebuild keeps until the test calls it.
inline std::function<void()> g_heldRebuild;
/// Rebuilds asked for since the test reset the count.
inline int g_rebuilds = 0;

/// Written at once, and reported from a worker thread as a real rebuild does.
inline void rebuildAtOnceOnAnotherQueue(std::function<void()> done) {
    ++g_rebuilds;
    dispatch_sync(dispatch_get_global_queue(0, 0), [done] { done(); });
}

inline void rebuildHeldBack(std::function<void()> done) {
    ++g_rebuilds;
    g_heldRebuild = std::move(done);
}

} // namespace rebuildfakes
