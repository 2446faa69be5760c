#include "host/services/MMThemeManager.h"

#include "host/HostSupport.h"
#include "host/services/MMServiceCenter.h"
#include "host/services/WCSVGImage.h"

#include "platform/uikit/UIGraphics.h"

struct MMThemeManagerImpl {
    static void MMThemeManager_setupClass(Class cls);

static void noteMissing(MMThemeManager* self, NSString* name) {
    if (!name) return;
    for (NSObject* o : *self->m_missingNames) {
        if (o->isEqual(name)) return;
    }
    self->m_missingNames->addObject(name);
}

static Strong<UIImage> withAlpha(UIImage* image, CGFloat alpha) {
    if (!image || alpha >= 1) return Strong<UIImage>(image);
    auto format = UIGraphicsImageRendererFormat::defaultFormat();
    format->setScale(image->scale());
    auto renderer = UIGraphicsImageRenderer::initWithSize(image->size(), format.get());
    return renderer->imageWithActions([&](UIGraphicsImageRendererContext*) {
        image->drawInRect(CGRectMake(0, 0, image->size().width, image->size().height), kCGBlendModeNormal, alpha);
    });
}

static Strong<UIImage> Theme_imageNamedWarn(MMThemeManager* self, SEL, NSString* name, bool warn) {
    if (HostIsEmpty(name)) return nullptr;
    Strong<UIImage> image = UIImage::imageNamed(name);
    if (!image) image = WCSVGImage::imageNamed(name);
    if (!image && warn) noteMissing(self, name);
    return image;
}
static Strong<UIImage> Theme_imageNamed(MMThemeManager* self, SEL, NSString* name) {
    return objc::msg<Strong<UIImage>(NSString*, bool)>(self, SEL_("imageNamed:warnIfNotFound:"), name, true);
}
static Strong<UIImage> Theme_imageNamedAlphaSuffix(MMThemeManager* self, SEL, NSString* name, CGFloat alpha,
                                                   NSString* suffix) {
    if (HostIsEmpty(name)) return nullptr;
    Strong<UIImage> image;
    if (!HostIsEmpty(suffix)) image = UIImage::imageNamed(HostText(name) + HostText(suffix));
    if (!image) image = objc::msg<Strong<UIImage>(NSString*, bool)>(self, SEL_("imageNamed:warnIfNotFound:"), name, true);
    return withAlpha(image.get(), alpha);
}
static Strong<UIImage> Theme_svgImageNamed(MMThemeManager* self, SEL, NSString* name, CGSize size, UIColor* color,
                                           CGFloat alpha, CGFloat angle, bool ignoreNotFound) {
    if (HostIsEmpty(name)) return nullptr;
    Strong<UIImage> image = objc::msg<Strong<UIImage>(NSString*, CGSize, UIColor*, CGFloat, CGFloat)>(
        WCSVGImage::class_(), SEL_("imageNamed:size:color:alpha:rotate:"), name, size, color, alpha, angle);
    if (!image && !ignoreNotFound) noteMissing(self, name);
    return image;
}

};

OBJC_CLASS_IMPL_WITH(MMThemeManager, NSObject, MMThemeManagerImpl) {
    HostAddMethod(cls, "imageNamed:", &Theme_imageNamed);
    HostAddMethod(cls, "imageNamed:warnIfNotFound:", &Theme_imageNamedWarn);
    HostAddMethod(cls, "imageNamed:Alpha:Suffix:", &Theme_imageNamedAlphaSuffix);
    HostAddMethod(cls, "svgImageNamed:size:color:alpha:angle:ignoreNotFound:", &Theme_svgImageNamed);
    objc::class_addIvar(cls, "m_missingNames", &MMThemeManager::m_missingNames);
}

MMThemeManager* MMThemeManager::shared() { return MMServiceCenter::defaultCenter()->service<MMThemeManager>(); }

Strong<UIImage> MMThemeManager::imageNamed(NSStringArg name) const {
    return objc::msg<Strong<UIImage>(NSString*)>(this, SEL_("imageNamed:"), HostStr(name.view()));
}

Strong<UIImage> MMThemeManager::svgImageNamed(NSStringArg name, CGSize size, UIColor* color) const {
    return objc::msg<Strong<UIImage>(NSString*, CGSize, UIColor*, CGFloat, CGFloat, bool)>(
        this, SEL_("svgImageNamed:size:color:alpha:angle:ignoreNotFound:"), HostStr(name.view()), size, color, 1.0,
        0.0, false);
}
