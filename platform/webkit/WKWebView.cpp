/*
 * Runs a WebKitGTK page in an offscreen window and shows it in a UIKit view as a picture.
 * makeWithConfiguration builds the view tree and then the engine, which reads the configuration's
 * handlers and scripts. Loads, scripts and snapshots are asynchronous: their callbacks arrive
 * while the GLib loop is pumped, find the view again through a weak reference or the engine's
 * owner pointer, and lower the work counters that tell the main loop whether to wait. Finished
 * loads and scripts lead to a new snapshot, which becomes the content layer's contents. Without a
 * display there is no engine, and the methods that need one return early.
 */
#include "platform/webkit/WKWebView.h"

#include "platform/coregraphics/CGImage.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreen.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// Must equal the handler name spelled out in the script below, which posts to it by that name.
constexpr const char* kFocusHandler = "__lsPlatformFocus";

// The page tells the view when an editable element takes or loses focus.
constexpr const char* kFocusScript = R"JS((function(){
function ed(e){if(!e){return false;}var t=(e.tagName||'').toLowerCase();return t==='input'||t==='textarea'||!!e.isContentEditable;}
function post(v){try{window.webkit.messageHandlers.__lsPlatformFocus.postMessage(v);}catch(e){}}
document.addEventListener('focusin',function(e){if(ed(e.target)){post(true);}},true);
document.addEventListener('focusout',function(e){if(ed(e.target)){post(false);}},true);
})();)JS";

// Engine state shared by the whole process; context stays null until ensureGtk succeeds, and
// reason is set when it fails.
struct Gtk {
    bool tried = false;
    bool available = false;
    std::string reason;
    WebKitWebContext* context = nullptr;
};

// Allocated once and never freed, so it can still be used while other static objects are being
// destroyed.
Gtk& gtk() {
    static Gtk* s = new Gtk;
    return *s;
}

// Runs what is ready without blocking and tells whether anything ran.
bool pumpGLib() {
    bool did = false;
    // Bounded, so that a source that re-arms itself cannot hold the loop.
    for (int i = 0; i < 200 && g_main_context_iteration(nullptr, FALSE); ++i) did = true;
    return did;
}

// Declared early because ensureGtk registers it, while its body needs the full Engine type.
bool engineBusy();

// Tries once per process and remembers the outcome: after a failure, later calls return false at
// once, even if a display has appeared since.
bool ensureGtk() {
    Gtk& g = gtk();
    if (g.tried) return g.available;
    g.tried = true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        g.reason = "no display (DISPLAY is not set); run under xvfb-run";
        return false;
    }
    // The engine's windows are offscreen: nothing reads them through the
    // accessibility bus, which a virtual display often lacks (its bridge then
    // waits for it and keeps what it set up for good).
    setenv("NO_AT_BRIDGE", "1", 0);
    // The variable above has to be in the environment before GTK starts; its last argument, 0,
    // leaves a value that the user has set untouched.
    if (!gtk_init_check(nullptr, nullptr)) {
        g.reason = std::string("the display ") + (display ? display : "") + " cannot be opened";
        return false;
    }
    // Page data (local storage, caches) lives in the app's container, as the
    // phone keeps it in the app's own library.
    const std::string base = LSPlatformContainerRoot() + "/Library/WebKit";
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", (base + "/Data").c_str(), "base-cache-directory", (base + "/Caches").c_str(), nullptr);
    g.context = webkit_web_context_new_with_website_data_manager(data);
    // The context holds its own reference to the data manager, so the local one is given up.
    g_object_unref(data);
    g.available = true;
    // The engine's loads, scripts and snapshots count as background work,
    // so that a program on the lockstep clock lets them finish.
    LSPlatformSetMainLoopPump(&pumpGLib, &engineBusy);
    return true;
}

// Converts by way of JSON text, so only what JSON can express gets across. Undefined, or a value
// with no JSON form such as a function, becomes null.
Strong<NSObject> objectFromJSC(JSCValue* value) {
    if (!value || jsc_value_is_undefined(value)) return nullptr;
    char* json = jsc_value_to_json(value, 0);
    if (!json) return nullptr;
    Strong<NSData> data = NSData::dataWithString(json);
    g_free(json);
    // Fragments must be allowed because a script may yield a bare value: the focus script's
    // post(true) arrives as the text true, not as an array or object.
    return NSJSONSerialization::JSONObjectWithData(data, NSJSONReadingFragmentsAllowed);
}

