// The widget web view in a real engine (under a virtual display): the
// storage bridge and its replies, every refusal, address mode, refreshes,
// process ends, and a picture of each built-in template.

#include "WidgetTestServer.h"
#include "WidgetTestSupport.h"
#include "lustrine/widgets/LSWidgetCanvasView.h"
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

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Turns the colour's parts from 0 to 1 into bytes, rounded to the nearest and not cut: 0.93 * 255
// = 237.15 gives 237, and 0.5 * 255 = 127.5 gives 128.
CGPixel rgba(Arg<UIColor> c) {
    CGFloat r = 0, g = 0, b = 0, a = 0;
    c->getRed(&r, &g, &b, &a);
    return {static_cast<uint8_t>(std::lround(r * 255)), static_cast<uint8_t>(std::lround(g * 255)),
            static_cast<uint8_t>(std::lround(b * 255)), static_cast<uint8_t>(std::lround(a * 255))};
}

/// A colour with alpha laid over an opaque one.
CGPixel over(CGPixel top, CGPixel below) {
    // Weighs each channel by the top colour's alpha. Black at alpha 128 over 237 gives 237 * 127 /
    // 255, which rounds to 118. At alpha 255 the colour below drops out.
    auto mix = [&](uint8_t t, uint8_t b) { return static_cast<uint8_t>(std::lround((t * top.a + b * (255 - top.a)) / 255.0)); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on.
#define REQUIRE_WEBKIT()                                                              \
    if (!LSWebKitAvailable()) GTEST_SKIP() << "web engine unavailable: " << LSWebKitUnavailableReason()

// The tests drive the page through the card, as the app does, and read results back with eval.
// Engine replies arrive on the main loop, so each wait has to run that loop; a plain sleep would
// never see them.
class WidgetWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSResetWidgetPathsForTesting();
        m_card = UIView::make<LSWidgetHostView>(CGRectMake(0, 0, 375, 130));
    }

    /// Runs the script in the page and answers its value as JSON text.
    std::string eval(WKWebView* web, const std::string& script) {
        // The callback fills these two locals while the main loop runs below, for up to 10
        // seconds. A script without a value answers an empty string, an error answers "error", and
        // a value that can't be written as JSON answers "?".
        bool done = false;
        std::string out;
        web->evaluateJavaScript(script, [&](NSObject* result, NSError* error) {
            done = true;
            if (error) out = "error";
            else if (result) {
                // Fragments are allowed so that a bare string, number or boolean can be written
                // too. Strings therefore come back in quotes and with each slash escaped, which is
                // why the expected texts below are raw strings holding \/.
                Strong<NSData> d = NSJSONSerialization::dataWithJSONObject(result, NSJSONWritingFragmentsAllowed);
                out = d ? std::string(reinterpret_cast<const char*>(d->bytes()), d->length()) : "?";
            }
        });
        EXPECT_TRUE(LSPlatformRunMainLoopUntil([&] { return done; }, 10)) << script;
        return out;
    }
    /// Waits until the page's expression is true.
    bool waitForPage(WKWebView* web, const std::string& expression, double seconds = 10) {
        // Asks again until the time is up. The double negation turns objects and elements into a
        // plain true or false, and a script error counts as not yet true, so an expression may
        // name things the page hasn't made so far.
        const double until = CACurrentMediaTime() + seconds;
        while (CACurrentMediaTime() < until) {
            if (eval(web, "!!(" + expression + ")") == "true") return true;
            LSPlatformRunMainLoop(0.02);
        }
        return false;
    }
    // Shows the HTML through the settings and waits for the first load to finish. The wait is met
    // by any finished load, so it suits a web view that hasn't loaded before; tests that load
    // again compare counts themselves. The card owns the view that is returned.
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

// A native script run first in the process (the card in native mode before
// any page) leaves the web engine able to load pages.
TEST_F(WidgetWebViewTest, APageLoadsAfterANativeScriptRanFirst) {
    // This runs before the engine check, so the native script is tested even where no web engine
    // is available.
    Strong<NSArray> elements = LSWidgetEngine::executeScript("addRect(0, 0, 4, 4, 'systemRed', 0);", 10, 10);
    EXPECT_EQ(elements->count(), 1u);
    REQUIRE_WEBKIT();
    LSWidgetWebView* web = loadPage("<p id=p>page</p>");
    EXPECT_EQ(eval(web->wk(), "document.getElementById('p').textContent"), R"("page")");
}

TEST_F(WidgetWebViewTest, StorageBridgeRoundTrip) {
    REQUIRE_WEBKIT();
    // The closing tag inside the script is written with a backslash because the HTML parser would
    // end the script at a plain one. In JavaScript the backslash vanishes, so the stored value
    // does hold a real closing tag, next to quotes and a line break.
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
    // The flag is set last, after each call has been awaited, so one reply that never comes shows
    // up here as a timeout.
    ASSERT_TRUE(waitForPage(web->wk(), "window.__r && __r.done"));
    // Only the last part of 'a/b.png' is kept as the file name, and the type becomes the folder. A
    // save without a type goes to misc.
    EXPECT_EQ(eval(web->wk(), "[__r.save.success, __r.save.path]"), R"([true,"assets\/image\/b.png"])");
    EXPECT_EQ(eval(web->wk(), "__r.empty.path"), R"("assets\/misc\/file")");
    EXPECT_EQ(eval(web->wk(), "__r.list"), R"(["b.png"])");
    // The media type follows the file's extension: the bytes are the text PNGDATA, not a picture,
    // and still come back as image/png.
    EXPECT_EQ(eval(web->wk(), "__r.load"), R"("data:image\/png;base64,UE5HREFUQQ==")");
    EXPECT_EQ(eval(web->wk(), "__r.missing"), R"("")");
    EXPECT_EQ(eval(web->wk(), "__r.saveData"), "true");
    // loadData answers the stored JSON text and not an object, so the page has to parse it. The
    // value must survive both the way out and the way back inside a script.
    EXPECT_EQ(eval(web->wk(), "JSON.parse(__r.loadData).a"), R"("it's \"q\"\nline <\/script>")");
    EXPECT_EQ(eval(web->wk(), "__r.del"), "true");
    EXPECT_EQ(eval(web->wk(), "__r.delAgain"), "false") << "a delete answers what happened";
    // The replies are checked against the disk: the data value lies in its own folder as k.json,
    // and the deleted picture is gone.
    EXPECT_TRUE(fs::exists(assets() / "misc/file"));
    EXPECT_TRUE(fs::exists(assets() / "data/k.json"));
    EXPECT_FALSE(fs::exists(assets() / "image/b.png"));
}

TEST_F(WidgetWebViewTest, NamesThatLeaveTheirFolderAreRefused) {
    REQUIRE_WEBKIT();
    fs::create_directories(assets() / "misc");
    // The hidden file is there so that the empty listing below means it was left out, not that the
    // folder was missing.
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
    // By now the message with the made-up id is long handled: it was posted while the first save
    // was still awaited, before the later calls were even made.
    ASSERT_TRUE(waitForPage(web->wk(), "window.__r && __r.done"));
    // A refusal still answers, with the same kind of value as a success: a result with success
    // false, an empty string, an empty list or false. A page that awaits the call is never left
    // hanging.
    EXPECT_EQ(eval(web->wk(), "[__r.type.success, __r.type.path]"), R"([false,""])");
    EXPECT_EQ(eval(web->wk(), "__r.dots"), R"("")");
    EXPECT_EQ(eval(web->wk(), "__r.list"), "[]");
    EXPECT_EQ(eval(web->wk(), "__r.hidden"), "[]");
    EXPECT_EQ(eval(web->wk(), "__r.delOut"), "false");
    EXPECT_EQ(eval(web->wk(), "__r.key"), "false");
    EXPECT_EQ(eval(web->wk(), "__r.keyLoad"), R"("")");
    // The value of 1,100,000 characters goes over the cap, and the save is refused whole.
    EXPECT_EQ(eval(web->wk(), "__r.big"), "false") << "a data value has a size cap";
    // The callback is registered under exactly the id that was sent, so it would run if the bridge
    // looked up an id that isn't the letter c and digits.
    EXPECT_EQ(eval(web->wk(), "!!window.__bad"), "false");
    EXPECT_TRUE(fs::exists(m_container.path() / "outside.txt"));
    // Both sides of the folder are checked: the outside file survived the delete, and the refused
    // save put nothing next to the assets.
    EXPECT_FALSE(fs::exists(assets() / "../x.png"));
}

// The page may not be replaced by another origin, where the storage
// handlers would then answer.
TEST_F(WidgetWebViewTest, NavigationAwayFromTheBaseOriginIsRefused) {
    REQUIRE_WEBKIT();
    WidgetTestServer server;
    LSWidgetWebView* web = loadPage("<p>ours</p>");
    eval(web->wk(), "location.href = '" + server.url("/red.png") + "'; 1");
    // A refused navigation gives no event to wait for, so the loop simply runs for half a second,
    // time enough for a request to reach the local server.
    LSPlatformRunMainLoop(0.5);
    EXPECT_TRUE(LSWidgetIsBaseOrigin(web->wk()->URL()));
    // The unchanged address alone could mean a slow load. No hit on the server shows that the
    // request was never sent.
    EXPECT_EQ(server.hits("/red.png"), 0);
}

TEST_F(WidgetWebViewTest, AddressModeHasNoHandlersAndNoData) {
    REQUIRE_WEBKIT();
    WidgetTestServer server;
    // The key is set before the page loads, so that the HTML page can show it and the address page
    // can be shown to lack it.
    LSWidgetSetWeatherKey("secret-key");
    LSWidgetWebView* web = loadPage("<p>page</p>");
    // This keeps the first web view alive after the card drops it. Otherwise the new view might be
    // given the same memory address, and the comparison of pointers below would prove nothing.
    Strong<WKWebView> htmlView(web->wk());
    EXPECT_EQ(eval(htmlView, "typeof window.webkit.messageHandlers.lsSaveFile"), R"("object")");
    EXPECT_EQ(eval(htmlView, "LS.weatherKey"), R"("secret-key")");

    // The render mode stays 1: it is the text itself, an address and not markup, that puts the
    // card in address mode.
    LSSettings::shared()->setWidgetHTMLScript(server.url("/meting/?type=song&id=1"));
    m_card->configureFromSettings();
    ASSERT_NE(web->wk(), htmlView.get()) << "a new web view for the other mode";
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return web->wk()->finishedLoadCount() > 0; }, 15));
    EXPECT_EQ(web->mode(), LSWidgetWebMode::Address);
    // The guard is needed because window.webkit itself may not exist when no handler is
    // registered, and reading a property of it would throw.
    EXPECT_EQ(eval(web->wk(), "typeof (window.webkit && window.webkit.messageHandlers.lsSaveFile)"), R"("undefined")");
    EXPECT_EQ(eval(web->wk(), "typeof window.LS"), R"("undefined")");
    m_card->tickRefresh();
    // A tick runs no script in a foreign page: the count stays at 0, and the data global year is
    // never assigned.
    EXPECT_EQ(web->refreshCount(), 0u);
    EXPECT_EQ(eval(web->wk(), "typeof window.year"), R"("undefined")");
    // The same address again loads nothing; forcing loads it again.
    const size_t loads = m_card->loadCount();
    m_card->configureFromSettings();
    EXPECT_EQ(m_card->loadCount(), loads);
    m_card->forceReconfigure();
    EXPECT_EQ(m_card->loadCount(), loads + 1);
}

