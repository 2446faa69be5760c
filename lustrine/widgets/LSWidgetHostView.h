#pragma once
// The widget card of the session list (and of the settings screen's
// preview): a background picture and a content container holding the native
// canvas or the web view, all read from the settings. It rebuilds only what
// changed: the background when its asset changes, the content when its key
// (the whole text's SHA-256 and the card size, or the address) changes.

#include "lustrine/widgets/LSWidgetCanvasView.h"
#include "lustrine/widgets/LSWidgetWebView.h"
#include "platform/uikit/UIImageView.h"

#include <string>

class LSWidgetHostView : public UIView {
    OBJC_CLASS(LSWidgetHostView)
public:
    LSWidgetHostView() = default;

    void configureFromSettings() { objc::send<void>(this, SEL_("configureFromSettings")); }
    void forceReconfigure() { objc::send<void>(this, SEL_("forceReconfigure")); }
    void tickRefresh() { objc::send<void>(this, SEL_("tickRefresh")); }

    UIImageView* bgView() const { return m_bgView.get(); }
    UIView* contentContainer() const { return m_contentContainer.get(); }
    LSWidgetCanvasView* canvas() const { return m_canvas.get(); }
    LSWidgetWebView* webView() const { return m_webView.get(); }
    const std::string& lastScriptHash() const { return m_lastScriptHash; }
    /// Renders and loads so far (tests).
    size_t renderCount() const { return m_renders; }
    size_t loadCount() const { return m_loads; }

private:
    friend struct LSWidgetHostViewImpl;

    Strong<UIImageView> m_bgView;
    Strong<UIView> m_contentContainer;
    Strong<LSWidgetCanvasView> m_canvas;
    Strong<LSWidgetWebView> m_webView;
    std::string m_lastScriptHash;
    std::string m_lastBgAsset;
    bool m_bgApplied = false;
    double m_lastBgScale = -1, m_lastBgOffX = 0, m_lastBgOffY = 0;
    NSInteger m_lastRenderMode = -1;
    size_t m_renders = 0, m_loads = 0;
};

/// The native script the card draws: the own script, else the template's
/// (template 0 for an HTML template or a negative index).
std::string LSWidgetNativeScript();
/// The page the card loads in HTML mode: the own page, else the template's
/// (template 3 unless the index names an HTML template).
std::string LSWidgetHTMLPage();