// Works without a GError too: the code is then 1 and the fallback becomes the message.
Strong<NSError> engineError(const GError* error, const char* fallback) {
    return NSError::make("WKErrorDomain", error ? error->code : 1, error && error->message ? error->message : fallback);
}

CGImageRef imageFromSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (w <= 0 || h <= 0) return nullptr;
    // The format flags describe cairo's 32-bit ARGB pixels on a little-endian machine:
    // premultiplied, alpha in the top byte. The stride is passed along because a row may be longer
    // than width × 4 bytes.
    return CGImageCreateWithPixels(static_cast<size_t>(w), static_cast<size_t>(h),
                                   static_cast<size_t>(cairo_image_surface_get_stride(surface)),
                                   kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little,
                                   cairo_image_surface_get_data(surface));
}

// Carries a completion through a C callback's data pointer. The weak reference lets the view go
// away while the engine is still working.
template <class F>
struct Pending {
    Weak<WKWebView> view;
    F completion;
};

} // namespace

// Asking is enough to start GTK, so the first call may take time and sets up the shared context.
bool LSWebKitAvailable() { return ensureGtk(); }

std::string LSWebKitUnavailableReason() {
    ensureGtk();
    return gtk().reason;
}

// The exception applies to one host, in the context that all web views here share. Returns false
// without a display, for an empty host, or when the PEM text cannot be parsed.
bool LSWebKitTrustCertificate(const std::string& pem, const std::string& host) {
    if (!ensureGtk() || host.empty()) return false;
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_pem(pem.c_str(), static_cast<gssize>(pem.size()), &error);
    if (error) g_error_free(error);
    if (!certificate) return false;
    webkit_web_context_allow_tls_certificate_for_host(gtk().context, certificate, host.c_str());
    g_object_unref(certificate);
    return true;
}

// ---------------------------------------------------------------------------

OBJC_CLASS_IMPL(WKScriptMessage, NSObject) {}

// The message does not own its view: the result is null once the view is gone, and the caller must
// hold its own reference to keep it.
WKWebView* WKScriptMessage::webView() const {
    Strong<NSObject> v = m_webView.lock();
    return objc::as<WKWebView>(v.get());
}

OBJC_CLASS_IMPL(WKUserScript, NSObject) {}

Strong<WKUserScript> WKUserScript::make(NSStringArg source, WKUserScriptInjectionTime time, bool forMainFrameOnly) {
    auto s = objc::make<WKUserScript>();
    s->m_source = source.str();
    s->m_time = time;
    s->m_mainFrameOnly = forMainFrameOnly;
    return s;
}

OBJC_CLASS_IMPL(WKUserContentController, NSObject) {}

// Handlers are held weakly, so the owner must keep them alive. A second handler under the same
// name replaces the first, and because deliverMessage looks the handler up for each message, the
// new one takes effect at once.
void WKUserContentController::addScriptMessageHandler(NSObject* handler, NSStringArg name) {
    if (!handler || name.view().empty()) return;
    m_handlers[name.str()] = handler;
}

void WKUserContentController::removeScriptMessageHandlerForName(NSStringArg name) { m_handlers.erase(name.str()); }

void WKUserContentController::addUserScript(WKUserScript* script) {
    if (script) m_scripts.emplace_back(script);
}

// Lists the registered names, including those whose handler has since died; handlerForName returns
// null for these.
std::vector<std::string> WKUserContentController::handlerNames() const {
    std::vector<std::string> out;
    for (const auto& [name, handler] : m_handlers) out.push_back(name);
    return out;
}

Strong<NSObject> WKUserContentController::handlerForName(const std::string& name) const {
    auto it = m_handlers.find(name);
    return it == m_handlers.end() ? nullptr : it->second.lock();
}

OBJC_CLASS_IMPL(WKWebViewConfiguration, NSObject) {}

Strong<WKWebViewConfiguration> WKWebViewConfiguration::make() {
    auto c = objc::make<WKWebViewConfiguration>();
    c->m_controller = objc::make<WKUserContentController>();
    return c;
}

