#include "host/services/WCSVGImage.h"

#include "host/HostSupport.h"
#include "host/assets/HostAssets.h"
#include "host/services/WCColorMgr.h"

namespace {

Strong<UIImage> draw(NSString* name, CGSize size, UIColor* color, CGFloat alpha, CGFloat rotate) {
    if (!name) return nullptr;
    Strong<UIColor> tint = color ? Strong<UIColor>(color) : HostColor("FG_0");
    return HostRenderSVGIcon(name->view(), size, tint.get(), alpha, rotate);
}

} // namespace

static Strong<UIImage> SVG_imageNamed(NSObject*, SEL, NSString* name) { return draw(name, {}, nullptr, 1, 0); }
static Strong<UIImage> SVG_imageNamedColor(NSObject*, SEL, NSString* name, UIColor* color) {
    return draw(name, {}, color, 1, 0);
}
static Strong<UIImage> SVG_imageNamedColorAlpha(NSObject*, SEL, NSString* name, UIColor* color, CGFloat alpha) {
    return draw(name, {}, color, alpha, 0);
}
static Strong<UIImage> SVG_imageNamedColorAlphaRotate(NSObject*, SEL, NSString* name, UIColor* color, CGFloat alpha,
                                                      CGFloat rotate) {
    return draw(name, {}, color, alpha, rotate);
}
static Strong<UIImage> SVG_imageNamedSizeColor(NSObject*, SEL, NSString* name, CGSize size, UIColor* color) {
    return draw(name, size, color, 1, 0);
}
static Strong<UIImage> SVG_imageNamedSizeColorAlphaRotate(NSObject*, SEL, NSString* name, CGSize size, UIColor* color,
                                                          CGFloat alpha, CGFloat rotate) {
    return draw(name, size, color, alpha, rotate);
}

OBJC_CLASS_IMPL(WCSVGImage, NSObject) {
    HostAddClassMethod(cls, "imageNamed:", &SVG_imageNamed);
    HostAddClassMethod(cls, "imageNamed:color:", &SVG_imageNamedColor);
    HostAddClassMethod(cls, "imageNamed:color:alpha:", &SVG_imageNamedColorAlpha);
    HostAddClassMethod(cls, "imageNamed:color:alpha:rotate:", &SVG_imageNamedColorAlphaRotate);
    HostAddClassMethod(cls, "imageNamed:size:color:", &SVG_imageNamedSizeColor);
    HostAddClassMethod(cls, "imageNamed:size:color:alpha:rotate:", &SVG_imageNamedSizeColorAlphaRotate);
}

Strong<UIImage> WCSVGImage::imageNamed(NSStringArg name) {
    return objc::msg<Strong<UIImage>(NSString*)>(class_(), SEL_("imageNamed:"), HostStr(name.view()));
}
Strong<UIImage> WCSVGImage::imageNamed(NSStringArg name, Arg<UIColor> color) {
    return objc::msg<Strong<UIImage>(NSString*, UIColor*)>(class_(), SEL_("imageNamed:color:"), HostStr(name.view()),
                                                           color);
}
Strong<UIImage> WCSVGImage::imageNamed(NSStringArg name, CGSize size, Arg<UIColor> color) {
    return objc::msg<Strong<UIImage>(NSString*, CGSize, UIColor*)>(class_(), SEL_("imageNamed:size:color:"),
                                                                   HostStr(name.view()), size, color);
}
