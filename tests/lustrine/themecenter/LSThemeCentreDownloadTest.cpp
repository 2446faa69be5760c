// The server tab of the theme centre against a theme server that serves a
// catalogue: the cards with their theme, sub-theme and accessory rows, the
// download button's rule (not installed, installed, outdated, downloading),
// the size texts, the one redraw for a burst of accessory lists, downloads
// with their progress titles with and without a length, failures that leave
// the installed themes as they were, the accessory button, and the grid.

#include "ThemeCentreTestSupport.h"

#include "lustrine/themecenter/LSThemeAPIClient.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UISegmentedControl.h"

#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using centretest::labelWithText;
using centretest::texts;
using lstest::Endpoint;
using lstest::Reply;
using lstest::ServedTheme;
using lstest::ThemeServer;

std::atomic<int> g_listsAnswered{0};
objc::Original<void(NSString*, LSAPIListCompletion)> g_fetchThemes;
void countedFetchThemes(LSThemeAPIClient* self, SEL cmd, NSString* wxid, LSAPIListCompletion completion) {
    g_fetchThemes(self, cmd, wxid, [completion](NSArray* items, NSError* error) {
        completion(items, error);
        ++g_listsAnswered;
    });
}

int g_rebuilds = 0;
objc::Original<void()> g_rebuild;
void countedRebuild(LSThemeCenterVC* self, SEL cmd) {
    ++g_rebuilds;
    g_rebuild(self, cmd);
}

/// The titles the theme's own button showed at each progress update.
std::vector<std::string> g_progressTitles;
objc::Original<void(NSString*)> g_progressUI;
void recordedProgressUI(LSThemeCenterVC* self, SEL cmd, NSString* themeId) {
    g_progressUI(self, cmd, themeId);
    if (auto* button = objc::as<UIButton>(self->scroll()->viewWithTag(kLSCentreServerDownloadTag))) {
        NSString* title = button->titleForState(UIControlStateNormal);
        g_progressTitles.push_back(title ? title->str() : "");
    }
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<ServedTheme> catalogue() {
    return {
        {.id = "aurora", .name = "Aurora", .version = "2.0.0", .author = "Lin",
         .subThemes = {{.id = "aurora.night", .name = "Aurora Night", .version = "2.0.0"},
                       {.id = "aurora.day", .name = "Aurora Day", .version = "1.1.0"}},
         .accessories = {{.id = "frame-1", .name = "金框", .type = "avatar_frame", .listedSize = 1536},
                         {.id = "banner-2", .name = "春日", .type = "banner", .listedSize = 1024}}},
        {.id = "dune", .name = "Dune", .version = "1.0.0", .author = "Kai"},
        {.id = "mesa", .name = "Mesa", .version = "3.0.0"},
    };
}

/// 0…255 components of a colour as drawn in light appearance.
std::array<int, 3> rgbOf(UIColor* colour, UIView* view) {
    std::array<int, 3> rgb{-1, -1, -1};
    if (!colour) return rgb;
    Strong<UIColor> resolved = colour->resolvedColorWithTraitCollection(view->traitCollection());
    CGFloat r = 0, g = 0, b = 0, a = 0;
    if (!resolved->getRed(&r, &g, &b, &a)) return rgb;
    // A faint fill is told by its alpha, not its colour.
    if (a < 0.5) return {int(std::lround(a * 100)), -2, -2};
    return {int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255))};
}

std::array<int, 3> hexRGB(unsigned v) { return {int(v >> 16), int((v >> 8) & 0xff), int(v & 0xff)}; }

class ServerCardsTest : public ThemeCentreTest {
protected:
    void SetUp() override {
        ThemeCentreTest::SetUp();
        g_listsAnswered = 0;
        g_rebuilds = 0;
        g_progressTitles.clear();
        MSHookMessageEx(LSThemeAPIClient::class_(), SEL_("fetchThemesForWxid:completion:"), &countedFetchThemes,
                        &g_fetchThemes);
        MSHookMessageEx(LSThemeCenterVC::class_(), SEL_("rebuildContent"), &countedRebuild, &g_rebuild);
        MSHookMessageEx(LSThemeCenterVC::class_(), SEL_("updateDownloadProgressUIForTheme:"), &recordedProgressUI,
                        &g_progressUI);
        server.serveThemes(catalogue());
    }