OBJC_CLASS_IMPL(WKNavigationAction, NSObject) {}

// ---------------------------------------------------------------------------
// The content view

struct LSWKContentViewImpl {
    static void LSWKContentView_setupClass(Class cls);

static bool Content_canBecomeFirstResponder(LSWKContentView*, SEL) { return true; }

static bool Content_resignFirstResponder(LSWKContentView* self, SEL) {
    // Must be read before the superclass call, which ends the first responder state; only a real
    // change should blur the page and hide the keyboard.
    const bool wasFirst = self->isFirstResponder();
    if (!objc::sendSuper<bool>(self, LSWKContentView::class_(), SEL_("resignFirstResponder"))) return false;
    if (!wasFirst) return true;
    // Blurring makes the page report a lost focus, which comes back to pageFocusChanged(false). By
    // then this view is no longer first responder, so the round trip ends there.
    Strong<NSObject> owner = self->m_webView.lock();
    if (auto* web = objc::as<WKWebView>(owner.get()))
        web->evaluateJavaScript("if(document.activeElement&&document.activeElement.blur){document.activeElement.blur();}");
    LSKeyboardHide();
    return true;
}

};

OBJC_CLASS_IMPL_NAMED_WITH(LSWKContentView, "WKContentView", UIView, LSWKContentViewImpl) {
    objc::class_addMethod(cls, SEL_("canBecomeFirstResponder"), &Content_canBecomeFirstResponder);
    objc::class_addMethod(cls, SEL_("resignFirstResponder"), &Content_resignFirstResponder);
}

// ---------------------------------------------------------------------------
// The engine

namespace {
// Every engine enters itself here on construction and leaves on destruction, so the raw pointers
// are valid for as long as they are in the set.
std::set<WKWebView::Engine*>& liveEngines() {
    static auto* s = new std::set<WKWebView::Engine*>;
    return *s;
}
} // namespace

// The GTK side of one web view. Its address is the user data of the signal handlers, so it must
// not move. The owner pointer is raw and the view's destructor clears it; callbacks check it
// before use.
struct WKWebView::Engine {
    WKWebView* owner = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* manager = nullptr;
    std::vector<std::string> channels;
    int width = 0, height = 0;
    double scale = 1;
    // What was asked of the engine and has not come back yet.
    int loads = 0, snapshots = 0, scripts = 0;
    std::chrono::steady_clock::time_point lastAsked;
    // Snapshots asked for while the page is brought to draw a frame.
    std::vector<std::function<void(UIImage*)>> snapshotWaiters;
    // frameWait is the number of the wait in progress, 0 when there is none; frameGenerations only
    // counts up, so that a late answer can be told from the current one.
    uint64_t frameWait = 0, frameGenerations = 0;
    // GLib source id of the fallback timer, 0 when none is running.
    guint frameTimeout = 0;

    Engine() { liveEngines().insert(this); }
    // Each request also restarts the ten seconds that busy() allows.
    void beginWork(int& counter) {
        ++counter;
        lastAsked = std::chrono::steady_clock::now();
    }
    // Stops at zero, because a finished load or a dead web process resets its counter directly.
    void endWork(int& counter) {
        if (counter > 0) --counter;
    }
    bool busy(std::chrono::steady_clock::time_point now) const {
        // A page that never finishes (an address that does not answer)
        // holds no one up for long.
        if (!owner || now - lastAsked > std::chrono::seconds(10)) return false;
        return loads > 0 || snapshots > 0 || scripts > 0 || (view && webkit_web_view_is_loading(view));
    }

    // Signals are disconnected before the widgets are destroyed, so that nothing emitted during
    // teardown reaches this object. Removing the timer also frees its data, and destroying the
    // window takes the web view inside it along.
    ~Engine() {
        liveEngines().erase(this);
        if (frameTimeout) g_source_remove(frameTimeout);
        if (view) g_signal_handlers_disconnect_by_data(view, this);
        if (manager) {
            g_signal_handlers_disconnect_by_data(manager, this);
            g_object_unref(manager);
        }
        if (window) gtk_widget_destroy(window);
    }
};

