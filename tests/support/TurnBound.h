#pragma once
// Moving the virtual clock with a bound on the main loop's turns, for work
// that might keep scheduling itself at a time already past: the clock then
// never gets on and LSPlatformAdvanceClock would not return.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace turnbound {

/// Advances the virtual clock by `seconds` as LSPlatformAdvanceClock does,
/// and answers false when the main loop turned more than `maxTurns` times on
/// the way. Then a watcher thread posts `unstick` to the main queue, which
/// the advance runs at its next turn: it should end the runaway work, so that
/// the test fails rather than hangs.
inline bool advanceClock(double seconds, std::function<void()> unstick, uint64_t maxTurns = 10000) {
    const uint64_t start = LSPlatformMainLoopTurn();
    std::atomic<bool> done{false};
    bool exceeded = false;
    std::thread watcher([&] {
        while (!done.load()) {
            if (!exceeded && LSPlatformMainLoopTurn() - start > maxTurns) {
                exceeded = true;
                dispatch_async(dispatch_get_main_queue(), unstick);
            }
            std::this_thread::yield();
        }
    });
    LSPlatformAdvanceClock(seconds);
    done = true;
    watcher.join();
    return !exceeded;
}

} // namespace turnbound
