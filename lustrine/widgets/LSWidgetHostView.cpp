#include "lustrine/widgets/LSWidgetHostView.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/widgets/LSWidgetEngine.h"
#include "lustrine/widgets/LSWidgetStorage.h"

#include <cstdio>

std::string LSWidgetNativeScript() {
    LSSettings* s = LSSettings::shared();
    if (!s) return LSWidgetEngine::templateScriptAtIndex(0);
    Strong<NSString> own = s->widgetScript();
    if (own && own->length() > 0) return own->str();
    const NSInteger t = s->widgetTemplate();
    return LSWidgetEngine::templateScriptAtIndex(t >= 0 && !LSWidgetEngine::templateIsHTMLAtIndex(t) ? t : 0);
}

std::string LSWidgetHTMLPage() {
    LSSettings* s = LSSettings::shared();
    Strong<NSString> own = s ? s->widgetHTMLScript() : nullptr;
    if (own && own->length() > 0) return own->str();
    const NSInteger t = s ? s->widgetTemplate() : 3;
    return LSWidgetEngine::templateScriptAtIndex(t >= 0 && LSWidgetEngine::templateIsHTMLAtIndex(t) ? t : 3);
}

struct LSWidgetHostViewImpl {
    static void LSWidgetHostView_setupClass(Class cls);

static std::string contentKey(const std::string& text, double w, double h) {
    char size[64];
    std::snprintf(size, sizeof size, "_%.0f_%.0f", w, h);
    return LSWidgetSHA256Hex(text) + size;
}

static Strong<UIView> Host_initWithFrame(LSWidgetHostView* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, LSWidgetHostView::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    self->setBackgroundColor(UIColor::clearColor());
    self->m_bgView = UIView::make<UIImageView>(self->bounds());
    self->m_bgView->setContentMode(UIViewContentModeScaleAspectFit);
    self->m_bgView->setClipsToBounds(true);
    self->m_bgView->setUserInteractionEnabled(false);
    self->m_bgView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->addSubview(self->m_bgView);
    self->m_contentContainer = UIView::make(self->bounds());
    self->m_contentContainer->setBackgroundColor(UIColor::clearColor());
    self->m_contentContainer->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->addSubview(self->m_contentContainer);
    self->m_lastBgScale = -1;
    LSWidgetInstallKeyboardObservers();
    self->m_lastRenderMode = -1;
    return v;
}

static void Host_layoutSubviews(LSWidgetHostView* self, SEL) {
    objc::sendSuper<void>(self, LSWidgetHostView::class_(), SEL_("layoutSubviews"));
    self->m_bgView->setFrame(self->bounds());
}

static void Host_configure(LSWidgetHostView* self, SEL) {
    LSSettings* s = LSSettings::shared();
    const CGSize size = self->bounds().size;
    if (!s || !(size.width > 0) || !(size.height > 0) || LSWidgetKeyboardShown()) return;
    const NSInteger mode = s->widgetRenderMode();
    const bool html = mode == 1;

    const bool interactive = html && s->widgetInteractiveEnabled();
    self->setUserInteractionEnabled(interactive);
    self->m_contentContainer->setUserInteractionEnabled(interactive);
    if (self->m_webView) self->m_webView->setUserInteractionEnabled(interactive);

    self->setClipsToBounds(s->widgetClipEnabled());
    self->layer()->setCornerRadius(s->widgetCornerEnabled() ? 14 : 0);

    Strong<NSString> asset = s->widgetBackgroundAsset();
    const std::string assetName = asset ? asset->str() : "";
    if (!self->m_bgApplied || assetName != self->m_lastBgAsset) {
        self->m_bgApplied = true;
        self->m_lastBgAsset = assetName;
        Strong<UIImage> image;
        if (!assetName.empty()) image = UIImage::imageWithContentsOfFile(LSWidgetRootPath()->stringByAppendingPathComponent(assetName));
        self->m_bgView->setImage(image);
    }
    const double bw = s->widgetBackgroundWidth() >= 1 ? s->widgetBackgroundWidth() : size.width;
    const double bh = s->widgetBackgroundHeight() >= 1 ? s->widgetBackgroundHeight() : size.height;
    self->m_bgView->setFrame(CGRectMake((size.width - bw) / 2, (size.height - bh) / 2, bw, bh));
    self->m_bgView->setContentMode(UIViewContentModeScaleAspectFill);
    self->m_bgView->setAlpha(s->widgetBackgroundOpacity() / 100.0);
    self->m_bgView->layer()->setCornerRadius(s->widgetBackgroundCorner());
    self->m_bgView->setClipsToBounds(s->widgetBackgroundCorner() > 0);

    if (mode != self->m_lastRenderMode) {
        self->m_lastRenderMode = mode;
        if (self->m_canvas) self->m_canvas->setHidden(mode != 0);
        if (self->m_webView) self->m_webView->setHidden(mode != 1);
    }

    // The transform goes first so that the frames below are laid in plain points.
    self->m_contentContainer->setTransform(CGAffineTransformIdentity);
    self->m_contentContainer->setFrame(self->bounds());

    if (!html) {
        if (!self->m_canvas) {
            self->m_canvas = UIView::make<LSWidgetCanvasView>(self->m_contentContainer->bounds());
            self->m_canvas->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            self->m_canvas->setBackgroundColor(UIColor::clearColor());
            self->m_canvas->setUserInteractionEnabled(false);
            self->m_contentContainer->addSubview(self->m_canvas);
        }
        self->m_canvas->setHidden(false);
        if (self->m_webView) self->m_webView->setHidden(true);
        const std::string script = LSWidgetNativeScript();
        const std::string key = contentKey(script, size.width, size.height);
        if (key != self->m_lastScriptHash) {
            self->m_lastScriptHash = key;
            ++self->m_renders;
            self->m_canvas->renderWithScript(script, size.width, size.height);
        }
    } else {
        if (!self->m_webView) {
            self->m_webView = UIView::make<LSWidgetWebView>(self->m_contentContainer->bounds());
            self->m_webView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            self->m_webView->setUserInteractionEnabled(interactive);
            self->m_contentContainer->addSubview(self->m_webView);
        }
        self->m_webView->setHidden(false);
        if (self->m_canvas) self->m_canvas->setHidden(true);
        Strong<NSString> own = s->widgetHTMLScript();
        const std::string page = own ? own->str() : "";
        if (page.starts_with("http://") || page.starts_with("https://")) {
            const std::string key = "url_" + LSWidgetSHA256Hex(page);
            if (key != self->m_lastScriptHash) {
                self->m_lastScriptHash = key;
                ++self->m_loads;
                self->m_webView->loadURL(page);
            }
        } else {
            const std::string text = LSWidgetHTMLPage();
            const std::string key = contentKey(text, size.width, size.height);
            if (key != self->m_lastScriptHash) {
                self->m_lastScriptHash = key;
                ++self->m_loads;
                self->m_webView->loadHTML(text, size.width, size.height);
            }
        }
    }

    const double scale = s->widgetContentScale();
    self->m_contentContainer->setTransform(CGAffineTransformTranslate(CGAffineTransformMakeScale(scale, scale),
                                                                      s->widgetContentOffsetX() / scale,
                                                                      s->widgetContentOffsetY() / scale));
}

static void Host_forceReconfigure(LSWidgetHostView* self, SEL) {
    self->m_lastScriptHash.clear();
    self->m_bgApplied = false;
    self->configureFromSettings();
}

static void Host_tickRefresh(LSWidgetHostView* self, SEL) {
    const CGSize size = self->bounds().size;
    LSSettings* s = LSSettings::shared();
    if (!s || LSWidgetKeyboardShown() || !(size.width > 0) || !(size.height > 0)) return;
    if (s->widgetRenderMode() != 1) {
        if (!self->m_canvas) return;
        ++self->m_renders;
        self->m_canvas->renderWithScript(LSWidgetNativeScript(), size.width, size.height);
        return;
    }
    if (self->m_webView) self->m_webView->refreshData(size.width, size.height);
}

static bool Host_endEditing(LSWidgetHostView* self, SEL, bool force) {
    if (LSWidgetKeyboardShown() && self->m_webView && !self->m_webView->isHidden()) return false;
    return objc::sendSuper<bool>(self, LSWidgetHostView::class_(), SEL_("endEditing:"), force);
}

};

OBJC_CLASS_IMPL_WITH(LSWidgetHostView, UIView, LSWidgetHostViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Host_initWithFrame);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Host_layoutSubviews);
    objc::class_addMethod(cls, SEL_("configureFromSettings"), &Host_configure);
    objc::class_addMethod(cls, SEL_("forceReconfigure"), &Host_forceReconfigure);
    objc::class_addMethod(cls, SEL_("tickRefresh"), &Host_tickRefresh);
    objc::class_addMethod(cls, SEL_("endEditing:"), &Host_endEditing);
}