namespace {

bool engineBusy() {
    // One clock reading serves all engines, so they are judged at the same moment.
    const auto now = std::chrono::steady_clock::now();
    for (const WKWebView::Engine* engine : liveEngines())
        if (engine->busy(now)) return true;
    return false;
}

} // namespace

struct WKWebViewImpl {
    static void WKWebView_setupClass(Class cls);

static Strong<WKScriptMessage> makeMessage(const std::string& name, Strong<NSObject> body, WKWebView* webView) {
    auto message = objc::make<WKScriptMessage>();
    message->m_name = NSStr(name);
    message->m_body = std::move(body);
    message->m_webView = webView;
    return message;
}

// One callback serves all channels; the signal's detail tells them apart.
static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* engine = static_cast<WKWebView::Engine*>(data);
    if (!engine->owner) return;
    // The signal's detail is the handler's name; read it back from the
    // emission, which the manager does not hand over otherwise.
    GSignalInvocationHint* hint = g_signal_get_invocation_hint(engine->manager);
    const char* name = hint && hint->detail ? g_quark_to_string(hint->detail) : nullptr;
    if (!name) return;
    // The app's handler may drop the last outside reference to the view, so it is held until
    // delivery is over.
    Strong<WKWebView> keep(engine->owner);
    keep->deliverMessage(name, objectFromJSC(webkit_javascript_result_get_js_value(result)));
}

static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* engine = static_cast<WKWebView::Engine*>(data);
    if (event != WEBKIT_LOAD_FINISHED || !engine->owner) return;
    // Cleared rather than lowered: two load calls bring the count to 2, and a single finish event
    // brings it to 0. If another load is still running, busy() sees it through
    // webkit_web_view_is_loading.
    engine->loads = 0;
    Strong<WKWebView> view(engine->owner);
    ++view->m_finishedLoads;
    // Only queues the snapshot; its pixels arrive later, so the delegate hears of the finished
    // load before they are shown.
    view->takeSnapshot(nullptr);
    Strong<NSObject> delegate(view->navigationDelegate());
    SEL sel = SEL_("webView:didFinishNavigation:");
    if (delegate && delegate->respondsToSelector(sel))
        objc::send<void>(delegate.get(), sel, static_cast<NSObject*>(view.get()), static_cast<NSObject*>(nullptr));
}

// Returning FALSE leaves the choice to the engine, as happens for other decision types and when
// the delegate does not implement the method. TRUE promises an answer, which the delegate may give
// later.
static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
    auto* engine = static_cast<WKWebView::Engine*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION || !engine->owner) return FALSE;
    Strong<WKWebView> view(engine->owner);
    Strong<NSObject> delegate(view->navigationDelegate());
    SEL sel = SEL_("webView:decidePolicyForNavigationAction:decisionHandler:");
    if (!delegate || !delegate->respondsToSelector(sel)) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    auto nav = objc::make<WKNavigationAction>();
    if (Strong<NSURL> url = NSURL::URLWithString(uri ? uri : "")) nav->m_request = NSURLRequest::requestWithURL(url);
    // The decision must outlive this callback, as the delegate may answer after it returns; the
    // handler gives the reference back.
    g_object_ref(decision);
    // Shared by copies of the block, so that only the first answer counts; a second one would
    // release the decision twice.
    auto decided = std::make_shared<bool>(false);
    auto handler = objc::makeBlock<void(NSInteger)>([decision, decided](NSInteger policy) {
        if (*decided) return;
        *decided = true;
        // Any value other than allow cancels the navigation.
        if (policy == WKNavigationActionPolicyAllow) webkit_policy_decision_use(decision);
        else webkit_policy_decision_ignore(decision);
        g_object_unref(decision);
    });
    objc::send<void>(delegate.get(), sel, static_cast<NSObject*>(view.get()), static_cast<NSObject*>(nav.get()),
                     static_cast<NSObject*>(handler.get()));
    return TRUE;
}

