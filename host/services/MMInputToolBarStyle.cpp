#include "host/services/MMInputToolBarStyle.h"

#include "host/HostSupport.h"
#include "host/services/WCColorMgr.h"

#include "platform/uikit/UIVisualEffectView.h"

static Strong<UIColor> Style_toolBarBackgroundColor(NSObject*, SEL) { return HostColor("BG_5"); }
static Strong<UIColor> Style_seperatorColor(NSObject*, SEL) { return HostColor("Separator_0"); }
static Strong<UIColor> Style_cellBackgroundColor(NSObject*, SEL) { return HostColor("BG_7"); }

// The bar sits on the system's chrome material, which follows the
// appearance; the bar's near-opaque colour lies over it.
static Strong<NSObject> Style_toolBarBlur(NSObject*, SEL) {
    return UIBlurEffect::effectWithStyle(UIBlurEffectStyleSystemChromeMaterial);
}

OBJC_CLASS_IMPL(MMInputToolBarStyle, NSObject) {
    HostAddClassMethod(cls, "toolBarBackgroundColor", &Style_toolBarBackgroundColor);
    HostAddClassMethod(cls, "toolBarBlur", &Style_toolBarBlur);
    HostAddClassMethod(cls, "seperatorColor", &Style_seperatorColor);
    HostAddClassMethod(cls, "cellBackgroundColor", &Style_cellBackgroundColor);
}
