// Hooks of the red packets: the cover that opens over the chat takes the
// theme's cover picture and label colours.

#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/hooks/loader/LSRedPacketSkin.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIWindow.h"

void LSHookHongbaoCover_didMoveToWindow(UIView* self, SEL cmd) {
    orig_HongbaoCover_didMoveToWindow(self, cmd);
    if (!self->window() || !LSStartupReady() || !LSThemingActive()) return;
    Strong<UIImage> cover = LSThemeImageForAlias("hb_cover");
    if (cover) LSScheduleRedPacketCoverSkin(self, cover.get());
}