    /// Opens the centre on its server tab once the list and every accessory
    /// list are in and drawn.
    LSThemeCenterVC* openServerTab() {
        LSThemeCenterVC* screen = open();
        if (!screen) return nullptr;
        objc::as<UISegmentedControl>(tagged(screen, kLSCentreTabControlTag))->simulateTapOnSegment(1);
        HostRunUntilIdle();
        EXPECT_TRUE(waitFor([] { return g_listsAnswered.load() >= 1; }));
        EXPECT_TRUE(waitFor([&] {
            LSPlatformDrainMainQueue();
            return !screen->onlineLoading() && screen->accessoriesCache()->count() == 3 && screen->accessoriesLoading().empty();
        }));
        advance(0.5);
        return screen;
    }

    static void openCard(LSThemeCenterVC* screen, NSInteger i) {
        ASSERT_TRUE(centretest::tap(tagged(screen, kLSCentreServerHeaderTag + i)));
    }
    static UIView* serverCard(LSThemeCenterVC* screen, NSInteger i) { return tagged(screen, kLSCentreServerCardTag + i); }
    static UIButton* button(LSThemeCenterVC* screen, NSInteger tag) { return objc::as<UIButton>(tagged(screen, tag)); }
    static std::string title(UIButton* b) {
        NSString* t = b ? b->titleForState(UIControlStateNormal) : nullptr;
        return t ? t->str() : "<none>";
    }
    static bool acts(UIButton* b, const char* action) {
        Strong<NSArray> targets = b->allTargets();
        if (!targets || targets->count() == 0) return false;
        Strong<NSArray> actions = b->actionsForTarget(targets->objectAtIndex(0), UIControlEventTouchUpInside);
        if (!actions) return false;
        for (NSObject* a : *actions) {
            if (auto* s = objc::as<NSString>(a); s && s->str() == action) return true;
        }
        return false;
    }
    void downloadFromTheCard(bool withLength);
    /// Waits for an alert with this title.
    bool alertTitled(const char* expected) {
        return waitFor([&] {
            LSPlatformDrainMainQueue();
            HostRunUntilIdle();
            UIAlertController* a = alert();
            return a && a->title() && a->title()->str() == expected;
        });
    }
};

} // namespace

TEST_F(ServerCardsTest, TheDownloadButtonsFollowTheRule) {
    writeTheme("dune", "Dune", "", "1.0.0");        // installed, current
    writeTheme("mesa", "Mesa", "", "2.0.0");        // installed, outdated
    writeTheme("aurora.day", "Aurora Day", "aurora", "1.0.0");  // a sub-theme, outdated
    LSThemeCenterVC* screen = openServerTab();
    ASSERT_NE(screen, nullptr);
    for (NSInteger i = 0; i < 3; ++i) openCard(screen, i);
    // aurora.night downloads: its button shows the share, the theme's own keeps its state.
    screen->showDownloadForTesting("aurora.night", 0.379);
    screen->rebuildContent();

    struct Case {
        const char* name;
        NSInteger tag;
        const char* title;
        std::array<int, 3> face;  // a faint fill: {alpha × 100, -2, -2}
        bool enabled;
        const char* action;  // "" for none
    };
    const Case cases[] = {
        {"not installed", kLSCentreServerDownloadTag + 0, "下载", hexRGB(0x6A9FD6), true, "downloadThemeTap:"},
        {"installed", kLSCentreServerDownloadTag + 1, "已下载", {8, -2, -2}, false, ""},
        {"outdated", kLSCentreServerDownloadTag + 2, "更新", hexRGB(0xEF4444), true, "downloadThemeTap:"},
        {"sub-theme downloading", kLSCentreServerSubDownloadTag + 0, "37%", hexRGB(0x828A9A), false, ""},
        {"sub-theme outdated", kLSCentreServerSubDownloadTag + 1, "更新", hexRGB(0xEF4444), true, "subDownloadTap:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIButton* b = button(screen, c.tag);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(title(b), c.title);
        EXPECT_EQ(rgbOf(b->backgroundColor(), b), c.face);
        EXPECT_EQ(b->isEnabled(), c.enabled);
        if (!c.enabled) {
            EXPECT_EQ(b->titleForState(UIControlStateDisabled)->str(), c.title) << "the disabled look says the same";
        }
        if (*c.action) {
            EXPECT_TRUE(acts(b, c.action));
        }
    }
    auto* sub = objc::as<NSDictionary>(objc::objc_getAssociatedObject(button(screen, kLSCentreServerSubDownloadTag), kLSCentreSubThemeKey));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(NSTyped::stringValueFor(sub, "variant_theme_id", ""), "aurora.night");
    auto* index = objc::as<NSNumber>(objc::objc_getAssociatedObject(button(screen, kLSCentreServerDownloadTag + 2), kLSCentreDownloadIndexKey));
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->longLongValue(), 2);
}