static void onProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    auto* engine = static_cast<WKWebView::Engine*>(data);
    // The dead process will not finish its load, so the count is cleared here, or the engine would
    // go on counting as busy until the time limit.
    engine->loads = 0;
    if (!engine->owner) return;
    Strong<WKWebView> view(engine->owner);
    Strong<NSObject> delegate(view->navigationDelegate());
    SEL sel = SEL_("webViewWebContentProcessDidTerminate:");
    if (delegate && delegate->respondsToSelector(sel)) objc::send<void>(delegate.get(), sel, static_cast<NSObject*>(view.get()));
}

// Order matters: handlers and scripts go into the manager first, then the view is created with it,
// then the view goes into its window. If GTK is not available, m_engine stays null.
static void buildEngine(WKWebView* self) {
    if (!ensureGtk()) return;
    auto engine = std::make_unique<WKWebView::Engine>();
    engine->owner = self;
    // Never below 1, so sizes and zoom stay usable whatever the screen reports.
    engine->scale = std::max(1.0, UIScreen::mainScreen()->scale());
    engine->manager = webkit_user_content_manager_new();
    WKUserContentController* controller = self->m_configuration ? self->m_configuration->userContentController() : nullptr;
    std::vector<std::string> names = controller ? controller->handlerNames() : std::vector<std::string>();
    names.push_back(kFocusHandler);
    for (const std::string& name : names) {
        const std::string signal = "script-message-received::" + name;
        // Connected before the handler is registered, so that no message can arrive with nobody
        // listening.
        g_signal_connect(engine->manager, signal.c_str(), G_CALLBACK(onScriptMessage), engine.get());
        webkit_user_content_manager_register_script_message_handler(engine->manager, name.c_str());
        engine->channels.push_back(name);
    }
    auto addScript = [&](const std::string& source, bool atStart, bool mainOnly) {
        WebKitUserScript* script = webkit_user_script_new(
            source.c_str(), mainOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            atStart ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
        webkit_user_content_manager_add_script(engine->manager, script);
        webkit_user_script_unref(script);
    };
    // Injected at document start so that its listeners are in place before the page's own content
    // can take focus; main frame only.
    addScript(kFocusScript, true, true);
    if (controller) {
        for (const Strong<WKUserScript>& s : controller->userScripts())
            addScript(s->source(), s->injectionTime() == WKUserScriptInjectionTimeAtDocumentStart, s->isForMainFrameOnly());
    }
    // Context and manager can only be given while the view is being constructed, hence
    // g_object_new.
    engine->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", gtk().context,
                                                "user-content-manager", engine->manager, nullptr));
    // A clear background lets whatever lies behind the view show through where the page paints
    // nothing.
    GdkRGBA clear = {0, 0, 0, 0};
    webkit_web_view_set_background_color(engine->view, &clear);
    // The page lays out in points and is drawn in pixels of the main screen.
    webkit_web_view_set_zoom_level(engine->view, engine->scale);
    engine->window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(engine->window), GTK_WIDGET(engine->view));
    // Passing the raw pointer works because moving the unique_ptr below does not move the engine
    // itself.
    g_signal_connect(engine->view, "load-changed", G_CALLBACK(onLoadChanged), engine.get());
    g_signal_connect(engine->view, "decide-policy", G_CALLBACK(onDecidePolicy), engine.get());
    g_signal_connect(engine->view, "web-process-terminated", G_CALLBACK(onProcessTerminated), engine.get());
    // Has to come before resizeEngine, which does nothing while m_engine is null.
    self->m_engine = std::move(engine);
    self->resizeEngine();
    gtk_widget_show_all(self->m_engine->window);
}

// --- runtime methods

static Strong<UIView> Web_initWithFrame(WKWebView* self, SEL, CGRect frame) {
    // The engine does not exist yet, so size changes made by the superclass initializer do not
    // reach GTK.
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, WKWebView::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    self->m_scrollView = UIView::make<UIScrollView>(self->bounds());
    self->m_scrollView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->m_contentView = UIView::make<LSWKContentView>(self->bounds());
    // A weak back reference, since the web view already owns the content view.
    self->m_contentView->m_webView = self;
    self->m_contentView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Until a new snapshot arrives, the last one is stretched to the new size.
    self->m_contentView->layer()->setContentsGravity(kCAGravityResize);
    self->m_scrollView->addSubview(self->m_contentView);
    self->addSubview(self->m_scrollView);
    return v;
}

