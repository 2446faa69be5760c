#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/launch/LSLaunchImage.h"

// --- BaseController

void LSHookBaseController_traitCollectionDidChange(UIViewController* self, SEL cmd, id previousTraits) {
    orig_BaseController_traitCollectionDidChange(self, cmd, previousTraits);
    if (!LSInterfaceStyleChanged(self, previousTraits)) return;
    // The launch image follows the style; the file cache holds the other
    // appearance's pictures; the page background takes the new variant.
    LSRecordInterfaceStyle();
    LSClearImageCache();
    LSRefreshPageBackground(self);
}