TEST_F(ServerCardsTest, CardsShowTheThemeItsSubThemesAndAccessoriesWithTheirSizes) {
    LSThemeCenterVC* screen = openServerTab();
    ASSERT_NE(screen, nullptr);
    UIView* aurora = serverCard(screen, 0);
    ASSERT_NE(aurora, nullptr);
    EXPECT_EQ(aurora->frame().size.height, 72) << "closed";
    EXPECT_EQ(serverCard(screen, 1)->frame().origin.y, CGRectGetMaxY(aurora->frame()) + 10);
    const std::string size = NSTyped::numberFor(NSTyped::dictAt(screen->onlineThemes(), 0), "file_size")->longLongValue() > 262000
                                 ? "262 KB" : "?";
    EXPECT_NE(labelWithText(aurora, "Lin · 2个子主题 · " + size), nullptr) << ::testing::PrintToString(texts(aurora));
    EXPECT_NE(labelWithText(aurora, " 有配套 "), nullptr) << "the accessory list came with the first load";
    EXPECT_EQ(labelWithText(serverCard(screen, 1), " 有配套 "), nullptr);
    EXPECT_NE(labelWithText(screen->scroll(), "3 个主题"), nullptr);

    openCard(screen, 0);
    aurora = serverCard(screen, 0);
    // Header, theme row, sub-theme header and two rows, accessory header and two rows.
    EXPECT_EQ(aurora->frame().size.height, 72 + 56 + 28 + 2 * 56 + 28 + 2 * 56);
    for (const char* line : {"子主题 (2)", "Aurora Night", "Aurora Day", "v1.1.0", "配套素材 (2)", "金框", "春日", "1.5 KB", "1024 B",
                             "头像框", "横幅"})
        EXPECT_NE(labelWithText(aurora, line), nullptr) << line;
    UIButton* accessory = nullptr;
    centretest::walk(aurora, [&](UIView* v) {
        auto* b = objc::as<UIButton>(v);
        if (b && objc::objc_getAssociatedObject(b, kLSCentreAccessoryIdKey) && !accessory) accessory = b;
    });
    ASSERT_NE(accessory, nullptr);
    EXPECT_EQ(title(accessory), "下载");
    EXPECT_EQ(rgbOf(accessory->backgroundColor(), accessory), hexRGB(0x10B981));
    EXPECT_EQ(objc::as<NSString>(objc::objc_getAssociatedObject(accessory, kLSCentreAccessoryThemeNameKey))->str(), "Aurora");

    // Tapping the open header closes it again.
    openCard(screen, 0);
    EXPECT_EQ(serverCard(screen, 0)->frame().size.height, 72);
}

TEST_F(ServerCardsTest, ACountWithoutSubThemesIsShownButDrawsNoRows) {
    server.setReply(Endpoint::ThemeList,
                    Reply::json(200, R"({"code":0,"data":[{"theme_id":"solo","name":null,"sub_theme_count":3,"sub_themes":null}]})"));
    server.setReply(Endpoint::Accessories, Reply::json(200, R"({"code":0,"data":[]})"));
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    objc::as<UISegmentedControl>(tagged(screen, kLSCentreTabControlTag))->simulateTapOnSegment(1);
    ASSERT_TRUE(waitFor([&] {
        LSPlatformDrainMainQueue();
        HostRunUntilIdle();
        return serverCard(screen, 0) != nullptr && screen->accessoriesCache()->count() == 1;
    }));
    advance(0.5);
    EXPECT_NE(labelWithText(serverCard(screen, 0), " · 3个子主题"), nullptr);
    EXPECT_NE(labelWithText(serverCard(screen, 0), "未知主题"), nullptr);
    openCard(screen, 0);
    EXPECT_EQ(labelWithText(serverCard(screen, 0), "子主题 (3)"), nullptr);
    EXPECT_EQ(serverCard(screen, 0)->frame().size.height, 72 + 56) << "the theme row only";
}

