/*
 * Shows a widget's page in a web view and serves the page's storage requests. loadHTML and loadURL
 * both start with ensureWebView, which builds a new web view when the mode changes; loadHTML then
 * loads a full document, or only refreshes the data when text and size are the same. Page messages
 * reach handleMessage, which works on files under the assets folder and answers by running a
 * callback script in the page. The keyboard flag and the input lock are shared by all cards: the
 * first holds back refreshes, the second keeps focus in the page.
 */
#include "lustrine/widgets/LSWidgetWebView.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/widgets/LSWidgetEngine.h"
#include "lustrine/widgets/LSWidgetStorage.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSTypedAccess.h"
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIWindow.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Flags and the input lock

namespace {

// The keyboard observers set the first flag. The second is set by a page's lsInputLock message and
// cleared by another one or by the keyboard hiding.
bool s_keyboardShown = false;
bool s_inputLocked = false;

Original<bool()> orig_WKContentView_resignFirstResponder;

// The search begins with the view itself and gives nil for a view outside a widget card.
LSWidgetWebView* enclosingWidgetWebView(UIView* view) {
    for (UIView* v = view; v; v = v->superview())
        if (auto* w = objc::as<LSWidgetWebView>(v)) return w;
    return nullptr;
}

// One hidden or almost transparent ancestor is enough to count as not shown.
bool isShown(const UIView* view) {
    if (!view->window()) return false;
    for (const UIView* v = view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0.01) return false;
    return true;
}

// While the page holds the input lock, the list around the card cannot end
// the typing; the lock only holds for a card that is on screen and focused.
bool hook_WKContentView_resignFirstResponder(UIView* self, SEL cmd) {
    if (s_inputLocked && self->isFirstResponder()) {
        if (LSWidgetWebView* card = enclosingWidgetWebView(self); card && isShown(card)) return false;
    }
    // Web views that are not in a widget card always end up here and keep their usual behaviour.
    return orig_WKContentView_resignFirstResponder(self, cmd);
}

void installInputLockSwap() {
    static bool s_installed = false;
    if (s_installed) return;
    // Set before the class is looked up, so a missing class or method is not tried again.
    s_installed = true;
    Class cls = objc::objc_getClass("WKContentView");
    SEL sel = SEL_("resignFirstResponder");
    if (!cls || !objc::class_respondsToSelector(cls, sel)) return;
    MSHookMessageEx(cls, sel, &hook_WKContentView_resignFirstResponder, &orig_WKContentView_resignFirstResponder);
}

} // namespace

bool LSWidgetKeyboardShown() { return s_keyboardShown; }
bool LSWidgetInputLocked() { return s_inputLocked; }

void LSWidgetInstallKeyboardObservers() {
    // Every ensureWebView call comes through here; the flag keeps the observers from being added
    // twice.
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    auto shown = [](NSNotification*) { s_keyboardShown = true; };
    // The observers live for the rest of the process.
    centre->addObserverForName(UIKeyboardWillShowNotification, nullptr, nullptr, shown).leak();
    centre->addObserverForName(UIKeyboardDidShowNotification, nullptr, nullptr, shown).leak();
    centre->addObserverForName(UIKeyboardWillHideNotification, nullptr, nullptr, [](NSNotification*) {
        s_keyboardShown = false;
        // Also ends a lock whose page has gone or never sent its unlock.
        s_inputLocked = false;
    }).leak();
}

// ---------------------------------------------------------------------------
// Helpers

bool LSWidgetIsBaseOrigin(Arg<NSURL> url) {
    static Strong<NSURL> s_base = NSURL::URLWithString(kLSWidgetBaseURL);
    if (!url || !url->scheme() || !url->host()) return false;
    auto same = [](NSString* a, NSString* b) { return a && b && a->lowercaseString()->isEqualToString(b->lowercaseString()); };
    // The path is not compared. An address with a port is refused even if it is the scheme's usual
    // one.
    return same(url->scheme(), s_base->scheme()) && same(url->host(), s_base->host()) && !url->port();
}