// Frame and bounds can each change the size, so both setters pass it on; resizeEngine ignores a
// repeat of the same pixel size.
static void Web_setFrame(WKWebView* self, SEL, CGRect frame) {
    objc::sendSuper<void>(self, WKWebView::class_(), SEL_("setFrame:"), frame);
    self->resizeEngine();
}

static void Web_setBounds(WKWebView* self, SEL, CGRect bounds) {
    objc::sendSuper<void>(self, WKWebView::class_(), SEL_("setBounds:"), bounds);
    self->resizeEngine();
}

};

OBJC_CLASS_IMPL_WITH(WKWebView, UIView, WKWebViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Web_initWithFrame);
    objc::class_addMethod(cls, SEL_("setFrame:"), &Web_setFrame);
    objc::class_addMethod(cls, SEL_("setBounds:"), &Web_setBounds);
}

// Clears the owner first, so that signal callbacks during the engine's teardown find no view to
// call.
WKWebView::~WKWebView() {
    if (m_engine) m_engine->owner = nullptr;
}

Strong<WKWebView> WKWebView::makeWithConfiguration(const CGRect& frame, WKWebViewConfiguration* configuration) {
    Strong<NSObject> obj = objc::class_createInstance(WKWebView::class_());
    auto* view = objc::as<WKWebView>(obj.get());
    if (!view) return nullptr;
    // Set before anything else because buildEngine reads handlers and scripts from it. Without a
    // configuration the view gets a fresh one with its own controller.
    view->m_configuration = configuration ? Strong<WKWebViewConfiguration>(configuration) : WKWebViewConfiguration::make();
    Strong<UIView> inited = view->initWithFrame(frame);
    auto* web = objc::as<WKWebView>(inited.get());
    if (!web) return nullptr;
    WKWebViewImpl::buildEngine(web);
    return Strong<WKWebView>(web);
}

void WKWebView::resizeEngine() {
    if (!m_engine) return;
    const CGSize size = bounds().size;
    // Points to whole pixels: 100.5 points at scale 3 is 301.5, rounded to 302. An empty view
    // still gets one pixel, as a widget cannot have zero size.
    const int w = std::max(1, static_cast<int>(std::lround(size.width * m_engine->scale)));
    const int h = std::max(1, static_cast<int>(std::lround(size.height * m_engine->scale)));
    if (w == m_engine->width && h == m_engine->height) return;
    m_engine->width = w;
    m_engine->height = h;
    gtk_widget_set_size_request(GTK_WIDGET(m_engine->view), w, h);
    gtk_window_resize(GTK_WINDOW(m_engine->window), w, h);
}

void WKWebView::loadHTMLString(NSStringArg html, Arg<NSURL> baseURL) {
    if (!m_engine) return;
    Strong<NSString> base = baseURL ? baseURL->absoluteString() : nullptr;
    // Counted before the engine is asked, so the work is already visible to busy() when the first
    // callback comes.
    m_engine->beginWork(m_engine->loads);
    webkit_web_view_load_html(m_engine->view, html.str().c_str(), base ? base->UTF8String() : nullptr);
}

void WKWebView::loadRequest(Arg<NSURLRequest> request) {
    if (!m_engine || !request || !request->URL()) return;
    m_engine->beginWork(m_engine->loads);
    webkit_web_view_load_uri(m_engine->view, request->URL()->absoluteString()->UTF8String());
}

Strong<NSURL> WKWebView::URL() const {
    if (!m_engine) return nullptr;
    const char* uri = webkit_web_view_get_uri(m_engine->view);
    return uri && *uri ? NSURL::URLWithString(uri) : nullptr;
}

bool WKWebView::isLoading() const { return m_engine && webkit_web_view_is_loading(m_engine->view); }

