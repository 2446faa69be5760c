#pragma once
// The HTML widget card: a web view that loads a widget page (wrapped in a
// fixed document with the data-injection script) or a web address, refreshes
// the page's data, and answers the page's storage requests.
//
// The storage handlers exist only in HTML mode, and only for our own base
// origin: every message is checked against the web view's current address,
// the bridge is injected into the top frame only, and navigation away from
// the base origin is refused. Address mode gets a web view without handlers
// and without any injected data (no position, no weather key); changing the
// mode builds a new web view.
//
// Replies are scripts that call the page's callback by an id of the form
// "c<digits>" with JSON-encoded values; other ids get no reply. Files and
// data values have per-item and total size caps. Names from the page must
// each stay one path component under "assets/".

#include "platform/uikit/UIView.h"
#include "platform/webkit/WKWebView.h"

#include <deque>
#include <string>

/// The fixed base address of widget pages: on no real host, so that
/// relative references and the page's storage have an origin.
inline constexpr const char* kLSWidgetBaseURL = "https://widget.lustrine.invalid/";
inline constexpr size_t kLSWidgetMaxFileBytes = 10u << 20;
inline constexpr size_t kLSWidgetMaxAssetBytes = 100u << 20;
inline constexpr size_t kLSWidgetMaxDataBytes = 1u << 20;
inline constexpr size_t kLSWidgetMaxDataTotalBytes = 10u << 20;
/// Content-process ends that reload the card within one minute.
inline constexpr int kLSWidgetMaxReloadsPerMinute = 3;

/// The keyboard-shown and input-lock flags the card and the web view share.
bool LSWidgetKeyboardShown();
bool LSWidgetInputLocked();
/// Registers the keyboard observers once per process.
void LSWidgetInstallKeyboardObservers();

enum class LSWidgetWebMode { None, HTML, Address };

class LSWidgetWebView : public UIView {
    OBJC_CLASS(LSWidgetWebView)
public:
    LSWidgetWebView() = default;

    void loadHTML(NSStringArg html, double width, double height);
    void loadURL(NSStringArg address);
    void refreshData(double width, double height);
    bool hasActiveInputFocus() const;

    WKWebView* wk() const { return m_wk.get(); }
    LSWidgetWebMode mode() const { return m_mode; }
    const std::string& lastHTMLHash() const { return m_lastHTMLHash; }
    size_t refreshCount() const { return m_refreshes; }
    /// The full document loadHTML last made (tests).
    const std::string& lastDocument() const { return m_lastDocument; }

    /// Makes the web view for a mode; a web view of the other mode is dropped.
    void ensureWebView(LSWidgetWebMode mode);
    void handleMessage(WKScriptMessage* message);
    void contentProcessEnded();
    void sendReply(const std::string& callbackId, const std::string& arguments);

private:
    Strong<WKWebView> m_wk;
    LSWidgetWebMode m_mode = LSWidgetWebMode::None;
    std::string m_lastHTMLHash;
    std::string m_lastDocument;
    size_t m_refreshes = 0;
    std::deque<double> m_reloads;
};

/// Whether the address is of our base origin (scheme, host and port).
bool LSWidgetIsBaseOrigin(Arg<NSURL> url);
/// Base64 text to bytes; characters outside the alphabet are skipped.
std::string LSWidgetDecodeBase64(std::string_view text);
/// The reply script for a callback, or "" when the id is not "c<digits>".
std::string LSWidgetReplyScript(const std::string& callbackId, const std::string& arguments);
/// The mime type of a file name by its lower-cased extension.
std::string LSWidgetMimeType(const std::string& name);
