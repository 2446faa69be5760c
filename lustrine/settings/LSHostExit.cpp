/*
 * Writes the user defaults out and ends the process, both steps in one main-thread call, so
 * nothing else on that thread runs between them.
 */
#include "lustrine/settings/LSHostExit.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LSProcess.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

void synchroniseAndExit() {
    NSUserDefaults::standardUserDefaults()->synchronize();
    LSPlatformExit(0);
}

} // namespace

void LSExitHostForRestart() {
    if (LSPlatformIsMainThread()) {
        synchroniseAndExit();
        return;
    }
    dispatch_async(dispatch_get_main_queue(), [] { synchroniseAndExit(); });
}