// Without an engine the completion gets an error before this call returns; otherwise it runs later
// from the GLib loop, and only if the view still exists.
void WKWebView::evaluateJavaScript(NSStringArg script, WKJavaScriptCompletion completion) {
    if (!m_engine) {
        if (completion) completion(nullptr, engineError(nullptr, LSWebKitUnavailableReason().c_str()));
        return;
    }
    m_engine->beginWork(m_engine->scripts);
    auto* pending = new Pending<WKJavaScriptCompletion>{Weak<WKWebView>(this), std::move(completion)};
    const std::string source = script.str();
    webkit_web_view_evaluate_javascript(
        m_engine->view, source.c_str(), static_cast<gssize>(source.size()), nullptr, nullptr, nullptr,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            // Takes ownership back from the C pointer, so the box is freed on every way out.
            std::unique_ptr<Pending<WKJavaScriptCompletion>> p(static_cast<Pending<WKJavaScriptCompletion>*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
            Strong<NSObject> out = objectFromJSC(value);
            // A null value alone marks failure: a script that yields undefined succeeds with
            // neither result nor error.
            Strong<NSError> err = value ? nullptr : engineError(error, "the script failed");
            if (value) g_object_unref(value);
            if (error) g_error_free(error);
            Strong<WKWebView> view = p->view.lock();
            // Lowered before the completion runs, so work that it starts is counted afresh.
            if (view && view->m_engine) view->m_engine->endWork(view->m_engine->scripts);
            if (p->completion && view) p->completion(out.get(), err.get());
            // What the script changed is drawn again, as the page repaints
            // itself on a phone; only a view in a window shows its pixels.
            if (view && view->m_engine && view->window()) view->takeSnapshot(nullptr);
        },
        pending);
}

struct WKWebViewSnapshots {

// The page's pixels exist once it has drawn a frame: a snapshot asked for
// before (right after a load, or after a change the page made) comes back
// empty. It waits for the second frame from now, in a world of its own so
// that the page's scripts cannot stand in for the frame callback; a page
// that draws no frames (nothing to draw) is snapshot after a short wait.
static constexpr const char* kNextFrameScript =
    "return await new Promise(function(done){var over=false;function end(){if(!over){over=true;done(true);}}"
    "requestAnimationFrame(function(){requestAnimationFrame(end);});setTimeout(end,500);});";
static constexpr const char* kPlatformWorld = "lustrine-platform";

using SnapshotDone = std::function<void(UIImage*)>;

struct SnapshotRound {
    Weak<WKWebView> view;
    std::vector<SnapshotDone> completions;
};

struct FrameWait {
    Weak<WKWebView> view;
    uint64_t generation = 0;
};

// Asks for one picture on behalf of all the waiting completions; the view must have an engine.
static void snapshotNow(WKWebView* view, std::vector<SnapshotDone> completions) {
    auto* round = new SnapshotRound{Weak<WKWebView>(view), std::move(completions)};
    webkit_web_view_get_snapshot(
        view->m_engine->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND, nullptr,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<SnapshotRound> r(static_cast<SnapshotRound*>(data));
            GError* error = nullptr;
            cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(object), result, &error);
            if (error) g_error_free(error);
            CGImageRef image = imageFromSurface(surface);
            if (surface) cairo_surface_destroy(surface);
            Strong<WKWebView> view = r->view.lock();
            if (!view || !view->m_engine) return;
            Strong<UIImage> ui;
            // If the snapshot failed, the layer keeps its previous picture and the completions
            // receive null.
            if (image) {
                const double scale = view->m_engine->scale;
                ui = UIImage::imageWithCGImage(image, scale);
                view->m_contentView->layer()->setContents(image);
                view->m_contentView->layer()->setContentsScale(scale);
            }
            // takeSnapshot raised the counter once per request, so it is lowered once per
            // completion: three requests answered by one picture go from 3 to 0.
            for (SnapshotDone& done : r->completions) {
                if (view->m_engine) view->m_engine->endWork(view->m_engine->snapshots);
                if (done) done(ui.get());
            }
        },
        round);
}

// The frame came (or the wait for it ended): one snapshot answers everyone
// who asked meanwhile.
static void frameReady(WKWebView* view, uint64_t generation) {
    // Both the script's answer and the timer end up here, and only the first one counts. If the
    // timer ends wait 5 and wait 6 has begun, a late answer for 5 does not match and is ignored.
    if (!view || !view->m_engine || view->m_engine->frameWait != generation) return;
    WKWebView::Engine* engine = view->m_engine.get();
    // Reset before the snapshot is taken, so that a request made from now on starts a new wait
    // instead of joining a finished one.
    engine->frameWait = 0;
    if (engine->frameTimeout) {
        g_source_remove(engine->frameTimeout);
        engine->frameTimeout = 0;
    }
    // The list is emptied here, so each completion belongs to exactly one round.
    std::vector<SnapshotDone> completions = std::move(engine->snapshotWaiters);
    engine->snapshotWaiters.clear();
    snapshotNow(view, std::move(completions));
}

