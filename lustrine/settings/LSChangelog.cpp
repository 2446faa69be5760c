/*
 * Holds the built-in release notes and builds the screen that lists them. The static table is
 * turned into dictionaries, and the screen reads nothing but such dictionaries, so a list from
 * another source takes the same path as the built-in one. Values of the wrong type are read as
 * missing and not as errors. The layout is computed once from the view's width at creation, with
 * one running y position carried from release to release.
 */
#include "lustrine/settings/LSChangelog.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/settings/LSMainSettingsTexts.h"
#include "lustrine/ui/LSGlassCard.h"
#include "lustrine/ui/LSSettingsStyle.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"

#include <string>
#include <vector>

namespace {

// Points at string literals, so nothing here owns or frees text.
struct Item {
    const char* tag;
    const char* text;
};
struct Release {
    const char* version;
    std::vector<Item> items;
};

// Release notes are content: newest first.
const std::vector<Release>& releases() {
    static const std::vector<Release> s_releases = {
        {"v1.6.2", {{kLSChangelogTagNew, "设置页新增入口方式选择"}, {kLSChangelogTagFixed, "修复切换开关后设置未保存的问题"}}},
        {"v1.6.1", {{kLSChangelogTagImproved, "设置页卡片在深色模式下更清晰"}}},
        {"v1.6.0", {{kLSChangelogTagNew, "全新玻璃质感设置界面"}, {kLSChangelogTagImproved, "启用主题的过程更顺畅"}}},
        {"v1.5.9", {{kLSChangelogTagFixed, "修复部分页面背景闪烁"}}},
        {"v1.5.8", {{kLSChangelogTagNew, "支持启动图跟随主题"}}},
        {"v1.5.7", {{kLSChangelogTagImproved, "主题资源加载更快"}}},
        {"v1.5.6", {{kLSChangelogTagNew, "支持自定义配色"}, {kLSChangelogTagFixed, "修复气泡颜色偶尔失效"}}},
        {"v1.5.4", {{kLSChangelogTagImproved, "聊天背景更清晰"}}},
        {"v1.5.3", {{kLSChangelogTagFixed, "修复导航栏图片错位"}}},
        {"v1.5.2", {{kLSChangelogTagNew, "支持动态背景"}}},
        {"v1.5.0", {{kLSChangelogTagNew, "主题中心上线"}}},
        {"v1.4.9", {{kLSChangelogTagImproved, "降低内存占用"}}},
        {"v1.4.8", {{kLSChangelogTagNew, "首个公开版本"}}},
    };
    return s_releases;
}

Strong<UILabel> label(const CGRect& frame, NSStringArg text, Arg<UIFont> font, UIColor* colour) {
    Strong<UILabel> l = UIView::make<UILabel>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(colour);
    return l;
}

// Null for a null dictionary, a missing key or a value that is not a string; callers then show an
// empty text.
NSString* stringFor(NSDictionary* d, const char* key) { return d ? dynamic_cast<NSString*>(d->objectForKey(key)) : nullptr; }

} // namespace

Strong<NSArray> LSChangelogEntries() {
    Strong<NSMutableArray> out = NSMutableArray::array();
    for (const Release& r : releases()) {
        Strong<NSMutableArray> items = NSMutableArray::array();
        for (const Item& i : r.items)
            items->addObject(NSDictionary::fromPairs({{"tag", NSStr(i.tag)}, {"text", NSStr(i.text)}}));
        out->addObject(NSDictionary::fromPairs({{"ver", NSStr(r.version)}, {"items", items}}));
    }
    return out;
}

const char* LSChangelogTagHex(Arg<NSString> tag) {
    // Tags are compared by their displayed text, so a list passed in from outside must use the
    // same constants to get the blue or green.
    if (tag && tag->isEqualToString(kLSChangelogTagNew)) return "6A9FD6";
    if (tag && tag->isEqualToString(kLSChangelogTagImproved)) return "52B788";
    return "F59E0B";
}

Strong<UIViewController> LSMakeChangelogScreen(Arg<NSArray> entries) {
    // Nil selects the built-in list, while an empty array stays empty and gives a screen without
    // cards.
    Strong<NSArray> list = entries ? Strong<NSArray>(entries) : LSChangelogEntries();
    Strong<UIViewController> screen = UIViewController::create();
    screen->setTitle(kLSChangelogRowTitle);
    UIView* view = screen->view();
    view->setBackgroundColor(LSColorScreenBackground());
    const CGFloat width = view->bounds().size.width;
    Strong<UIScrollView> scroll = UIView::make<UIScrollView>(view->bounds());
    scroll->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scroll->setAlwaysBounceVertical(true);
    scroll->setShowsVerticalScrollIndicator(false);
    view->addSubview(scroll.get());

    const CGFloat cw = width - 32;
    CGFloat y = 16;
    for (NSObject* o : *list) {
        auto* entry = dynamic_cast<NSDictionary*>(o);
        NSString* version = stringFor(entry, "ver");
        auto* items = entry ? dynamic_cast<NSArray*>(entry->objectForKey("items")) : nullptr;
        // An entry that is no dictionary or has no item array still gets its heading, over a card
        // of height 0.
        const NSUInteger k = items ? items->count() : 0;
        scroll->addSubview(label(CGRectMake(20, y, cw, 22), std::string("Lus ") + (version ? version->str() : ""),
                                 UIFont::boldSystemFontOfSize(16), LSColorPrimaryText())
                               );
        Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
        // 28 is the 22-point heading plus a 6-point gap; each item adds a 38-point row.
        card->setFrame(CGRectMake(16, y + 28, cw, 38 * CGFloat(k)));
        card->layer()->setCornerRadius(14);
        for (NSUInteger j = 0; j < k; ++j) {
            auto* item = dynamic_cast<NSDictionary*>(items->objectAtIndex(j));
            Strong<UIView> row = UIView::make(CGRectMake(0, 38 * CGFloat(j), cw, 38));
            if (j > 0) {
                // Lies on the top edge of row j and is added before the row, so it sits beneath it
                // in the card.
                Strong<UIView> separator = UIView::make(CGRectMake(12, 38 * CGFloat(j), cw - 24, 0.5));
                separator->setBackgroundColor(UIColor::colorWithWhite(0.5, 0.06));
                card->addSubview(separator.get());
            }
            NSString* tag = stringFor(item, "tag");
            Strong<UILabel> chip = label(CGRectMake(12, 9, 38, 20), tag ? tag->str() : std::string(),
                                         UIFont::systemFontOfSize(10, UIFontWeightSemibold), UIColor::whiteColor());
            chip->setTextAlignment(NSTextAlignmentCenter);
            chip->setBackgroundColor(LSColorFromHex(LSChangelogTagHex(tag)));
            chip->layer()->setCornerRadius(5);
            // Without clipping the label would paint its background past the rounded corners.
            chip->setClipsToBounds(true);
            row->addSubview(chip.get());
            NSString* text = stringFor(item, "text");
            row->addSubview(label(CGRectMake(56, 0, cw - 68, 38), text ? text->str() : std::string(),
                                  UIFont::systemFontOfSize(14), LSColorPrimaryText())
                                );
            card->addSubview(row.get());
        }
        scroll->addSubview(card.get());
        // Two items move y from 16 to 16 + 28 + 76 + 18 = 138, where the next heading starts.
        y = y + 28 + 38 * CGFloat(k) + 18;
    }
    // y already includes the last 18-point gap, and 30 more leave room at the end; an empty list
    // gets 46, which is 16 + 30.
    scroll->setContentSize(CGSizeMake(width, list->count() ? y + 30 : 46));
    return screen;
}
