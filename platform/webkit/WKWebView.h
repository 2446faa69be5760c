#pragma once
// The web view, on WebKitGTK. What it offers is what the widget card needs:
// script message handlers by name, scripts added to every page, evaluating
// a script, loading an HTML string with a base address or a request, the
// current address, the navigation delegate's policy, finish and
// content-process-ended calls, and the page's pixels for the renderer.
//
// The engine draws into an offscreen window at the main screen's scale; the
// page lays out at the view's size in points. A snapshot of it becomes the
// contents of the view's content view ("WKContentView") after each load, on
// takeSnapshot and, for a view in a window, after each evaluated script;
// each is taken once the page has drawn its next frame (a page that has not
// drawn yet would give an empty picture). Changes a page makes on its own
// timers show at the next of these. The engine runs its own
// event loop on the main thread, which the platform's run loop turns
// (LSPlatformSetMainLoopPump); script results, messages, navigation calls
// and process ends arrive from there. Loads, scripts and snapshots that have
// not come back count as background work (LSPlatformWaitForBackgroundWork),
// each for at most 10 s after it was asked, so a program on the lockstep
// clock shows a page once it is drawn.
//
// Input focus: when the page focuses an input, a text area or an editable
// element, the content view becomes first responder and the keyboard comes
// up (UIKeyboard.h); when the content view resigns, the page's focus is
// taken away and the keyboard goes down.
//
// Differences from the phone's engine that callers must know:
// - a script message carries no frame or origin; a handler that cares checks
//   the web view's current address;
// - a navigation action does not tell a main frame from a sub-frame;
// - handlers are held weakly (the phone's engine retains them).
//
// The engine needs a display. Where none can be had (no DISPLAY),
// LSWebKitAvailable() is false, loads do nothing and completions report an error.

#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class WKWebView;

/// Whether the web engine can run here (a display could be opened).
bool LSWebKitAvailable();
/// Why it cannot, when it cannot.
std::string LSWebKitUnavailableReason();
/// Lets pages reach `host` over TLS with this certificate (PEM text) though
/// no authority signed it, as a phone does once its owner installed the
/// certificate. Answers whether it was taken (false for text that holds no
/// certificate, or without the engine). Tests use it for servers of their
/// own on 127.0.0.1, which an https page may not reach over plain http.
bool LSWebKitTrustCertificate(const std::string& pem, const std::string& host);

class WKScriptMessage : public NSObject {
    OBJC_CLASS(WKScriptMessage)
public:
    WKScriptMessage() = default;
    NSString* name() const { return m_name.get(); }
    /// The posted value as Foundation objects (dictionaries, arrays, strings,
    /// numbers, NSNull); nil when it cannot be represented.
    NSObject* body() const { return m_body.get(); }
    WKWebView* webView() const;

private:
    friend struct WKWebViewImpl;

    Strong<NSString> m_name;
    Strong<NSObject> m_body;
    Weak<NSObject> m_webView;
};

enum WKUserScriptInjectionTime : NSInteger {
    WKUserScriptInjectionTimeAtDocumentStart = 0,
    WKUserScriptInjectionTimeAtDocumentEnd = 1,
};

class WKUserScript : public NSObject {
    OBJC_CLASS(WKUserScript)
public:
    WKUserScript() = default;
    static Strong<WKUserScript> make(NSStringArg source, WKUserScriptInjectionTime time, bool forMainFrameOnly);
    const std::string& source() const { return m_source; }
    WKUserScriptInjectionTime injectionTime() const { return m_time; }
    bool isForMainFrameOnly() const { return m_mainFrameOnly; }

private:
    std::string m_source;
    WKUserScriptInjectionTime m_time = WKUserScriptInjectionTimeAtDocumentStart;
    bool m_mainFrameOnly = true;
};

/// Handlers receive "userContentController:didReceiveScriptMessage:"
/// (WKUserContentController*, WKScriptMessage*) on the main thread.
class WKUserContentController : public NSObject {
    OBJC_CLASS(WKUserContentController)
public:
    WKUserContentController() = default;
    void addScriptMessageHandler(NSObject* handler, NSStringArg name);
    void removeScriptMessageHandlerForName(NSStringArg name);
    void addUserScript(WKUserScript* script);
    std::vector<std::string> handlerNames() const;
    Strong<NSObject> handlerForName(const std::string& name) const;
    const std::vector<Strong<WKUserScript>>& userScripts() const { return m_scripts; }

private:
    std::map<std::string, Weak<NSObject>> m_handlers;
    std::vector<Strong<WKUserScript>> m_scripts;
};

