// The widget web view in a real engine (under a virtual display): the
// storage bridge and its replies, every refusal, address mode, refreshes,
// process ends, and a picture of each built-in template.

#include "WidgetTestServer.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/widgets/LSSecretStore.h"
#include "lustrine/widgets/LSWidgetEngine.h"
#include "lustrine/widgets/LSWidgetHostView.h"
#include "lustrine/widgets/LSWidgetStorage.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIWindow.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

#define REQUIRE_WEBKIT()                                                              \
    if (!LSWebKitAvailable()) GTEST_SKIP() << "web engine unavailable: " << LSWebKitUnavailableReason()

class WidgetWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSResetWidgetPathsForTesting();
        m_card = UIView::make<LSWidgetHostView>(CGRectMake(0, 0, 375, 130));
    }

    /// Runs the script in the page and answers its value as JSON text.
    std::string eval(WKWebView* web, const std::string& script) {
        bool done = false;
        std::string out;
        web->evaluateJavaScript(script, [&](NSObject* result, NSError* error) {
            done = true;
            if (error) out = "error";
            else if (result) {
                Strong<NSData> d = NSJSONSerialization::dataWithJSONObject(result, NSJSONWritingFragmentsAllowed);
                out = d ? std::string(reinterpret_cast<const char*>(d->bytes()), d->length()) : "?";
            }
        });
        EXPECT_TRUE(LSPlatformRunMainLoopUntil([&] { return done; }, 10)) << script;
        return out;
    }
    /// Waits until the page's expression is true.
    bool waitForPage(WKWebView* web, const std::string& expression, double seconds = 10) {
        const double until = CACurrentMediaTime() + seconds;
        while (CACurrentMediaTime() < until) {
            if (eval(web, "!!(" + expression + ")") == "true") return true;
            LSPlatformRunMainLoop(0.02);
        }
        return false;
    }
    LSWidgetWebView* loadPage(const std::string& html) {
        LSSettings::shared()->setWidgetRenderMode(1);
        LSSettings::shared()->setWidgetHTMLScript(html);
        m_card->configureFromSettings();
        LSWidgetWebView* web = m_card->webView();
        EXPECT_TRUE(web && web->wk());
        EXPECT_TRUE(LSPlatformRunMainLoopUntil([&] { return web->wk()->finishedLoadCount() > 0; }, 15));
        return web;
    }
    fs::path assets() const { return fs::path(LSWidgetAssetsPath()->str()); }

    FreshContainer m_container{"widget-web"};
    Strong<LSWidgetHostView> m_card;
};