// The music functions reach their service from the page itself. The page's
// origin is https, which may not fetch from plain http, so the service is
// one over https too (with a certificate the engine is told to trust): the
// playlist, song and lyric replies, the song address, and the player
// template loading a playlist from it.
TEST_F(WidgetWebViewTest, MusicFunctionsReachTheirServiceFromThePage) {
    REQUIRE_WEBKIT();
    WidgetTestServer server(WidgetTestServer::TLS);
    // Trust has to be given before the page makes its first fetch, and for the host its requests
    // name; without it they would fail in the handshake.
    ASSERT_TRUE(LSWebKitTrustCertificate(server.certificatePEM(), "127.0.0.1"));
    // The page builds its addresses from this base, as the check of the song address below shows,
    // so it is set before the page loads.
    LSWidgetEngine::setMusicAPIBase(server.url("/meting/"));
    LSWidgetWebView* web = loadPage(R"(<script>
window.__r = {};
(async function(){
  try {
    __r.list = await LS.loadPlaylist('77', 'qq');
    __r.song = await LS.loadSong('1');
    __r.lrc = await LS.getLyric('1', 'netease');
  } catch (e) { __r.error = String(e); }
  __r.url = LS.getSongUrl('9', 'tencent');
  __r.done = true;
})();
</script>)");
    ASSERT_TRUE(waitForPage(web->wk(), "window.__r && __r.done"));
    // The page catches its own error and still sets done, so a failed fetch is reported here with
    // its text and not as a timeout.
    EXPECT_EQ(eval(web->wk(), "__r.error || ''"), R"("")");
    EXPECT_EQ(eval(web->wk(), "__r.list.map(function(s){ return s.title; })"), R"(["Song A","Song B"])");
    EXPECT_EQ(eval(web->wk(), "JSON.stringify(__r.song)"), R"("{}")");
    EXPECT_EQ(eval(web->wk(), "__r.lrc"), R"("[00:01.00]first line")");
    // The addresses are compared inside the page, which avoids having to escape the slashes in the
    // expected text.
    EXPECT_EQ(eval(web->wk(), "__r.url === '" + server.url("/meting/?type=url&id=9&server=tencent") + "'"), "true");
    // The name 'qq' goes out as server=tencent. For 'netease', and when no service is named, the
    // address has no server part.
    EXPECT_EQ(server.hits("/meting/?type=playlist&id=77&server=tencent"), 1);
    EXPECT_EQ(server.hits("/meting/?type=song&id=1"), 1);
    EXPECT_EQ(server.hits("/meting/?type=lrc&id=1"), 1);

    LSSettings::shared()->setWidgetHTMLScript("");
    LSSettings::shared()->setWidgetTemplate(3);
    m_card->configureFromSettings();
    WKWebView* player = m_card->webView()->wk();
    // The field must be there as well as the load complete, because the next script sets its value
    // directly.
    ASSERT_TRUE(waitForPage(player, "document.readyState === 'complete' && document.getElementById('pid')"));
    // The spaces around 42 are deliberate: both the request and the stored id must hold the
    // trimmed text. The click picks the service and starts the loading.
    eval(player, "document.getElementById('pid').value = ' 42 '; document.getElementById('qq').click(); 1");
    // The two rows are the two songs the server answers, the same list as above.
    ASSERT_TRUE(waitForPage(player, "document.querySelectorAll('#list div').length === 2"));
    EXPECT_EQ(eval(player, "document.getElementById('title').textContent"), R"("Song A")");
    // The player remembers its choice in the page's local storage, under the service's sent name
    // and not the button's.
    EXPECT_EQ(eval(player, "[localStorage.getItem('wm_pid'), localStorage.getItem('wm_srv')]"), R"(["42","tencent"])");
    EXPECT_EQ(server.hits("/meting/?type=playlist&id=42&server=tencent"), 1);
}

