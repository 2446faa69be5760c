/*
 * Holds one process-wide exit handler in function-local statics, which exist from their first use,
 * and reaches it only under the mutex.
 */
#include "platform/foundation/LSProcess.h"

#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

std::mutex& handlerMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

LSExitHandler& handlerSlot() {
    static LSExitHandler s_handler;
    return s_handler;
}

} // namespace

void LSPlatformExit(int code) {
    LSExitHandler handler;
    {
        std::lock_guard lock(handlerMutex());
        // Taken as a copy, so the handler survives being replaced while it runs.
        handler = handlerSlot();
    }
    // The handler runs outside the lock: it may install another handler.
    if (!handler) std::exit(code);
    handler(code);
}

LSExitHandler LSPlatformSetExitHandler(LSExitHandler handler) {
    std::lock_guard lock(handlerMutex());
    return std::exchange(handlerSlot(), std::move(handler));
}