TEST_F(WidgetWebViewTest, StorageBridgeRoundTrip) {
    REQUIRE_WEBKIT();
    LSWidgetWebView* web = loadPage(R"(<script>
window.__r = {};
(async function(){
  __r.save = await LS.saveFile('a/b.png', btoa('PNGDATA'), 'image');
  __r.empty = await LS.saveFile('', btoa('x'));
  __r.list = await LS.listFiles('image');
  __r.load = await LS.loadFile('image', 'b.png');
  __r.missing = await LS.loadFile('image', 'nope.png');
  __r.saveData = await LS.saveData('k', {a: "it's \"q\"\nline <\/script>"});
  __r.loadData = await LS.loadData('k');
  __r.del = await LS.deleteFile('b.png', 'image');
  __r.delAgain = await LS.deleteFile('b.png', 'image');
  __r.done = true;
})();
</script>)");
    ASSERT_TRUE(waitForPage(web->wk(), "window.__r && __r.done"));
    EXPECT_EQ(eval(web->wk(), "[__r.save.success, __r.save.path]"), R"([true,"assets\/image\/b.png"])");
    EXPECT_EQ(eval(web->wk(), "__r.empty.path"), R"("assets\/misc\/file")");
    EXPECT_EQ(eval(web->wk(), "__r.list"), R"(["b.png"])");
    EXPECT_EQ(eval(web->wk(), "__r.load"), R"("data:image\/png;base64,UE5HREFUQQ==")");
    EXPECT_EQ(eval(web->wk(), "__r.missing"), R"("")");
    EXPECT_EQ(eval(web->wk(), "__r.saveData"), "true");
    EXPECT_EQ(eval(web->wk(), "JSON.parse(__r.loadData).a"), R"("it's \"q\"\nline <\/script>")");
    EXPECT_EQ(eval(web->wk(), "__r.del"), "true");
    EXPECT_EQ(eval(web->wk(), "__r.delAgain"), "false") << "a delete answers what happened";
    EXPECT_TRUE(fs::exists(assets() / "misc/file"));
    EXPECT_TRUE(fs::exists(assets() / "data/k.json"));
    EXPECT_FALSE(fs::exists(assets() / "image/b.png"));
}

TEST_F(WidgetWebViewTest, NamesThatLeaveTheirFolderAreRefused) {
    REQUIRE_WEBKIT();
    fs::create_directories(assets() / "misc");
    std::ofstream(assets() / "misc/.hidden") << "h";
    std::ofstream(m_container.path() / "outside.txt") << "keep";
    LSWidgetWebView* web = loadPage(R"(<script>
window.__r = {};
(async function(){
  __r.type = await LS.saveFile('x.png', btoa('x'), '../..');
  __r.dots = await LS.loadFile('misc', '..');
  __r.list = await LS.listFiles('../../..');
  __r.hidden = await LS.listFiles('misc');
  __r.delOut = await LS.deleteFile('../../../../outside.txt', 'misc');
  __r.key = await LS.saveData('../k', 'v');
  __r.keyLoad = await LS.loadData('a/b');
  __r.big = await LS.saveData('big', 'x'.repeat(1100000));
  __r.done = true;
})();
// A reply to a made-up id or an id that is not "c<digits>" never runs.
window._lsCb["c1);alert(1"] = function(){ window.__bad = true; };
window.webkit.messageHandlers.lsListFiles.postMessage({type:'misc', callbackId:'c1);alert(1'});
</script>)");
    ASSERT_TRUE(waitForPage(web->wk(), "window.__r && __r.done"));
    EXPECT_EQ(eval(web->wk(), "[__r.type.success, __r.type.path]"), R"([false,""])");
    EXPECT_EQ(eval(web->wk(), "__r.dots"), R"("")");
    EXPECT_EQ(eval(web->wk(), "__r.list"), "[]");
    EXPECT_EQ(eval(web->wk(), "__r.hidden"), "[]");
    EXPECT_EQ(eval(web->wk(), "__r.delOut"), "false");
    EXPECT_EQ(eval(web->wk(), "__r.key"), "false");
    EXPECT_EQ(eval(web->wk(), "__r.keyLoad"), R"("")");
    EXPECT_EQ(eval(web->wk(), "__r.big"), "false") << "a data value has a size cap";
    EXPECT_EQ(eval(web->wk(), "!!window.__bad"), "false");
    EXPECT_TRUE(fs::exists(m_container.path() / "outside.txt"));
    EXPECT_FALSE(fs::exists(assets() / "../x.png"));
}

// The page may not be replaced by another origin, where the storage
// handlers would then answer.
TEST_F(WidgetWebViewTest, NavigationAwayFromTheBaseOriginIsRefused) {
    REQUIRE_WEBKIT();
    WidgetTestServer server;
    LSWidgetWebView* web = loadPage("<p>ours</p>");
    eval(web->wk(), "location.href = '" + server.url("/red.png") + "'; 1");
    LSPlatformRunMainLoop(0.5);
    EXPECT_TRUE(LSWidgetIsBaseOrigin(web->wk()->URL()));
    EXPECT_EQ(server.hits("/red.png"), 0);
}

TEST_F(WidgetWebViewTest, AddressModeHasNoHandlersAndNoData) {
    REQUIRE_WEBKIT();
    WidgetTestServer server;
    LSWidgetSetWeatherKey("secret-key");
    LSWidgetWebView* web = loadPage("<p>page</p>");
    Strong<WKWebView> htmlView(web->wk());
    EXPECT_EQ(eval(htmlView, "typeof window.webkit.messageHandlers.lsSaveFile"), R"("object")");
    EXPECT_EQ(eval(htmlView, "LS.weatherKey"), R"("secret-key")");

    LSSettings::shared()->setWidgetHTMLScript(server.url("/meting/?type=song&id=1"));
    m_card->configureFromSettings();
    ASSERT_NE(web->wk(), htmlView.get()) << "a new web view for the other mode";
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return web->wk()->finishedLoadCount() > 0; }, 15));
    EXPECT_EQ(web->mode(), LSWidgetWebMode::Address);
    EXPECT_EQ(eval(web->wk(), "typeof (window.webkit && window.webkit.messageHandlers.lsSaveFile)"), R"("undefined")");
    EXPECT_EQ(eval(web->wk(), "typeof window.LS"), R"("undefined")");
    m_card->tickRefresh();
    EXPECT_EQ(web->refreshCount(), 0u);
    EXPECT_EQ(eval(web->wk(), "typeof window.year"), R"("undefined")");
    // The same address again loads nothing; forcing loads it again.
    const size_t loads = m_card->loadCount();
    m_card->configureFromSettings();
    EXPECT_EQ(m_card->loadCount(), loads);
    m_card->forceReconfigure();
    EXPECT_EQ(m_card->loadCount(), loads + 1);
}