// A refresh assigns the data globals only: pending requests keep their
// callbacks and ids keep growing.
TEST_F(WidgetWebViewTest, RefreshKeepsTheBridgeAndItsCallbacks) {
    REQUIRE_WEBKIT();
    // The page defines the refresh function and counts its calls, which is how the test sees
    // refreshes from inside.
    LSWidgetWebView* web = loadPage("<script>window.__n=0;function __lsRefresh(){__n++;}</script>");
    const size_t loads = web->wk()->finishedLoadCount();
    // Keeps the LS object for comparison and starts a request whose answer is still to come when
    // the refresh is asked for.
    eval(web->wk(), "window.__bridge = LS; LS.listFiles().then(function(v){ window.__late = v; }); _lsId");
    web->loadHTML(LSWidgetHTMLPage(), 375, 130);  // same text and size: a refresh
    m_card->tickRefresh();
    // Two refreshes were asked for, one by loading the same text at the same size and one by the
    // tick, and both must reach the page.
    ASSERT_TRUE(waitForPage(web->wk(), "window.__n >= 2"));
    // A bridge built anew would be another object, and the pending list request would then never
    // find its callback.
    EXPECT_EQ(eval(web->wk(), "window.__bridge === LS"), "true");
    ASSERT_TRUE(waitForPage(web->wk(), "Array.isArray(window.__late)"));
    // The first call took number 1, so this one makes it 2. Had the refresh started the bridge
    // again, the counter would answer 1 and ids could repeat.
    EXPECT_EQ(eval(web->wk(), "LS.listFiles(); _lsId"), "2");
    EXPECT_EQ(web->wk()->finishedLoadCount(), loads);
    // The size is part of what is compared: a width of 300 in place of 375 makes this a real load
    // even though the text is the same.
    web->loadHTML(LSWidgetHTMLPage(), 300, 130);
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return web->wk()->finishedLoadCount() > loads; }, 15));
}

