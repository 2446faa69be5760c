// The chat skinning helpers: the dominant colour of a bar image, the chat
// header bar image, hairline hiding, the side keys that tell writers apart
// and the test for a message that continues its writer's run.

#include "support/ThemedHost.h"
#include "support/BusyChatWindow.h"
#include "support/HookTestSupport.h"

#include "host/Host.h"
#include "host/chat/ChatControllers.h"
#include "host/data/HostData.h"
#include "host/services/HostModel.h"
#include "lustrine/hooks/chat/LSChatRowCounts.h"
#include "lustrine/hooks/loader/LSChatSkin.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hooktest::componentsOf;
using hooktest::RGBA;

/// An image of straight RGBA pixels, each from `paint(x, y)`.
Strong<UIImage> paintedImage(size_t w, size_t h, const std::function<CGPixel(size_t, size_t)>& paint) {
    std::vector<uint8_t> rgba(w * h * 4);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const CGPixel p = paint(x, y);
            uint8_t* q = &rgba[(y * w + x) * 4];
            q[0] = p.r, q[1] = p.g, q[2] = p.b, q[3] = p.a;
        }
    }
    return UIImage::imageWithCGImage(CGImageCreateWithRGBA(w, h, rgba.data()));
}

/// Inside the sampled band of a 100 × 100 image: x 8…91, y 58…91.
bool inBand(size_t x, size_t y) { return x >= 8 && x < 92 && y >= 58 && y < 92; }

constexpr CGPixel kBlue{20, 60, 220, 255};
constexpr CGPixel kRed{200, 30, 30, 255};
constexpr CGPixel kDarkRed{100, 30, 30, 255};
constexpr CGPixel kGreen{30, 160, 60, 255};

} // namespace