TEST_F(ServerCardsTest, ABurstOfAccessoryListsRedrawsOnceAfterTheLast) {
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    objc::as<UISegmentedControl>(tagged(screen, kLSCentreTabControlTag))->simulateTapOnSegment(1);
    HostRunUntilIdle();
    ASSERT_TRUE(waitFor([&] {
        LSPlatformDrainMainQueue();
        return !screen->onlineLoading() && screen->accessoriesCache()->count() == 3;
    }));
    // The list drew once; the three accessory lists wait for the quiet moment.
    const int before = g_rebuilds;
    advance(0.29);
    EXPECT_EQ(g_rebuilds, before);
    advance(0.02);
    EXPECT_EQ(g_rebuilds, before + 1);
    advance(1.0);
    EXPECT_EQ(g_rebuilds, before + 1);
}

/// Downloads "aurora" from its card and checks the progress titles, the
/// installed look and the way to the local tab.
void ServerCardsTest::downloadFromTheCard(bool withLength) {
    // With a length the package comes in paced slices, so that the client
    // sees parts of it arrive even when the machine is busy.
    Reply package = Reply::bytes(ThemeServer::packageFor("aurora", "Aurora", "2.0.0"), !withLength);
    server.setReplyForId(Endpoint::Package, "aurora", withLength ? package.paced(40) : package);
    LSThemeCenterVC* screen = openServerTab();
    ASSERT_NE(screen, nullptr);
    openCard(screen, 0);
    UIButton* download = button(screen, kLSCentreServerDownloadTag);
    ASSERT_NE(download, nullptr);
    download->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(screen->downloadingId());
    EXPECT_EQ(screen->downloadingId()->str(), "aurora");
    EXPECT_FALSE(button(screen, kLSCentreServerDownloadTag)->isEnabled());
    // Another download while it runs does nothing.
    UIButton* sub = button(screen, kLSCentreServerSubDownloadTag);
    sub->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(screen->downloadingId()->str(), "aurora");
    ASSERT_TRUE(alertTitled(kLSCentreDownloadDone));
    EXPECT_EQ(alert()->message()->str(), "主题「Aurora」已下载。前往「我的主题」启用。");
    ASSERT_FALSE(g_progressTitles.empty());
    EXPECT_EQ(g_progressTitles.front(), "0%");
    bool between = false;
    for (const std::string& t : g_progressTitles) {
        EXPECT_EQ(t.back(), '%') << t;
        if (t != "0%" && t != "100%") between = true;
    }
    EXPECT_EQ(between, withLength) << ::testing::PrintToString(g_progressTitles);
    if (!withLength) {
        EXPECT_EQ(g_progressTitles, std::vector<std::string>{"0%"});
    }
    EXPECT_EQ(server.requestsTo(Endpoint::Package).size(), 1u) << "one download at a time";

    // Drawn as installed; "去启用" goes to the local tab, where it is listed.
    EXPECT_FALSE(screen->downloadingId());
    EXPECT_EQ(title(button(screen, kLSCentreServerDownloadTag)), "已下载");
    ASSERT_TRUE(alert()->triggerAction(kLSCentreGoActivate));
    HostRunUntilIdle();
    EXPECT_EQ(screen->tabIndex(), 0);
    EXPECT_GE(indexOf(screen, "aurora"), 0);
}

TEST_F(ServerCardsTest, ADownloadWithALengthShowsItsShareAsItGoes) { downloadFromTheCard(true); }

TEST_F(ServerCardsTest, ADownloadWithoutALengthShowsNoShareUntilItIsDone) { downloadFromTheCard(false); }

TEST_F(ServerCardsTest, AFailedDownloadSaysWhyAndLeavesTheInstalledThemeWorking) {
    const std::string folder = writeTheme("mesa", "Mesa", "", "2.0.0");
    themedhost::writeBytes(std::filesystem::path(folder) / "theme.lsx",
                           themedhost::bytesOf(ThemeServer::packageFor("mesa", "Mesa", "2.0.0")));
    const std::string packageBefore = fileText(folder + "/theme.lsx");
    struct Case {
        const char* name;
        Reply reply;
        const char* message;  // "" not checked
    };
    const Case cases[] = {
        {"404", Reply::json(404, R"({"code":0})"), "服务器错误 (404)"},
        {"an HTML page", Reply::text(200, "<html>busy</html>", "text/html"), "主题包无效"},
        {"cut off halfway", Reply::bytes(ThemeServer::packageFor("mesa", "Mesa", "3.0.0")).closingMidBody(), ""},
    };
    LSThemeCenterVC* screen = openServerTab();
    ASSERT_NE(screen, nullptr);
    openCard(screen, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReplyForId(Endpoint::Package, "mesa", c.reply);
        UIButton* update = button(screen, kLSCentreServerDownloadTag + 2);
        ASSERT_EQ(title(update), "更新");
        update->sendActionsForControlEvents(UIControlEventTouchUpInside);
        ASSERT_TRUE(alertTitled(kLSCentreDownloadFailed));
        if (*c.message) {
            EXPECT_EQ(alert()->message()->str(), c.message);
        }
        ASSERT_TRUE(alert()->triggerAction(kLSCentreOK));
        HostRunUntilIdle();
        EXPECT_FALSE(screen->downloadingId());
        EXPECT_EQ(title(button(screen, kLSCentreServerDownloadTag + 2)), "更新") << "still the earlier version";
        EXPECT_EQ(fileText(folder + "/theme.lsx"), packageBefore);
        LSThemeRegistry::shared()->reload();
        Strong<LSThemeInfo> listed = LSThemeRegistry::shared()->themeForId("mesa");
        EXPECT_EQ(listed->themeId()->str(), "mesa");
        EXPECT_EQ(listed->version()->str(), "2.0.0");
    }
}