// A refresh of a card on screen shows on the card: the page is drawn again
// once the refresh script ran.
TEST_F(WidgetWebViewTest, ARefreshShowsOnTheCardOnScreen) {
    REQUIRE_WEBKIT();
    Strong<UIWindow> window = UIWindow::make<UIWindow>(CGRectMake(0, 0, 393, 300));
    window->makeKeyAndVisible();
    // The frame is set before the page is loaded, so the first load already has the card's final
    // place and size.
    m_card->setFrame(CGRectMake(0, 100, 375, 130));
    window->addSubview(m_card);
    LSWidgetWebView* web = loadPage("<div id=d style='width:375px;height:130px;background:#ff0000'></div>"
                                    "<script>function __lsRefresh(){document.getElementById('d').style.background='#0000ff';}</script>");
    // The middle of the card in window points: 375 / 2 is 187 cut down, and 100 + 130 / 2 = 165.
    // At scale 1 these are pixels too. Each call draws the window again, so a poll sees what is
    // shown at that moment.
    auto centre = [&] { return CGImageGetPixel(LSRenderLayer(window->layer(), 1), 187, 165); };
    // Red has to be seen first. Only then does blue show that the refresh, and not the first
    // drawing, reached the card.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return centre() == CGPixel{255, 0, 0, 255}; }, 15));
    m_card->tickRefresh();
    EXPECT_TRUE(LSPlatformRunMainLoopUntil([&] { return centre() == CGPixel{0, 0, 255, 255}; }, 15))
        << int(centre().r) << "," << int(centre().g) << "," << int(centre().b);
    EXPECT_GE(web->refreshCount(), 1u);
}