// A refresh assigns the data globals only: pending requests keep their
// callbacks and ids keep growing.
TEST_F(WidgetWebViewTest, RefreshKeepsTheBridgeAndItsCallbacks) {
    REQUIRE_WEBKIT();
    LSWidgetWebView* web = loadPage("<script>window.__n=0;function __lsRefresh(){__n++;}</script>");
    const size_t loads = web->wk()->finishedLoadCount();
    eval(web->wk(), "window.__bridge = LS; LS.listFiles().then(function(v){ window.__late = v; }); _lsId");
    web->loadHTML(LSWidgetHTMLPage(), 375, 130);  // same text and size: a refresh
    m_card->tickRefresh();
    ASSERT_TRUE(waitForPage(web->wk(), "window.__n >= 2"));
    EXPECT_EQ(eval(web->wk(), "window.__bridge === LS"), "true");
    ASSERT_TRUE(waitForPage(web->wk(), "Array.isArray(window.__late)"));
    EXPECT_EQ(eval(web->wk(), "LS.listFiles(); _lsId"), "2");
    EXPECT_EQ(web->wk()->finishedLoadCount(), loads);
    web->loadHTML(LSWidgetHTMLPage(), 300, 130);
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return web->wk()->finishedLoadCount() > loads; }, 15));
}

TEST_F(WidgetWebViewTest, ContentProcessEndsReloadAFewTimesAMinute) {
    REQUIRE_WEBKIT();
    LSWidgetWebView* web = loadPage("<p>x</p>");
    const size_t loads = m_card->loadCount();
    for (int i = 0; i < 5; ++i) {
        const size_t before = web->wk()->finishedLoadCount();
        web->wk()->terminateContentProcess();
        LSPlatformRunMainLoopUntil([&] { return web->wk()->finishedLoadCount() > before; }, 5);
    }
    EXPECT_EQ(m_card->loadCount(), loads + kLSWidgetMaxReloadsPerMinute);
}