TEST(ChatSkinAverageColour, TakesTheDominantColourOfTheLowerBand) {
    struct Case {
        const char* what;
        std::function<CGPixel(size_t, size_t)> paint;
        RGBA expected;
    };
    const Case cases[] = {
        {"only the band counts", [](size_t x, size_t y) { return inBand(x, y) ? kRed : kBlue; }, {200, 30, 30, 255}},
        {"the bigger bin wins",
         [](size_t x, size_t y) { return inBand(x, y) ? (x < 60 ? kGreen : kRed) : kBlue; }, {30, 160, 60, 255}},
        {"a tie goes to the lower key",
         [](size_t x, size_t y) { return inBand(x, y) ? (x < 50 ? kRed : kDarkRed) : kBlue; }, {100, 30, 30, 255}},
        {"the mean of the winning bin",
         [](size_t x, size_t y) { return inBand(x, y) ? (x % 2 ? CGPixel{200, 30, 30, 255} : CGPixel{206, 30, 30, 255}) : kBlue; },
         {203, 30, 30, 255}},
        // Premultiplied, these read (23, 23, 0, 23) and (24, 24, 0, 24).
        {"nearly transparent pixels do not count",
         [](size_t x, size_t y) { return inBand(x, y) ? (x < 80 ? CGPixel{255, 255, 0, 23} : kGreen) : kBlue; }, {30, 160, 60, 255}},
        {"alpha 24 counts",
         [](size_t x, size_t y) { return inBand(x, y) ? (x < 80 ? CGPixel{255, 255, 0, 24} : kGreen) : kBlue; }, {24, 24, 0, 24}},
        {"nearly black pixels do not count",
         [](size_t x, size_t y) { return inBand(x, y) ? (x < 80 ? CGPixel{12, 19, 5, 255} : kGreen) : kBlue; }, {30, 160, 60, 255}},
        {"flat near-white pixels do not count",
         [](size_t x, size_t y) { return inBand(x, y) ? (x < 80 ? CGPixel{240, 238, 236, 255} : kGreen) : kBlue; },
         {30, 160, 60, 255}},
        {"near-white with some colour counts",
         [](size_t x, size_t y) { return inBand(x, y) ? (x < 80 ? CGPixel{240, 230, 225, 255} : kGreen) : kBlue; },
         {240, 230, 225, 255}},
        // Nothing counts: the pixel of the last row, middle column.
        {"a white band gives the bottom middle pixel",
         [](size_t x, size_t y) {
             if (x == 50 && y == 99) return CGPixel{10, 200, 30, 255};
             return inBand(x, y) ? CGPixel{250, 250, 250, 255} : kBlue;
         },
         {10, 200, 30, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RGBA got = componentsOf(LSAverageImageColor(paintedImage(100, 100, c.paint)));
        EXPECT_NEAR(got.r * 255, c.expected.r, 0.01);
        EXPECT_NEAR(got.g * 255, c.expected.g, 0.01);
        EXPECT_NEAR(got.b * 255, c.expected.b, 0.01);
        EXPECT_NEAR(got.a * 255, c.expected.a, 0.01);
    }
}

TEST(ChatSkinAverageColour, SamplesTheWholeOfAnImageTooSmallForTheBand) {
    // One pixel high: the rows' band is empty, so every row counts.
    Strong<UIImage> strip = paintedImage(20, 1, [](size_t x, size_t) { return x < 14 ? kGreen : kRed; });
    const RGBA got = componentsOf(LSAverageImageColor(strip.get()));
    EXPECT_NEAR(got.g * 255, 160, 0.01);
    EXPECT_EQ(LSAverageImageColor(nullptr), nullptr);
    EXPECT_EQ(LSAverageImageColor(objc::make<UIImage>()), nullptr);
}

TEST(ChatSkinSeparators, HideHairlinesNearTheTopDownToFourLevels) {
    Class separatorClass = objc::objc_allocateClassPair(UIView::class_(), "LSTestBarSeparator");
    objc::objc_registerClassPair(separatorClass);
    Class lineClass = objc::objc_allocateClassPair(UIView::class_(), "LSTestHairLine");
    objc::objc_registerClassPair(lineClass);
    struct Case {
        const char* what;
        Class cls;
        CGRect frame;
        bool hidden;
    };
    const Case cases[] = {
        {"a plain line at y 1", UIView::class_(), CGRectMake(0, 1, 300, 0.5), true},
        {"the same line at y 3", UIView::class_(), CGRectMake(0, 3, 300, 0.5), false},
        {"a line at y -0.5", UIView::class_(), CGRectMake(0, -0.5, 300, 0.5), true},
        {"a line at y 2", UIView::class_(), CGRectMake(0, 2, 300, 1), true},
        {"a line 30 wide", UIView::class_(), CGRectMake(0, 1, 30, 0.5), false},
        {"a strip 1.5 high", UIView::class_(), CGRectMake(0, 1, 300, 1.5), false},
        {"an empty view", UIView::class_(), CGRectMake(0, 1, 300, 0), false},
        {"an image view", UIImageView::class_(), CGRectMake(0, 1, 300, 0.5), false},
        {"a separator class", separatorClass, CGRectMake(0, 1, 300, 0.5), true},
        {"a line class", lineClass, CGRectMake(0, 1, 300, 0.5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strong<UIView> bar = UIView::make(CGRectMake(0, 0, 320, 56));
        Strong<UIView> line = UIView::makeOfClass(c.cls, c.frame);
        line->setBackgroundColor(UIColor::redColor());
        bar->addSubview(line.get());
        LSHideBarSeparators(bar.get(), 0);
        EXPECT_EQ(line->isHidden(), c.hidden);
        EXPECT_EQ(line->alpha(), c.hidden ? 0 : 1);
    }

    // A line inside the fourth nested view is still found; one level
    // further down is not.
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 320, 56));
    UIView* parent = root.get();
    std::vector<Strong<UIView>> lines;
    for (int level = 0; level < 6; ++level) {
        Strong<UIView> line = UIView::make(CGRectMake(0, 1, 300, 0.5));
        parent->addSubview(line.get());
        lines.push_back(line);
        Strong<UIView> next = UIView::make(CGRectMake(0, 10, 320, 40));
        parent->addSubview(next.get());
        parent = next.get();
    }
    LSHideBarSeparators(root.get(), 0);
    for (size_t level = 0; level < lines.size(); ++level) EXPECT_EQ(lines[level]->isHidden(), level <= 4) << level;
    LSHideBarSeparators(nullptr, 0);
}

TEST(ChatSkinSideKeys, TellTheUserAndEachWriterApart) {
    auto contact = [](const char* user, const char* real) {
        Strong<WCContact> c = objc::make<WCContact>();
        c->m_nsUsrName = NSStr(user);
        c->m_nsRealUsrName = NSStr(real);
        return c;
    };
    struct Case {
        const char* what;
        bool sender;
        Strong<WCContact> writer;
        const char* expected;
    };
    const Case cases[] = {
        {"the user's own message", true, contact("wxid_other", ""), "__self__"},
        {"a received message names its writer", false, contact("wxid_a7k2m9q4", "wxid_real"), "wxid_a7k2m9q4"},
        {"an empty first key gives way to the second", false, contact("", "wxid_b3n8q1w6"), "wxid_b3n8q1w6"},
        {"a writer without any id", false, contact("", ""), "__other__"},
        {"no writer", false, nullptr, "__other__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strong<WCMessageWrap> m = objc::make<WCMessageWrap>();
        m->m_bIsSender = c.sender;
        m->m_oSenderContact = c.writer;
        Strong<NSString> key = LSMessageSideKey(m.get());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->str(), c.expected);
    }
    // An object that is no message has no side.
    EXPECT_EQ(LSMessageSideKey(objc::make<NSObject>()), nullptr);
    EXPECT_EQ(LSMessageSideKey(nullptr), nullptr);
}

TEST(ChatSkinRowCounts, ARowHeightIsCachedOnlyForSectionsOfSeveralRows) {
    LSResetSectionRowCounts();
    LSRecordSectionRows(3, 2);
    LSRecordSectionRows(4, 1);
    EXPECT_TRUE(LSCachedRowHeight(3));
    EXPECT_FALSE(LSCachedRowHeight(4));
    EXPECT_FALSE(LSCachedRowHeight(5));
}

TEST(ChatSkinHostNames, NameTheKeysTheHostsChatScreenAnswers) {
    BusyChatWindow opened;
    WCChatContentViewController* chat = opened.chat();
    ASSERT_NE(chat, nullptr);
    HostRunUntilIdle();

    for (LSChatHostName key : {LSChatHostName::WallpaperView, LSChatHostName::InputToolView, LSChatHostName::MessageTable,
                               LSChatHostName::MessageList}) {
        EXPECT_NE(chat->valueForKey(LSChatHostNameText(key)), nullptr) << LSChatHostNameText(key);
    }
    Strong<NSObject> bar = chat->valueForKey(LSChatHostNameText(LSChatHostName::InputToolView));
    EXPECT_NE(bar->valueForKey(LSChatHostNameText(LSChatHostName::ToolView)), nullptr);
    EXPECT_NE(bar->valueForKey(LSChatHostNameText(LSChatHostName::TextView)), nullptr);
    EXPECT_TRUE(objc::respondsToSelector(chat, objc::sel_registerName(LSChatHostNameText(LSChatHostName::GetContact).c_str())));
    EXPECT_NE(chat->contact()->valueForKey(LSChatHostNameText(LSChatHostName::UserName)), nullptr);
    EXPECT_NE(objc::class_getInstanceVariable(WCMessageWrap::class_(), LSChatHostNameText(LSChatHostName::SenderContact).c_str()),
              nullptr);
    EXPECT_NE(std::string(objc::class_getName(objc::object_getClass(chat->headerBar())))
                  .find(LSChatHostNameText(LSChatHostName::HeaderWord)),
              std::string::npos);
}

TEST(ChatSkinSenderRuns, AMessageContinuesARunOnlyAfterOneFromTheSameSide) {
    BusyChatWindow opened;
    WCChatContentViewController* chat = opened.chat();
    ASSERT_NE(chat, nullptr);
    HostRunUntilIdle();
    UITableView* table = chat->tableView();
    NSArray* messages = chat->messageNodes();
    // A time line has no side: the message after one starts a run.
    auto side = [&](NSInteger s) {
        Strong<NSString> key = LSMessageSideKey(messages->objectAtIndex(NSUInteger(s)));
        return key ? key->str() : std::string();
    };
    bool sawFirst = false, sawRun = false, sawChange = false, sawTimeLine = false;
    // The newest messages, then from the top so that the first one's cell
    // is on screen too.
    for (CGFloat offset : {table->contentOffset().y, -table->adjustedContentInset().top}) {
        table->setContentOffset(CGPointMake(0, offset));
        table->layoutIfNeeded();
        Strong<NSArray> cells = table->visibleCells();
        ASSERT_GT(cells->count(), 3u);
        for (const auto& object : *cells) {
            auto* cell = objc::as<UITableViewCell>(object.get());
            const NSInteger s = table->indexPathForCell(cell)->section();
            const bool expected = s >= 1 && !side(s).empty() && side(s) == side(s - 1);
            EXPECT_EQ(LSMessageCellIsSender(cell->contentView()), expected) << s;
            sawTimeLine |= side(s).empty();
            sawFirst |= s == 0;
            sawRun |= expected;
            sawChange |= s >= 1 && !expected;
        }
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawRun);
    EXPECT_TRUE(sawChange);
    EXPECT_TRUE(sawTimeLine);

    // Views outside a cell, or a cell outside a table, have no place.
    Strong<UIView> loose = UIView::make();
    EXPECT_FALSE(LSMessageCellIsSender(loose.get()));
    Strong<UITableViewCell> orphan = UITableViewCell::makeOfClass(UITableViewCell::class_(), UITableViewCellStyleDefault, "x");
    EXPECT_FALSE(LSMessageCellIsSender(orphan->contentView()));
    EXPECT_FALSE(LSMessageCellIsSender(nullptr));
}

// --- the chat header bar image, with a theme that has a bar image

class ChatSkinHeaderBar : public ThemedHostTest {};

TEST_F(ChatSkinHeaderBar, KeepsTheHeightOfTheFirstBarItSaw) {
    installTheme("navbar", {{"res/bar_nav.png", themedhost::png({40, 80, 200, 255})}});
    start();
    LSResetChatBarHeightForTesting();
    EXPECT_EQ(LSChatBarHeight(), 0);

    Strong<UIView> bar = UIView::make(CGRectMake(0, 0, 393, 44));
    bar->setBackgroundColor(UIColor::whiteColor());
    Strong<UIVisualEffectView> blur = UIView::make<UIVisualEffectView>(bar->bounds());
    Strong<UIView> holder = UIView::make(bar->bounds());
    Strong<UIView> inner = UIView::make(bar->bounds());
    inner->setBackgroundColor(UIColor::redColor());
    holder->addSubview(inner.get());
    bar->addSubview(blur.get());
    bar->addSubview(holder.get());

    LSApplyChatNavBarBackground(bar.get());
    EXPECT_EQ(LSChatBarHeight(), 44);
    bar->setFrame(CGRectMake(0, 0, 393, 100));
    LSApplyChatNavBarBackground(bar.get());
    EXPECT_EQ(LSChatBarHeight(), 44);

    size_t imageViews = 0;
    for (const auto& v : bar->subviews()) imageViews += v->tag() == kLSChatBarImageTag;
    ASSERT_EQ(imageViews, 1u);
    auto* imageView = objc::as<UIImageView>(bar->subviews().front().get());
    ASSERT_NE(imageView, nullptr);
    EXPECT_EQ(imageView->tag(), kLSChatBarImageTag);
    EXPECT_EQ(imageView->frame(), CGRectMake(0, 0, 393, 44));
    ASSERT_NE(imageView->image(), nullptr);
    EXPECT_EQ(CGImageGetPixel(imageView->image()->CGImage(), 0, 0), (CGPixel{40, 80, 200, 255}));
    EXPECT_EQ(imageView->contentMode(), UIViewContentModeScaleToFill);
    EXPECT_EQ(imageView->autoresizingMask(), UIViewAutoresizingFlexibleWidth);
    EXPECT_FALSE(imageView->isUserInteractionEnabled());
    // The host's backdrop clears away so the image shows.
    EXPECT_TRUE(blur->isHidden());
    EXPECT_EQ(componentsOf(bar->backgroundColor()).a, 0);
    EXPECT_FALSE(bar->isOpaque());
    EXPECT_EQ(componentsOf(inner->backgroundColor()).a, 0);
    EXPECT_EQ(CGColorGetAlpha(inner->layer()->backgroundColor()), 0);
}

TEST_F(ChatSkinHeaderBar, LeavesBarsAloneWhenTheThemeHasNoBarImage) {
    installTheme("nobar", {{"res/bg_chat.png", themedhost::png({1, 2, 3, 255})}});
    start();
    LSResetChatBarHeightForTesting();
    Strong<UIView> bar = UIView::make(CGRectMake(0, 0, 393, 44));
    bar->setBackgroundColor(UIColor::whiteColor());
    LSApplyChatNavBarBackground(bar.get());
    EXPECT_TRUE(bar->subviews().empty());
    EXPECT_EQ(componentsOf(bar->backgroundColor()).a, 1);
    EXPECT_EQ(LSChatBarHeight(), 0);
}