TEST_F(WidgetWebViewTest, ContentProcessEndsReloadAFewTimesAMinute) {
    REQUIRE_WEBKIT();
    LSWidgetWebView* web = loadPage("<p>x</p>");
    const size_t loads = m_card->loadCount();
    for (int i = 0; i < 5; ++i) {
        const size_t before = web->wk()->finishedLoadCount();
        web->wk()->terminateContentProcess();
        // The result is ignored on purpose: once the limit is reached no reload follows, and the
        // wait runs its full 5 seconds. Five rounds take 25 seconds at most in these waits, which
        // keeps the ends within one minute of the limit.
        LSPlatformRunMainLoopUntil([&] { return web->wk()->finishedLoadCount() > before; }, 5);
    }
    // The load count grows by exactly the limit, however many more times the process ends.
    EXPECT_EQ(m_card->loadCount(), loads + kLSWidgetMaxReloadsPerMinute);
}

TEST_F(WidgetWebViewTest, InputLockHoldsOnlyWhileShownAndFocused) {
    REQUIRE_WEBKIT();
    LSSettings::shared()->setWidgetInteractiveEnabled(true);
    Strong<UIWindow> window = UIWindow::make<UIWindow>(CGRectMake(0, 0, 393, 852));
    window->makeKeyAndVisible();
    // The card has to be in a shown window before the field is focused, or the keyboard would have
    // no window to work in.
    window->addSubview(m_card);
    LSWidgetWebView* web = loadPage("<input id=f>");
    eval(web->wk(), "document.getElementById('f').focus(); 1");
    // The focus is reported from the page, so the lock and the keyboard come up a little later
    // than the script that asked for them.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return LSWidgetInputLocked() && LSKeyboardIsVisible(); }, 5));
    EXPECT_TRUE(web->hasActiveInputFocus());
    EXPECT_FALSE(window->endEditing(true)) << "the list around the card cannot end the typing";
    EXPECT_TRUE(LSKeyboardIsVisible());
    // A refresh could disturb the text being typed, so refreshData must return without running or
    // counting anything while the field has focus.
    const size_t refreshes = web->refreshCount();
    web->refreshData(375, 130);
    EXPECT_EQ(web->refreshCount(), refreshes) << "no refresh while typing";
    m_card->setHidden(true);
    // Hiding the card lets go of the lock's hold: the same keyboard that refused to end above can
    // now be dismissed. Without this a hidden card could keep the keyboard up for good.
    EXPECT_TRUE(web->wk()->contentView()->resignFirstResponder()) << "a hidden card holds nothing";
    EXPECT_FALSE(LSKeyboardIsVisible());
    EXPECT_FALSE(LSWidgetInputLocked()) << "hiding the keyboard clears the lock";
}