TEST_F(WidgetWebViewTest, InputLockHoldsOnlyWhileShownAndFocused) {
    REQUIRE_WEBKIT();
    LSSettings::shared()->setWidgetInteractiveEnabled(true);
    Strong<UIWindow> window = UIWindow::make<UIWindow>(CGRectMake(0, 0, 393, 852));
    window->makeKeyAndVisible();
    window->addSubview(m_card);
    LSWidgetWebView* web = loadPage("<input id=f>");
    eval(web->wk(), "document.getElementById('f').focus(); 1");
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return LSWidgetInputLocked() && LSKeyboardIsVisible(); }, 5));
    EXPECT_TRUE(web->hasActiveInputFocus());
    EXPECT_FALSE(window->endEditing(true)) << "the list around the card cannot end the typing";
    EXPECT_TRUE(LSKeyboardIsVisible());
    const size_t refreshes = web->refreshCount();
    web->refreshData(375, 130);
    EXPECT_EQ(web->refreshCount(), refreshes) << "no refresh while typing";
    m_card->setHidden(true);
    EXPECT_TRUE(web->wk()->contentView()->resignFirstResponder()) << "a hidden card holds nothing";
    EXPECT_FALSE(LSKeyboardIsVisible());
    EXPECT_FALSE(LSWidgetInputLocked()) << "hiding the keyboard clears the lock";
}

// A PNG of each built-in template as the card shows it, and a check that
// the page's elements are drawn where the page puts them.
TEST_F(WidgetWebViewTest, BuiltInTemplatesRenderWhereTheyPlaceTheirElements) {
    REQUIRE_WEBKIT();
    const fs::path out = fs::path(LUSTRINE_BINARY_DIR) / "widget-cards";
    fs::create_directories(out);
    Strong<UIWindow> window = UIWindow::make<UIWindow>(CGRectMake(0, 0, 393, 130));
    window->setBackgroundColor(UIColor::colorWithWhite(0.93, 1));
    m_card->setFrame(CGRectMake(9, 0, 375, 130));
    window->addSubview(m_card);
    struct Probe {
        NSInteger tpl;
        const char* element;
    };
    for (const Probe& p : {Probe{0, ""}, Probe{1, "yb"}, Probe{2, "gt"}, Probe{3, "play"}}) {
        SCOPED_TRACE(p.tpl);
        LSSettings::shared()->setWidgetTemplate(p.tpl);
        LSSettings::shared()->setWidgetHTMLScript("");
        LSSettings::shared()->setWidgetRenderMode(p.tpl == 0 ? 0 : 1);
        m_card->forceReconfigure();
        if (p.tpl != 0) {
            WKWebView* wk = m_card->webView()->wk();
            ASSERT_TRUE(waitForPage(wk, "document.readyState === 'complete'"));
            LSPlatformRunMainLoop(0.3);
            bool snapped = false;
            wk->takeSnapshot([&](UIImage*) { snapped = true; });
            ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return snapped; }, 10));
        }
        CGImageRef image = LSRenderLayer(window->layer(), 3);
        ASSERT_TRUE(image);
        Strong<NSData> png = UIImagePNGRepresentation(UIImage::imageWithCGImage(image));
        png->writeToFile((out / ("template-" + std::to_string(p.tpl) + ".png")).string(), true);
        if (p.tpl == 0) continue;
        // The element's box as the page lays it out; its centre must not be the window's grey.
        const std::string box = eval(m_card->webView()->wk(),
                                     std::string("(function(){var r=document.getElementById('") + p.element +
                                         "').getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2,r.width];})()");
        Strong<NSObject> parsed = NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(box));
        auto* xy = objc::as<NSArray>(parsed.get());
        ASSERT_TRUE(xy) << box;
        const double x = objc::as<NSNumber>(xy->objectAtIndex(0))->doubleValue() + 9;
        const double y = objc::as<NSNumber>(xy->objectAtIndex(1))->doubleValue();
        EXPECT_GT(objc::as<NSNumber>(xy->objectAtIndex(2))->doubleValue(), 0);
        const CGPixel px = CGImageGetPixel(image, static_cast<size_t>(x * 3), static_cast<size_t>(y * 3));
        EXPECT_FALSE(px.r == 237 && px.g == 237 && px.b == 237) << "nothing drawn at the element of template " << p.tpl;
    }
}

} // namespace