// Starts two racing waits, a script in the page and a timer, each with its own FrameWait to free.
// Numbers start at 1, which leaves 0 to mean no wait.
static void waitForFrame(WKWebView* view) {
    WKWebView::Engine* engine = view->m_engine.get();
    const uint64_t generation = ++engine->frameGenerations;
    engine->frameWait = generation;
    webkit_web_view_call_async_javascript_function(
        engine->view, kNextFrameScript, -1, nullptr, kPlatformWorld, nullptr, nullptr,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<FrameWait> w(static_cast<FrameWait*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(object), result, &error);
            // Value and error are only released: even a failed script ends the wait, and the
            // snapshot is tried anyway.
            if (value) g_object_unref(value);
            if (error) g_error_free(error);
            Strong<WKWebView> v = w->view.lock();
            frameReady(v.get(), w->generation);
        },
        new FrameWait{Weak<WKWebView>(view), generation});
    // The page's answer does not always come (a busy or throttled page):
    // the snapshot is taken after a second in any case.
    engine->frameTimeout = g_timeout_add_full(
        G_PRIORITY_DEFAULT, 1000,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<FrameWait*>(data);
            Strong<WKWebView> v = w->view.lock();
            // Returning G_SOURCE_REMOVE already ends this source, so its id is cleared first;
            // otherwise frameReady would remove it as well.
            if (v && v->m_engine && v->m_engine->frameWait == w->generation) v->m_engine->frameTimeout = 0;
            frameReady(v.get(), w->generation);
            return G_SOURCE_REMOVE;
        },
        new FrameWait{Weak<WKWebView>(view), generation}, [](gpointer data) { delete static_cast<FrameWait*>(data); });
}

};

void WKWebView::takeSnapshot(std::function<void(UIImage*)> completion) {
    if (!m_engine) {
        if (completion) completion(nullptr);
        return;
    }
    m_engine->beginWork(m_engine->snapshots);
    // A null completion is queued too, since such a call still refreshes the layer.
    m_engine->snapshotWaiters.push_back(std::move(completion));
    // Requests made during a wait join it, so several changes in quick succession cost one
    // snapshot.
    if (!m_engine->frameWait) WKWebViewSnapshots::waitForFrame(this);
}

void WKWebView::terminateContentProcess() {
    if (m_engine) webkit_web_view_terminate_web_process(m_engine->view);
}

// Focus reports stay internal; other names go to the app's handler, and a message is dropped when
// that handler is gone or lacks the method.
void WKWebView::deliverMessage(const std::string& name, Strong<NSObject> body) {
    if (name == kFocusHandler) {
        auto* n = dynamic_cast<NSNumber*>(body.get());
        // Anything but a true number counts as focus lost.
        pageFocusChanged(n && n->boolValue());
        return;
    }
    WKUserContentController* controller = m_configuration ? m_configuration->userContentController() : nullptr;
    Strong<NSObject> handler = controller ? controller->handlerForName(name) : nullptr;
    SEL sel = SEL_("userContentController:didReceiveScriptMessage:");
    if (!handler || !handler->respondsToSelector(sel)) return;
    Strong<WKScriptMessage> message = WKWebViewImpl::makeMessage(name, std::move(body), this);
    objc::send<void>(handler.get(), sel, static_cast<NSObject*>(controller), static_cast<NSObject*>(message.get()));
}

void WKWebView::pageFocusChanged(bool focused) {
    if (focused) {
        // The keyboard appears only if the content view really became first responder.
        if (m_contentView->becomeFirstResponder()) LSKeyboardShow();
        return;
    }
    // Resigning also hides the keyboard, through Content_resignFirstResponder. The check avoids
    // doing so when the focus was already given up on the UIKit side.
    if (m_contentView->isFirstResponder()) m_contentView->resignFirstResponder();
}