// Each character adds 6 bits, and a byte is put out whenever 8 are there. For "TWFu" the count
// goes 6, 12, 10, 8: the last three each give a byte and leave 4, 2 and 0 bits, which makes "Man".
// Both the standard and the URL alphabet are read; other characters, such as "=" and line breaks,
// are skipped, and leftover bits are dropped.
std::string LSWidgetDecodeBase64(std::string_view text) {
    std::string out;
    unsigned int buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+' || c == '-') v = 62;
        else if (c == '/' || c == '_') v = 63;
        else continue;
        // Old bits run out at the top of the unsigned value; only the lowest `bits` bits still
        // matter.
        buffer = (buffer << 6) | static_cast<unsigned int>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

std::string LSWidgetReplyScript(const std::string& callbackId, const std::string& arguments) {
    // The id becomes part of a script, so only "c" with 1 to 19 digits passes, the form the bridge
    // makes. Otherwise the result is empty, which sendReply takes as nothing to send. `arguments`
    // is inserted as it is and must already be valid JavaScript: "c7" and "true" end in a call of
    // window._lsCb["c7"](true).
    if (callbackId.size() < 2 || callbackId.size() > 20 || callbackId[0] != 'c') return {};
    if (!std::all_of(callbackId.begin() + 1, callbackId.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    const std::string id = "\"" + callbackId + "\"";
    return "if(window._lsCb&&window._lsCb[" + id + "]){window._lsCb[" + id + "](" + arguments + ");}";
}

std::string LSWidgetMimeType(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    // extension() includes the dot: ".PNG" becomes "PNG" here and "png" below.
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "png") return "image/png";
    if (ext == "gif") return "image/gif";
    if (ext == "mp3") return "audio/mpeg";
    if (ext == "m4a") return "audio/mp4";
    if (ext == "wav") return "audio/wav";
    return "application/octet-stream";
}

namespace {

// Bytes that are not valid UTF-8 are replaced; the default handler would throw on them, and file
// names and stored texts can hold such bytes.
std::string json(const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::string base64(std::string_view bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the casts a byte above 127 could be sign-extended and the index would leave the
        // table.
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    // One byte left over gives two characters and "==", two give three and "=": "M" becomes
    // "TQ==".
    if (i + 1 == bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

// The fallback stands in only for an absent string; an empty one is returned as empty.
std::string field(NSDictionary* body, const char* key, const char* fallback) {
    NSString* s = NSTyped::stringFor(body, key);
    return s ? s->str() : std::string(fallback);
}

/// The folder of a page-given type under assets, or nothing when the type
/// is not one plain component or the folder would not stay under assets.
std::optional<fs::path> folderFor(const std::string& type) {
    if (!LSWidgetIsSinglePathComponent(type)) return std::nullopt;
    const fs::path assets = LSWidgetAssetsPath()->str();
    const fs::path folder = assets / type;
    // The error code keeps these calls from throwing. A folder that does not exist yet is no link,
    // so it passes and can be created later.
    std::error_code ec;
    // A folder that is a link to elsewhere does not count as under assets.
    if (fs::is_symlink(folder, ec) || fs::is_symlink(assets, ec)) return std::nullopt;
    return folder;
}

// Takes folderFor's result directly, so a refused folder also refuses the file. The file itself
// need not exist.
std::optional<fs::path> fileIn(const std::optional<fs::path>& folder, const std::string& name) {
    if (!folder || !LSWidgetIsSinglePathComponent(name)) return std::nullopt;
    std::error_code ec;
    if (fs::is_symlink(*folder / name, ec)) return std::nullopt;
    return *folder / name;
}

// `except` is the file about to be replaced: its old size must not count beside the new one, so 4
// MB over an old 3 MB raise the total by 1 MB. A missing folder counts as 0.
uintmax_t folderBytes(const fs::path& folder, const fs::path& except) {
    uintmax_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path() != except) total += it->file_size(ec);
    }
    return total;
}

bool writeAtomically(const fs::path& path, std::string_view bytes) {
    Strong<NSData> data = NSData::dataWithString(bytes);
    return data->writeToFile(path.string(), true);
}

std::optional<std::string> readFile(const fs::path& path, size_t limit) {
    std::error_code ec;
    // The size is checked before anything is read, so a file over the limit is never loaded. A
    // failed file_size gives the largest value and so counts as too big.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Web_endEditing(LSWidgetWebView* self, SEL, bool force) {
    // Holds even when `force` is set: while the page has the focus, nothing outside ends the
    // typing through this method.
    if (self->hasActiveInputFocus()) return false;
    return objc::sendSuper<bool>(self, LSWidgetWebView::class_(), SEL_("endEditing:"), force);
}

void Web_didReceive(LSWidgetWebView* self, SEL, NSObject*, WKScriptMessage* message) { self->handleMessage(message); }

void Web_decidePolicy(LSWidgetWebView* self, SEL, WKWebView* web, WKNavigationAction* action, NSObject* handler) {
    NSURL* url = action && action->request() ? action->request()->URL() : nullptr;
    bool allow = true;
    // A page shown from an address may navigate freely, since it has no storage handlers.
    if (self->mode() == LSWidgetWebMode::HTML && web == self->wk()) {
        Strong<NSString> scheme = url && url->scheme() ? url->scheme()->lowercaseString() : NSStr("");
        // Our page, its own blank and data frames; nothing elsewhere may
        // take the place where the storage bridge answers.
        allow = LSWidgetIsBaseOrigin(url) || scheme->isEqualToString("about") || scheme->isEqualToString("data");
    }
    // WebKit requires the handler to be called exactly once, so both outcomes meet here.
    objc::callBlock<void(NSInteger)>(handler, allow ? WKNavigationActionPolicyAllow : WKNavigationActionPolicyCancel);
}

void Web_processEnded(LSWidgetWebView* self, SEL, WKWebView* web) {
    // A web view that has since been replaced must not cause a reload.
    if (web == self->wk()) self->contentProcessEnded();
}

// Without a view to zoom, the scroll view does not zoom by pinching.
NSObject* Web_viewForZooming(LSWidgetWebView*, SEL, NSObject*) { return nullptr; }

void Web_didZoom(LSWidgetWebView*, SEL, UIScrollView* scroll) {
    if (scroll) scroll->setZoomScale(1);
}

} // namespace

OBJC_CLASS_IMPL(LSWidgetWebView, UIView) {
    objc::class_addMethod(cls, SEL_("endEditing:"), &Web_endEditing);
    objc::class_addMethod(cls, SEL_("userContentController:didReceiveScriptMessage:"), &Web_didReceive);
    objc::class_addMethod(cls, SEL_("webView:decidePolicyForNavigationAction:decisionHandler:"), &Web_decidePolicy);
    objc::class_addMethod(cls, SEL_("webViewWebContentProcessDidTerminate:"), &Web_processEnded);
    objc::class_addMethod(cls, SEL_("viewForZoomingInScrollView:"), &Web_viewForZooming);
    objc::class_addMethod(cls, SEL_("scrollViewDidZoom:"), &Web_didZoom);
}

// ---------------------------------------------------------------------------

namespace {
// These names must match those the bridge script posts and those handleMessage compares.
constexpr const char* kHandlerNames[] = {"lsSaveFile", "lsListFiles", "lsLoadFile", "lsDeleteFile",
                                         "lsSaveData", "lsLoadData",  "lsInputLock"};
}

void LSWidgetWebView::ensureWebView(LSWidgetWebMode mode) {
    installInputLockSwap();
    LSWidgetInstallKeyboardObservers();
    if (m_wk && m_mode == mode) return;
    if (m_wk) {
        // Detached first, so the old web view can no longer report to this card.
        m_wk->setNavigationDelegate(nullptr);
        m_wk->removeFromSuperview();
        m_wk = nullptr;
    }
    m_mode = mode;
    // The new web view is empty: with the old key kept, the same text would only be refreshed and
    // never loaded.
    m_lastHTMLHash.clear();
    Strong<WKWebViewConfiguration> config = WKWebViewConfiguration::make();
    // Only our own pages get the storage handlers; an address gets none.
    if (mode == LSWidgetWebMode::HTML)
        for (const char* name : kHandlerNames) config->userContentController()->addScriptMessageHandler(this, name);
    m_wk = WKWebView::makeWithConfiguration(bounds(), config);
    if (!m_wk) return;
    m_wk->setOpaque(false);
    m_wk->setBackgroundColor(UIColor::clearColor());
    UIScrollView* scroll = m_wk->scrollView();
    scroll->setBackgroundColor(UIColor::clearColor());
    scroll->setScrollEnabled(false);
    scroll->setBounces(false);
    scroll->setBouncesZoom(false);
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(1);
    // The page is exactly the card's size and never scrolls: a card that
    // lies under the status bar or a bar keeps its page at its own top
    // instead of pushing it down by the safe area and cutting its bottom off.
    scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentNever);
    scroll->setDelegate(this);
    m_wk->setNavigationDelegate(this);
    LSSettings* settings = LSSettings::shared();
    // Read only while the web view is built; without settings the page takes no touches.
    m_wk->setUserInteractionEnabled(settings && settings->widgetInteractiveEnabled());
    m_wk->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(m_wk);
}

void LSWidgetWebView::loadHTML(NSStringArg html, double width, double height) {
    ensureWebView(LSWidgetWebMode::HTML);
    if (!m_wk) return;
    m_wk->setFrame(bounds());
    const std::string_view text = html.isNil() ? std::string_view() : html.view();
    char size[64];
    std::snprintf(size, sizeof size, "_%.0f_%.0f", width, height);
    // The size is part of the key because the document's styles contain it: the same text at
    // "_300_150" and "_300_200" needs two loads. Sizes are rounded, so 300.2 and 300.4 count as
    // equal.
    const std::string key = LSWidgetSHA256Hex(text) + size;
    if (key == m_lastHTMLHash) {
        // Refreshing instead of loading keeps the page's own state, such as music that is playing.
        refreshData(width, height);
        return;
    }
    m_lastHTMLHash = key;
    // This script goes into the head, so the variables exist before any script of the body runs.
    // The backslash added below changes nothing inside a JavaScript string, where "<\/" reads as
    // "</".
    std::string injection = LSWidgetEngine::dataInjectionJSForWidth(width, height);
    // Nothing placed in the script element may end it.
    for (size_t at = injection.find("</"); at != std::string::npos; at = injection.find("</", at + 3)) injection.insert(at + 1, "\\");
    char w[32], h[32];
    std::snprintf(w, sizeof w, "%.0f", width);
    std::snprintf(h, sizeof h, "%.0f", height);
    std::string doc = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=" + std::string(w) +
                      ", initial-scale=1, maximum-scale=1, minimum-scale=1, user-scalable=no\">"
                      "<style>*{margin:0;padding:0;box-sizing:border-box;touch-action:pan-x pan-y;}"
                      "html,body{width:" + w + "px;height:" + h + "px;overflow:hidden;background:transparent;"
                      "-webkit-user-select:none;user-select:none;-webkit-touch-callout:none;touch-action:manipulation;}"
                      "</style><script>" + injection + "</script></head><body>" + std::string(text) + "</body></html>";
    m_lastDocument = doc;
    // The base address gives the page the origin that handleMessage asks for; without it the
    // storage requests would be dropped.
    m_wk->loadHTMLString(doc, NSURL::URLWithString(kLSWidgetBaseURL));
}

void LSWidgetWebView::loadURL(NSStringArg address) {
    ensureWebView(LSWidgetWebMode::Address);
    if (!m_wk) return;
    m_wk->setFrame(bounds());
    m_lastHTMLHash.clear();
    Strong<NSURL> url = address.isNil() ? nullptr : NSURL::URLWithString(address);
    // An address without a scheme, such as a bare host name, is not loaded.
    if (!url || !url->scheme()) return;
    m_wk->loadRequest(NSURLRequest::requestWithURL(url));
}

void LSWidgetWebView::refreshData(double width, double height) {
    // A page from an address never gets the data script: it is not ours.
    if (!m_wk || m_mode != LSWidgetWebMode::HTML || s_keyboardShown || hasActiveInputFocus()) return;
    ++m_refreshes;
    // The declarations run first, so __lsRefresh sees the new values. A page without that function
    // gets only the variables.
    m_wk->evaluateJavaScript(LSWidgetEngine::dataDeclarationsJS(width, height) +
                             "if(typeof __lsRefresh==='function'){try{__lsRefresh();}catch(e){}}");
}

bool LSWidgetWebView::hasActiveInputFocus() const {
    auto* first = objc::as<UIView>(UIResponder::currentFirstResponder());
    return first && m_wk && first->isDescendantOfView(m_wk.get());
}

void LSWidgetWebView::sendReply(const std::string& callbackId, const std::string& arguments) {
    const std::string script = LSWidgetReplyScript(callbackId, arguments);
    if (script.empty() || !m_wk) return;
    m_wk->evaluateJavaScript(script);
}

void LSWidgetWebView::handleMessage(WKScriptMessage* message) {
    // Drops messages from a web view that has been replaced.
    if (!message || !m_wk || m_mode != LSWidgetWebMode::HTML || message->webView() != m_wk.get()) return;
    // The message names no frame or origin: only while our own page is the
    // one shown does it come from our page.
    if (!LSWidgetIsBaseOrigin(m_wk->URL())) return;
    const std::string name = message->name() ? message->name()->str() : "";
    auto* body = objc::as<NSDictionary>(message->body());
    const std::string callbackId = field(body, "callbackId", "");

    if (name == "lsInputLock") {
        NSNumber* lock = NSTyped::numberFor(body, "lock");
        // A message without a number under "lock" unlocks. No reply follows, since the bridge
        // sends this one without a callback id.
        s_inputLocked = lock && lock->boolValue();
        return;
    }
    if (name == "lsSaveFile") {
        const std::string type = field(body, "type", "misc");
        // Only the last part of the name is kept: "a/b.png" becomes "b.png". "dir/" has an empty
        // last part, so the next line takes "dir".
        std::string fileName = fs::path(field(body, "name", "file")).filename().string();
        if (fileName.empty()) fileName = fs::path(field(body, "name", "file")).parent_path().filename().string();
        std::replace(fileName.begin(), fileName.end(), '/', '_');
        if (fileName.empty()) fileName = "file";
        const std::string data = field(body, "data", "");
        std::optional<fs::path> folder = folderFor(type);
        std::optional<fs::path> target = fileIn(folder, fileName);
        // A card that goes away is not kept alive by the write: the file is still saved, but no
        // reply is sent.
        Weak<LSWidgetWebView> weakSelf(this);
        const std::string relative = "assets/" + type + "/" + fileName;
        dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), [=] {
            bool ok = false;
            // Estimates the size before decoding: 4 characters carry 3 bytes, so 4000 give 3000.
            // The 3 bytes of slack allow for padding; the exact size is checked after decoding.
            if (target && data.size() / 4 * 3 <= kLSWidgetMaxFileBytes + 3) {
                const std::string bytes = LSWidgetDecodeBase64(data);
                std::error_code ec;
                fs::create_directories(*folder, ec);
                const fs::path assets = LSWidgetAssetsPath()->str();
                // The write comes last in the chain, so nothing reaches the disk unless the limits
                // for the file and for all assets hold.
                ok = !bytes.empty() && bytes.size() <= kLSWidgetMaxFileBytes &&
                     folderBytes(assets, *target) + bytes.size() <= kLSWidgetMaxAssetBytes && writeAtomically(*target, bytes);
            }
            // Back to the main queue, because a web view may be used only there.
            dispatch_async(dispatch_get_main_queue(), [=] {
                if (Strong<LSWidgetWebView> self = weakSelf.lock())
                    self->sendReply(callbackId, ok ? "true," + json(relative) : "false,\"\"");
            });
        });
        return;
    }
    if (name == "lsListFiles") {
        // A refused or missing folder gives an empty array, so the page always receives a list.
        nlohmann::json names = nlohmann::json::array();
        if (std::optional<fs::path> folder = folderFor(field(body, "type", "misc"))) {
            std::vector<std::string> found;
            std::error_code ec;
            for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string n = it->path().filename().string();
                // Hidden entries are left out; fileIn would refuse their names anyway.
                if (!n.empty() && n[0] != '.') found.push_back(n);
            }
            // Directory order is unspecified, so sorting gives the page a stable list.
            std::sort(found.begin(), found.end());
            for (const std::string& n : found) names.push_back(n);
        }
        sendReply(callbackId, json(names));
        return;
    }
    if (name == "lsLoadFile") {
        const std::string fileName = field(body, "name", "");
        std::optional<fs::path> file = fileIn(folderFor(field(body, "type", "misc")), fileName);
        std::optional<std::string> bytes = file ? readFile(*file, kLSWidgetMaxFileBytes) : std::nullopt;
        // A refused, missing or oversized file is answered with an empty string, otherwise with a
        // data address that starts like "data:image/png;base64,".
        sendReply(callbackId, json(bytes ? "data:" + LSWidgetMimeType(fileName) + ";base64," + base64(*bytes) : ""));
        return;
    }
    if (name == "lsDeleteFile") {
        std::optional<fs::path> file = fileIn(folderFor(field(body, "type", "misc")), field(body, "name", ""));
        std::error_code ec;
        // The regular-file test keeps a folder from being removed, even an empty one.
        const bool removed = file && fs::is_regular_file(*file, ec) && fs::remove(*file, ec);
        sendReply(callbackId, removed ? "true" : "false");
        return;
    }
    if (name == "lsSaveData" || name == "lsLoadData") {
        const std::string key = field(body, "key", "");
        // The key "city" is stored as assets/data/city.json, so the file requests with type "data"
        // see the same files.
        std::optional<fs::path> file = LSWidgetIsSinglePathComponent(key) ? fileIn(folderFor("data"), key + ".json") : std::nullopt;
        if (name == "lsLoadData") {
            std::optional<std::string> text = file ? readFile(*file, kLSWidgetMaxDataBytes) : std::nullopt;
            // A key that was never saved and one saved as empty look the same to the page.
            sendReply(callbackId, json(text.value_or("")));
            return;
        }
        const std::string value = field(body, "value", "");
        bool ok = false;
        if (file && value.size() <= kLSWidgetMaxDataBytes) {
            std::error_code ec;
            fs::create_directories(file->parent_path(), ec);
            // The limit covers all stored values together, with this key's old value left out.
            ok = folderBytes(file->parent_path(), *file) + value.size() <= kLSWidgetMaxDataTotalBytes &&
                 writeAtomically(*file, value);
        }
        sendReply(callbackId, ok ? "true" : "false");
        return;
    }
}

void LSWidgetWebView::contentProcessEnded() {
    // The page is gone with its process, so the key is cleared even if no reload follows; the next
    // loadHTML then loads in full.
    m_lastHTMLHash.clear();
    // A page that keeps killing its process is not loaded again and again:
    // a few reloads a minute, then the card stays as it is until its
    // content or settings change.
    const double now = CACurrentMediaTime();
    while (!m_reloads.empty() && now - m_reloads.front() >= 60) m_reloads.pop_front();
    // What remains are the reloads of the last 60 seconds, oldest first. A refused attempt is not
    // recorded, so it does not lengthen the wait.
    if (static_cast<int>(m_reloads.size()) >= kLSWidgetMaxReloadsPerMinute) return;
    // The host is expected exactly two levels up. Under any other parent nothing is reloaded and
    // nothing is counted.
    UIView* host = superview() ? superview()->superview() : nullptr;
    Class hostClass = objc::objc_getClass("LSWidgetHostView");
    if (!host || !hostClass || !host->isKindOfClass(hostClass)) return;
    m_reloads.push_back(now);
    objc::send<void>(host, SEL_("forceReconfigure"));
}