class WKWebViewConfiguration : public NSObject {
    OBJC_CLASS(WKWebViewConfiguration)
public:
    WKWebViewConfiguration() = default;
    static Strong<WKWebViewConfiguration> make();
    WKUserContentController* userContentController() const { return m_controller.get(); }
    void setUserContentController(WKUserContentController* c) { m_controller = c; }

private:
    Strong<WKUserContentController> m_controller;
};

/// What a navigation asks for.
class WKNavigationAction : public NSObject {
    OBJC_CLASS(WKNavigationAction)
public:
    WKNavigationAction() = default;
    NSURLRequest* request() const { return m_request.get(); }

private:
    friend struct WKWebViewImpl;

    Strong<NSURLRequest> m_request;
};

enum WKNavigationActionPolicy : NSInteger {
    WKNavigationActionPolicyCancel = 0,
    WKNavigationActionPolicyAllow = 1,
};

/// "WKContentView": the view that holds the page's pixels and takes the
/// text focus for the page.
class LSWKContentView : public UIView {
    OBJC_CLASS(LSWKContentView)
public:
    LSWKContentView() = default;

private:
    friend struct LSWKContentViewImpl;
    friend struct WKWebViewImpl;  // which sets the web view the content view belongs to

    Weak<NSObject> m_webView;
};

/// Completion of evaluateJavaScript: the script's value as Foundation objects
/// (nil for undefined), or an error.
using WKJavaScriptCompletion = std::function<void(Arg<NSObject> result, Arg<NSError> error)>;

/// The navigation delegate (held weakly) may answer:
///   "webView:decidePolicyForNavigationAction:decisionHandler:"
///       (WKWebView*, WKNavigationAction*, Block<void(NSInteger)>*)  — call the block with a policy
///   "webView:didFinishNavigation:"             (WKWebView*, NSObject* navigation: nil)
///   "webViewWebContentProcessDidTerminate:"    (WKWebView*)
class WKWebView : public UIView {
    OBJC_CLASS(WKWebView)
public:
    WKWebView() = default;
    ~WKWebView() override;

    /// "initWithFrame:configuration:". The page gets a channel for each
    /// handler name and each script the configuration has now; ones added
    /// later do not reach pages of this view.
    static Strong<WKWebView> makeWithConfiguration(const CGRect& frame, WKWebViewConfiguration* configuration);

    WKWebViewConfiguration* configuration() const { return m_configuration.get(); }
    NSObject* navigationDelegate() const { return m_navigationDelegate.borrow(); }
    void setNavigationDelegate(NSObject* d) { m_navigationDelegate = d; }
    UIScrollView* scrollView() const { return m_scrollView.get(); }
    LSWKContentView* contentView() const { return m_contentView.get(); }

    void loadHTMLString(NSStringArg html, Arg<NSURL> baseURL);
    void loadRequest(Arg<NSURLRequest> request);
    void evaluateJavaScript(NSStringArg script, WKJavaScriptCompletion completion = nullptr);
    /// The address of the page shown (the base address for an HTML string), or nil.
    Strong<NSURL> URL() const;
    bool isLoading() const;
    /// Loads that finished, in the order they did (tests).
    size_t finishedLoadCount() const { return m_finishedLoads; }

    /// Draws the page now: the image goes to the completion and becomes the
    /// content view's contents.
    void takeSnapshot(std::function<void(UIImage* image)> completion);
    /// Ends the page's content process, as a crash would (tests).
    void terminateContentProcess();

    // Engine side.
    struct Engine;

private:
    friend struct WKWebViewImpl;
    friend struct WKWebViewSnapshots;

    std::unique_ptr<Engine> m_engine;
    Strong<WKWebViewConfiguration> m_configuration;
    Weak<NSObject> m_navigationDelegate;
    Strong<UIScrollView> m_scrollView;
    Strong<LSWKContentView> m_contentView;
    size_t m_finishedLoads = 0;

    void resizeEngine();
    void deliverMessage(const std::string& name, Strong<NSObject> body);
    void pageFocusChanged(bool focused);
};