// A PNG of each built-in template as the card shows it in a list, and the
// elements drawn where the template puts them: at the centre of each probed
// element its own colour, or for a translucent one a colour nearer its own
// than the window behind the card.
TEST_F(WidgetWebViewTest, BuiltInTemplatesRenderWhereTheyPlaceTheirElements) {
    REQUIRE_WEBKIT();
    // Mid-year and mid-month, so that every bar has a width worth probing.
    WidgetClock clock(WidgetUTC(2025, 7, 16, 4, 5));
    const fs::path out = fs::path(LUSTRINE_BINARY_DIR) / "widget-cards";
    fs::create_directories(out);
    // The card is centred, (393 - 375) / 2 = 9, and has 20 points of window above and below it in
    // the height of 170.
    constexpr double kScale = 3, kLeft = 9, kTop = 20;
    // The window's grey as bytes, 237 in each channel. It is opaque, so the empty colour below
    // adds nothing.
    const CGPixel grey = over(rgba(UIColor::colorWithWhite(0.93, 1)), {});
    // A window that is shown (a hidden one draws nothing), taller than the
    // card so that the card lies below the status bar's safe area as in a list.
    Strong<UIWindow> window = UIWindow::make<UIWindow>(CGRectMake(0, 0, 393, 170));
    window->setBackgroundColor(UIColor::colorWithWhite(0.93, 1));
    window->makeKeyAndVisible();
    m_card->setFrame(CGRectMake(kLeft, kTop, 375, 130));
    window->addSubview(m_card);
    // Compares channel by channel, so one channel that is far off fails the match even when the
    // others are equal.
    auto near = [](CGPixel a, CGPixel b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    };
    // The straight-line distance between two colours, for probes that ask which of two colours a
    // pixel is nearer to.
    auto distance = [](CGPixel a, CGPixel b) {
        return std::hypot(double(a.r - b.r), double(a.g - b.g), double(a.b - b.b));
    };
    // Turns a point in the card into a pixel of the window's picture: x = 10, y = 5 becomes (9 +
    // 10) * 3 = 57 and (20 + 5) * 3 = 75.
    auto pixelAt = [&](CGImageRef image, double x, double y) {
        return CGImageGetPixel(image, static_cast<size_t>((kLeft + x) * kScale), static_cast<size_t>((kTop + y) * kScale));
    };
    // Draws the whole window and not the card alone, so translucent parts are blended with what
    // lies behind them. A failed drawing answers null and writes no file.
    auto render = [&](NSInteger tpl) {
        CGImageRef image = LSRenderLayer(window->layer(), kScale);
        if (image) {
            Strong<NSData> png = UIImagePNGRepresentation(UIImage::imageWithCGImage(image));
            png->writeToFile((out / ("template-" + std::to_string(tpl) + ".png")).string(), true);
        }
        return image;
    };

    // The native dashboard: each bar's filled part in its colour, each
    // caption's box holding pixels of its text colour.
    {
        SCOPED_TRACE("template 0");
        LSSettings::shared()->setWidgetTemplate(0);
        LSSettings::shared()->setWidgetRenderMode(0);
        m_card->forceReconfigure();
        CGImageRef image = render(0);
        ASSERT_TRUE(image);
        // Pixel 2, 2 is less than one point from the window's corner, well outside the card. It
        // confirms the computed grey before that is used as the backdrop below.
        const CGPixel corner = CGImageGetPixel(image, 2, 2);
        EXPECT_TRUE(near(corner, grey, 1)) << "the window around the card: " << int(corner.r) << "," << int(corner.g)
                                           << "," << int(corner.b) << " for " << int(grey.r);
        // With the clock fixed and the size the same, this run gives the values the card was drawn
        // with, so its boxes can be looked up in the picture.
        Strong<NSArray> elements = LSWidgetEngine::executeScript(LSWidgetEngine::templateScriptAtIndex(0), 375, 130);
        int bars = 0, labels = 0;
        for (NSUInteger i = 0; i < elements->count(); ++i) {
            const std::string type = WidgetElementType(elements.get(), i);
            const double x = WidgetElementNumber(elements.get(), i, "x"), y = WidgetElementNumber(elements.get(), i, "y");
            const double w = WidgetElementNumber(elements.get(), i, "w"), h = WidgetElementNumber(elements.get(), i, "h");
            if (type == "progress") {
                const double val = WidgetElementNumber(elements.get(), i, "val");
                // A bar that is nearly empty has no filled part to probe, so the test stops here
                // and doesn't measure the track.
                ASSERT_GT(val, 0.1);
                const CGPixel fg = rgba(LSWidgetColorFromString(WidgetElementText(elements.get(), i, "fg")));
                // Half of the filled width: with w = 200 and val = 0.5 the fill ends at 100 and
                // the probe lies at 50.
                EXPECT_TRUE(near(pixelAt(image, x + w * val / 2, y + h / 2), fg, 2)) << "bar " << bars;
                ++bars;
            } else if (type == "label") {
                // The labels stand directly on the window's grey, so a translucent text colour is
                // blended with it to get the colour expected on screen.
                const CGPixel ink = over(rgba(LSWidgetColorFromString(WidgetElementText(elements.get(), i, "color"))), grey);
                int inked = 0;
                // Steps of a third of a point visit each pixel at scale 3. Glyph edges are
                // blended, so only pixels within 12 of the full ink count, and over 20 of them
                // must be found.
                for (double py = y; py < y + h; py += 1.0 / kScale)
                    for (double px = x; px < x + w; px += 1.0 / kScale) inked += near(pixelAt(image, px, py), ink, 12);
                EXPECT_GT(inked, 20) << "label " << WidgetElementText(elements.get(), i, "text");
                ++labels;
            }
        }
        // The counts keep the loop from passing when elements are missing from the script's
        // answer.
        EXPECT_EQ(bars, 3);
        EXPECT_EQ(labels, 7);
    }

    // The pages: the element boxes as the page lays them out.
    enum Kind {
        Own,     // drawn in its own opaque background colour
        Tinted,  // translucent or blurred: nearer its own colour than the window
        Drawn,   // a gradient or a picture: far from the window's grey
    };
    // One element to look at in one template. Its place, size and colour are read from the page
    // itself, so a change of layout needs no new numbers here.
    struct Probe {
        NSInteger tpl;
        const char* selector;
        Kind kind;
    };
    const Probe probes[] = {
        {1, "#yb", Own},    {1, "#mb", Own},    {1, ".dot", Own},   {1, "#neon", Drawn},
        {2, ".o1", Tinted}, {2, ".o2", Tinted}, {2, ".o3", Tinted},
        {3, ".cover", Own}, {3, "#pid", Own},   {3, "#ne", Drawn},  {3, "#wm", Drawn},
    };
    for (NSInteger tpl = 1; tpl <= 3; ++tpl) {
        SCOPED_TRACE(tpl);
        LSSettings::shared()->setWidgetTemplate(tpl);
        LSSettings::shared()->setWidgetHTMLScript("");
        LSSettings::shared()->setWidgetRenderMode(1);
        // The forced call makes each template load and draw even where the card would see no
        // change.
        m_card->forceReconfigure();
        WKWebView* wk = m_card->webView()->wk();
        ASSERT_TRUE(waitForPage(wk, "document.readyState === 'complete'"));
        bool snapped = false;
        Strong<UIImage> shot;
        // The snapshot shows that the page can paint before the window is rendered. The picture is
        // held in a strong reference, since it is used after the callback has returned.
        wk->takeSnapshot([&](UIImage* image) {
            snapped = true;
            shot = image;
        });
        ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return snapped; }, 20));
        ASSERT_TRUE(shot) << "the page drew no picture";
        CGImageRef image = render(tpl);
        ASSERT_TRUE(image);
        for (const Probe& p : probes) {
            if (p.tpl != tpl) continue;
            SCOPED_TRACE(p.selector);
            // Answers the element's centre, its size and the first three numbers of its background
            // colour. From "rgba(10, 20, 30, 0.5)" the pattern takes 10, 20, 30 and 0.5, and the
            // alpha is left out.
            const std::string box = eval(wk, std::string("(function(){var e=document.querySelector('") + p.selector +
                                                 "');var r=e.getBoundingClientRect();"
                                                 "var c=getComputedStyle(e).backgroundColor.match(/[\\d.]+/g).map(Number);"
                                                 "return [r.left+r.width/2,r.top+r.height/2,r.width,r.height,c[0],c[1],c[2]];})()");
            Strong<NSObject> parsed = NSJSONSerialization::JSONObjectWithData(NSData::dataWithString(box));
            auto* v = objc::as<NSArray>(parsed.get());
            // A missing element makes the script fail, and eval then answers "error", which is no
            // list of seven numbers. The test stops here and shows the text.
            ASSERT_TRUE(v && v->count() == 7) << box;
            auto n = [&](NSUInteger i) { return objc::as<NSNumber>(v->objectAtIndex(i))->doubleValue(); };
            // An element without width or height draws nothing, and its centre would show whatever
            // lies behind it.
            ASSERT_GT(n(2), 0);
            ASSERT_GT(n(3), 0);
            const CGPixel own{static_cast<uint8_t>(n(4)), static_cast<uint8_t>(n(5)), static_cast<uint8_t>(n(6)), 255};
            // The page fills the card from its top left corner, so the page's coordinates can be
            // used as points in the card.
            const CGPixel px = pixelAt(image, n(0), n(1));
            const std::string seen = "pixel " + std::to_string(px.r) + "," + std::to_string(px.g) + "," +
                                     std::to_string(px.b) + " at " + box;
            // An opaque element must match its colour within 4. A tinted one has mixed with the
            // backdrop, so it need only be nearer its own colour than the grey. For a gradient or
            // a picture the background colour says nothing, so only a distance of more than 60
            // from the grey is asked.
            if (p.kind == Own) EXPECT_TRUE(near(px, own, 4)) << seen;
            else if (p.kind == Tinted) EXPECT_LT(distance(px, own), distance(px, grey)) << seen;
            else EXPECT_GT(distance(px, grey), 60) << seen;
        }
    }
}

} // namespace
