#include "host/services/MMInputToolBarStyle.h"

#include "host/HostSupport.h"
#include "host/services/WCColorMgr.h"

static Strong<UIColor> Style_toolBarBackgroundColor(NSObject*, SEL) { return HostColor("BG_5"); }
static Strong<UIColor> Style_seperatorColor(NSObject*, SEL) { return HostColor("Separator_0"); }
static Strong<UIColor> Style_cellBackgroundColor(NSObject*, SEL) { return HostColor("BG_7"); }

// The bar sits on a light blur in both appearances (the dark one looks the
// same through the bar's near-opaque colour).
static Strong<NSObject> Style_toolBarBlur(NSObject*, SEL) {
    Class blur = objc::objc_getClass("UIBlurEffect");
    if (!blur || !objc::class_respondsToSelector(objc::object_getClass(blur), SEL_("effectWithStyle:"))) return nullptr;
    constexpr NSInteger kSystemChromeMaterial = 10;
    return objc::send<Strong<NSObject>>(blur, SEL_("effectWithStyle:"), kSystemChromeMaterial);
}

OBJC_CLASS_IMPL(MMInputToolBarStyle, NSObject) {
    HostAddClassMethod(cls, "toolBarBackgroundColor", &Style_toolBarBackgroundColor);
    HostAddClassMethod(cls, "toolBarBlur", &Style_toolBarBlur);
    HostAddClassMethod(cls, "seperatorColor", &Style_seperatorColor);
    HostAddClassMethod(cls, "cellBackgroundColor", &Style_cellBackgroundColor);
}