TEST_F(ServerCardsTest, TheAccessoryButtonStoresTheFileWithItsTheme) {
    const std::string folder = writeTheme("aurora", "Aurora", "", "2.0.0");
    LSThemeCenterVC* screen = openServerTab();
    ASSERT_NE(screen, nullptr);
    openCard(screen, 0);
    // The button of the row that names the accessory.
    auto accessoryButton = [&](const char* name) {
        UILabel* label = labelWithText(serverCard(screen, 0), name);
        UIButton* found = nullptr;
        if (label) {
            for (const Strong<UIView>& v : label->superview()->subviews()) {
                if (auto* b = objc::as<UIButton>(v.get())) found = b;
            }
        }
        return found;
    };
    // A failure first: the button offers the download again.
    server.setReplyForId(Endpoint::AccessoryFile, "frame-1", Reply::json(404, "{}"));
    UIButton* frame = accessoryButton("金框");
    ASSERT_NE(frame, nullptr);
    frame->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(title(frame), "...");
    EXPECT_FALSE(frame->isEnabled());
    ASSERT_TRUE(alertTitled(kLSCentreDownloadFailed));
    EXPECT_EQ(title(frame), "下载");
    EXPECT_TRUE(frame->isEnabled());
    alert()->triggerAction(kLSCentreOK);
    HostRunUntilIdle();

    server.setReplyForId(Endpoint::AccessoryFile, "frame-1", Reply::bytes(ThemeServer::accessoryBytes()));
    frame->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(alertTitled(kLSCentreDownloadDone));
    EXPECT_EQ(alert()->message()->str(), "配件「金框」已安装");
    EXPECT_EQ(title(frame), "已下载");
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(fileText(folder + "/accessories/frame-1.lsa"),
              ThemeServer::accessoryBytes());
    alert()->triggerAction(kLSCentreOK);
    HostRunUntilIdle();
    // Drawn again, the row knows the file.
    screen->rebuildContent();
    EXPECT_EQ(title(accessoryButton("金框")), "已下载");
    EXPECT_EQ(title(accessoryButton("春日")), "下载");
}

TEST_F(ServerCardsTest, TheGridShowsBadgesAndATapOpensThatCardInTheList) {
    writeTheme("dune", "Dune", "", "1.0.0");
    writeTheme("mesa", "Mesa", "", "2.0.0");
    LSThemeCenterVC* screen = openServerTab();
    ASSERT_NE(screen, nullptr);
    screen->previewTap();
    ASSERT_TRUE(screen->previewMode());
    UIView* first = tagged(screen, kLSCentreServerHeaderTag + 0);
    UIView* second = tagged(screen, kLSCentreServerHeaderTag + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->frame().origin.y, second->frame().origin.y) << "two columns";
    EXPECT_EQ(first->frame().size.height, 1.2 * first->frame().size.width + 56);
    EXPECT_EQ(labelWithText(first, "已下载"), nullptr);
    EXPECT_EQ(labelWithText(first, "更新"), nullptr);
    EXPECT_NE(labelWithText(second, "已下载"), nullptr);
    EXPECT_NE(labelWithText(tagged(screen, kLSCentreServerHeaderTag + 2), "更新"), nullptr);

    ASSERT_TRUE(centretest::tap(tagged(screen, kLSCentreServerHeaderTag + 2)));
    EXPECT_FALSE(screen->previewMode());
    EXPECT_TRUE(screen->onlineExpandedIds().count("mesa"));
    ASSERT_NE(serverCard(screen, 2), nullptr);
    EXPECT_GT(serverCard(screen, 2)->frame().size.height, 72);
}
