// The session list: up to two rows of our own in the host's table (the
// widget card at the top of section 0, the filter bar of session groups at
// the top of section 0 or at the end of the pinned section), every index path
// translated between the rows shown and the host's own, group switching by
// tab and swipe, the round-card gaps between sections, and on appearing the
// page background, the own header in the bar and the glass bar.

#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/chat/LSSessionListHooks.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSLiquidBar.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSNavBarBackground.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSRoundCard.h"
#include "lustrine/hooks/loader/LSSessionFilter.h"
#include "lustrine/hooks/loader/LSSessionListNames.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/uikit/UIBezierPath.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIText.h"
#include "platform/uikit/UIViewAnimation.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/foundation/NSDictionary.h"

#include <algorithm>
#include <cmath>

const char lsFilterSwipeKey = 0;

namespace {

using Name = LSSessionListHostName;

constexpr CGFloat kFilterBarHeight = 36;
constexpr const char* kWidgetCellIdentifier = "LSWidgetCell";

NSInteger s_filterRowIndex = 0;

UITableView* tableOf(UIViewController* controller) {
    if (!controller) return nullptr;
    const objc::Ivar* ivar =
        objc::class_getInstanceVariable(objc::object_getClass(controller), LSSessionListHostNameText(Name::ListTableIvar).c_str());
    return ivar ? objc::as<UITableView>(static_cast<objc::Object*>(objc::object_getIvar(controller, ivar))) : nullptr;
}

UITableView* asTable(id object) { return objc::as<UITableView>(static_cast<objc::Object*>(object)); }
NSIndexPath* asPath(id object) { return objc::as<NSIndexPath>(static_cast<objc::Object*>(object)); }

void associateYes(NSObject* object, const char& key) {
    objc::objc_setAssociatedObject(object, &key, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
}
bool marked(const NSObject* object, const char& key) {
    auto* n = objc::as<NSNumber>(objc::objc_getAssociatedObject(object, &key));
    return n && n->boolValue();
}

void bringBarImageToFront(UIViewController* controller) {
    UINavigationController* nav = controller->navigationController();
    UIView* bar = nav ? nav->navigationBar() : nullptr;
    UIView* image = bar ? bar->viewWithTag(kLSNavBarImageTag) : nullptr;
    if (image && !image->isHidden() && image->superview()) image->superview()->bringSubviewToFront(image);
}

bool roundCardsOn() {
    LSSettings* settings = LSSettings::shared();
    return settings->roundCardEnabled() || settings->roundCardHomeEnabled();
}

void prepareRoundCardTable(UITableView* table) {
    associateYes(table, lsRoundCardTableKey);
    const CGFloat tall = table->bounds().size.height * 0.8;
    for (const Strong<UIView>& s : table->subviews()) {
        if (objc::as<UITableViewCell>(s.get())) continue;
        if (LSClassNameOf(s.get()) == "_UIScrollViewScrollIndicator") continue;
        if (s->frame().size.height < tall) continue;
        s->setBackgroundColor(UIColor::clearColor());
        s->layer()->setBackgroundColor(nullptr);
    }
}

void reloadAnimated(UITableView* table, double duration, UIViewAnimationOptions options) {
    Strong<UITableView> held(table);
    UIViewAnimation::transitionWithView(table, duration, options, [held] { held->reloadData(); }, nullptr);
}

CGFloat textWidth(NSString* text, UIFont* font) {
    Strong<NSMutableDictionary> attributes = NSMutableDictionary::dictionary();
    attributes->setObject(font, NSStr(NSFontAttributeName));
    return NSStringSizeWithAttributes(text ? text->view() : std::string_view(), attributes.get()).width;
}

UIColor* colourOr(const Strong<NSString>& hex, UIColor* fallback, Strong<UIColor>& keep) {
    if (hex && hex->length() > 0) keep = LSColorFromHex(hex.get());
    return keep ? keep.get() : fallback;
}

// --- the filter bar row

Strong<UITableViewCell> filterBarCell(UIViewController* controller, UITableView* table) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(kLSFilterBarCellIdentifier);
    if (!cell) {
        cell = UITableViewCell::make(UITableViewCellStyleDefault, kLSFilterBarCellIdentifier);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    UIView* content = cell->contentView();
    for (const Strong<UIView>& s : std::vector<Strong<UIView>>(content->subviews())) s->removeFromSuperview();

    LSSettings* settings = LSSettings::shared();
    const bool rc = LSRoundCardEnabledForTable(table);
    const bool adapt = rc && settings->sessionFilterRoundAdapt();
    const CGFloat spacing = rc ? CGFloat(settings->roundCardSpacing()) : 0;
    const CGFloat W = table->bounds().size.width - (adapt ? 2 * CGFloat(settings->roundCardMargin()) : 0);
    const CGFloat top = spacing + CGFloat(settings->sessionFilterTabOffsetY());

    cell->setBackgroundColor(UIColor::clearColor());
    content->setBackgroundColor(UIColor::clearColor());
    Strong<UIColor> barColour = LSFilterBarColor();
    Strong<UIView> background = UIView::make(CGRectMake(0, top, W, kFilterBarHeight));
    background->setBackgroundColor(barColour.get());
    if (adapt) {
        background->layer()->setCornerRadius(CGFloat(settings->roundCardRadius()));
        background->setClipsToBounds(true);
        Strong<NSString> hex = settings->roundCardBorderColorHex();
        Strong<UIColor> border = hex && hex->length() > 0 ? LSColorFromHex(hex.get()) : nullptr;
        if (settings->roundCardBorderWidth() > 0 && border) {
            background->layer()->setBorderWidth(CGFloat(settings->roundCardBorderWidth()));
            background->layer()->setBorderColor(border->CGColor());
        }
    } else {
        cell->setBackgroundColor(barColour.get());
        content->setBackgroundColor(barColour.get());
    }
    content->addSubview(background.get());

    Strong<UIView> container = UIView::make(CGRectMake(0, 0, W, kFilterBarHeight));
    container->setTag(kLSFilterContainerTag);
    container->setBackgroundColor(UIColor::clearColor());
    Strong<UIScrollView> scroll = UIView::make<UIScrollView>(CGRectMake(0, 0, W, kFilterBarHeight));
    scroll->setTag(kLSFilterScrollTag);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setAlwaysBounceHorizontal(true);
    container->addSubview(scroll.get());

    Strong<NSArray> groups = settings->sessionFilterGroups();
    const std::vector<NSInteger> visible = LSVisibleFilterIndices();
    const NSInteger selected = LSEffectiveFilterIndex();
    const CGFloat fontSize = CGFloat(settings->sessionFilterTabFontSize());
    Strong<UIColor> keep1, keep2, keep3, keep4, keep5, keep6;
    UIColor* normalText = colourOr(settings->sessionFilterTabTextColorHex(), UIColor::secondaryLabelColor(), keep1);
    UIColor* selectedText = colourOr(settings->sessionFilterTabSelTextColorHex(), UIColor::labelColor(), keep2);
    UIColor* normalBg = colourOr(settings->sessionFilterTabBgColorHex(), nullptr, keep3);
    UIColor* selectedBg = colourOr(settings->sessionFilterTabSelBgColorHex(), nullptr, keep4);
    UIColor* badgeText = colourOr(settings->sessionFilterBadgeTextColorHex(), UIColor::whiteColor(), keep5);
    UIColor* badgeBg = colourOr(settings->sessionFilterBadgeBgColorHex(), UIColor::systemRedColor(), keep6);

    struct Tab {
        NSInteger index;
        Strong<NSString> title;
        CGFloat width;
    };
    std::vector<Tab> tabs;
    CGFloat sum = 0;
    for (NSInteger index : visible) {
        auto* group = objc::as<NSDictionary>(groups->objectAtIndex(NSUInteger(index)));
        auto* name = group ? objc::as<NSString>(group->objectForKey("name")) : nullptr;
        Strong<NSString> title = name ? Strong<NSString>(name) : NSStr("?");
        Strong<UIFont> font = UIFont::systemFontOfSize(fontSize, index == selected ? UIFontWeightMedium : UIFontWeightRegular);
        const CGFloat width = std::ceil(textWidth(title.get(), font.get())) + 32;
        tabs.push_back({index, title, width});
        sum += width;
    }
    const size_t n = tabs.size();
    const CGFloat gaps = n < 2 ? 0 : 6 * CGFloat(n - 1);
    CGFloat x = 0;
    CGFloat equalWidth = -1;
    switch (settings->sessionFilterTabAlign()) {
    case 0: {
        const CGFloat k = CGFloat(std::max<size_t>(n, 1));
        equalWidth = (W - 16 - 6 * (k - 1)) / k;
        x = (W - (equalWidth * CGFloat(n) + 6 * (k - 1))) / 2;
        break;
    }
    case 2: x = 8; break;
    case 3: x = W - 8 - (gaps + sum); break;
    default: x = (W - (gaps + sum)) / 2; break;
    }
    x += CGFloat(settings->sessionFilterTabOffsetX());

    UIButton* selectedTab = nullptr;
    for (const Tab& t : tabs) {
        const bool on = t.index == selected || (selected < 0 && &t == &tabs.front());
        const CGFloat width = equalWidth >= 0 ? equalWidth : t.width;
        Strong<UIButton> tab = UIButton::buttonWithType(UIButtonTypeCustom);
        tab->setTag(kLSFilterTabTagBase + t.index);
        tab->setTitle(t.title.get(), UIControlStateNormal);
        if (UILabel* title = tab->titleLabel())
            title->setFont(UIFont::systemFontOfSize(fontSize, on ? UIFontWeightMedium : UIFontWeightRegular));
        tab->setTitleColor(on ? selectedText : normalText, UIControlStateNormal);
        tab->setFrame(CGRectMake(x, 0, width, 33));
        tab->layer()->setCornerRadius(16.5);
        tab->setClipsToBounds(true);
        UIColor* bg = on ? selectedBg : normalBg;
        tab->setBackgroundColor(bg ? bg : UIColor::clearColor());
        tab->addTarget(controller, SEL_("lsFilterTabTapped:"), UIControlEventTouchUpInside);
        scroll->addSubview(tab.get());
        if (on) selectedTab = tab.get();

        Strong<UILabel> badge = UIView::make<UILabel>(CGRectMake(0, 0, 16, 16));
        badge->setTag(kLSFilterBadgeTagBase + t.index);
        badge->setFont(UIFont::boldSystemFontOfSize(10));
        badge->setTextColor(badgeText);
        badge->setBackgroundColor(badgeBg);
        badge->setTextAlignment(NSTextAlignmentCenter);
        badge->layer()->setCornerRadius(8);
        badge->setClipsToBounds(true);
        badge->setHidden(true);
        scroll->addSubview(badge.get());
        x += width + 6;
    }
    scroll->setContentSize(CGSizeMake(std::max(W, x - 6 + 8), kFilterBarHeight));

    if (settings->sessionFilterIndicatorEnabled()) {
        Strong<NSString> hex = settings->sessionFilterIndicatorColorHex();
        Strong<UIColor> colour = hex && hex->length() > 0 ? LSColorFromHex(hex.get()) : nullptr;
        if (!colour) colour = LSColorFromHex("07C160");
        Strong<UIView> indicator = UIView::make();
        indicator->setTag(kLSFilterIndicatorTag);
        indicator->setUserInteractionEnabled(false);
        NSInteger style = settings->sessionFilterIndicatorStyle();
        const CGRect s = selectedTab ? selectedTab->frame() : CGRectMake(0, 0, 60, 33);
        if (!selectedTab && style >= 4) style = 0;
        auto centred = [&](CGFloat w, CGFloat h, CGFloat y) {
            return selectedTab ? CGRectMake(CGRectGetMidX(s) - w / 2, y, w, h) : CGRectMake(0, 33, w, h);
        };
        indicator->setBackgroundColor(colour.get());
        switch (style) {
        case 1:
            indicator->setFrame(centred(s.size.width - 8, 3, 33));
            indicator->layer()->setCornerRadius(1.5);
            break;
        case 2:
            indicator->setFrame(centred(6, 6, 33));
            indicator->layer()->setCornerRadius(3);
            break;
        case 3:
            indicator->setFrame(centred(s.size.width, 2, 31));
            break;
        case 4: {
            indicator->setFrame(CGRectMake(s.origin.x - 2, s.origin.y + 2, s.size.width + 4, s.size.height - 4));
            indicator->layer()->setCornerRadius(14.5);
            Strong<UIColor> fill = colour->colorWithAlphaComponent(0.15);
            Strong<UIColor> edge = colour->colorWithAlphaComponent(0.4);
            indicator->setBackgroundColor(fill.get());
            indicator->layer()->setBorderWidth(1.5);
            indicator->layer()->setBorderColor(edge->CGColor());
            break;
        }
        case 5: {
            indicator->setFrame(CGRectMake(CGRectGetMidX(s) - 5, 32, 10, 6));
            indicator->setBackgroundColor(UIColor::clearColor());
            Strong<CAShapeLayer> triangle = CAShapeLayer::layer();
            Strong<UIBezierPath> path = UIBezierPath::bezierPath();
            path->moveToPoint(CGPointMake(0, 6));
            path->addLineToPoint(CGPointMake(5, 0));
            path->addLineToPoint(CGPointMake(10, 6));
            path->closePath();
            triangle->setPath(path->CGPath());
            triangle->setFillColor(colour->CGColor());
            indicator->layer()->addSublayer(triangle.get());
            break;
        }
        case 6:
            indicator->setFrame(centred(0.6 * s.size.width, 8, 31));
            indicator->layer()->setCornerRadius(4);
            indicator->setAlpha(0.5);
            indicator->layer()->setShadowColor(colour->CGColor());
            indicator->layer()->setShadowRadius(6);
            indicator->layer()->setShadowOpacity(0.8);
            indicator->layer()->setShadowOffset(CGSizeMake(0, 0));
            indicator->setClipsToBounds(false);
            break;
        default:
            indicator->setFrame(centred(24, 3, 33));
            indicator->layer()->setCornerRadius(1.5);
            break;
        }
        if (style == 4) scroll->insertSubview(indicator.get(), 0);
        else scroll->addSubview(indicator.get());
    }

    LSUpdateFilterBadges(container.get());
    container->setFrame(CGRectMake(0, top, W, kFilterBarHeight));
    content->addSubview(container.get());
    return cell;
}

// --- the widget row

Strong<UITableViewCell> widgetCell(UITableView* table) {
    Strong<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(kWidgetCellIdentifier);
    if (!cell) {
        cell = UITableViewCell::make(UITableViewCellStyleDefault, kWidgetCellIdentifier);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    cell->setBackgroundColor(UIColor::clearColor());
    cell->contentView()->setBackgroundColor(UIColor::clearColor());
    cell->layer()->setCornerRadius(0);
    cell->setClipsToBounds(false);
    const CGRect frame = CGRectMake(0, 0, table->bounds().size.width, CGFloat(LSSettings::shared()->widgetHeight()));
    Class cardClass = objc::objc_getClass("LSWidgetHostView");
    if (!cardClass) return cell;
    UIView* card = nullptr;
    for (const Strong<UIView>& s : cell->contentView()->subviews()) {
        if (objc::object_getClass(s.get()) == cardClass) card = s.get();
    }
    if (card) {
        card->setFrame(frame);
    } else {
        Strong<UIView> made = UIView::makeOfClass(cardClass, frame);
        made->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        cell->contentView()->addSubview(made.get());
        card = made.get();
    }
    objc::send<void>(card, SEL_("configureFromSettings"));
    return cell;
}

// --- switching groups

void afterSwitch(UIViewController* controller, UIView* container, double duration, UIViewAnimationOptions transition) {
    LSFilterSessions();
    if (container) {
        LSStyleFilterTabs(container);
        LSUpdateFilterBadges(container);
    }
    UITableView* table = tableOf(controller);
    if (!table) return;
    objc::send<void>(controller, SEL_("lsResetTableEditing:"), table);
    reloadAnimated(table, duration, transition);
}

} // namespace

// --- index mapping

LSSessionListRow LSSessionListMapRow(NSIndexPath* shown) {
    LSSessionListRow mapped;
    if (!shown) return mapped;
    if (!LSSessionListActive()) {
        mapped.host = shown;
        return mapped;
    }
    LSSettings* settings = LSSettings::shared();
    const NSInteger section = shown->section();
    NSInteger row = shown->row();
    const bool filter = settings->sessionFilterEnabled();
    const bool filterAtTop = settings->sessionFilterTabPosition() == 0;
    if (section == 0) {
        if (settings->widgetEnabled()) {
            if (row == 0) {
                mapped.kind = LSSessionListRowKind::Widget;
                return mapped;
            }
            row -= 1;
        }
        if (filter && filterAtTop) {
            if (row == 0) {
                mapped.kind = LSSessionListRowKind::Filter;
                return mapped;
            }
            row -= 1;
        }
    } else if (section == 1 && filter && !filterAtTop && row == s_filterRowIndex) {
        mapped.kind = LSSessionListRowKind::Filter;
        return mapped;
    }
    mapped.kind = LSSessionListRowKind::Host;
    mapped.host = NSIndexPath::indexPathForRow(row, section);
    return mapped;
}

NSInteger LSSessionListFilterRowIndex() { return s_filterRowIndex; }

// --- replaced methods

void LSHookSessionList_viewWillAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_SessionList_viewWillAppear(self, cmd, animated);
    if (!LSStartupReady() || !LSSettings::shared()->pluginEnabled()) return;
    LSSettings* settings = LSSettings::shared();
    LSApplyPageBackground(self, "bg_home");
    LSHideHostNavBarEffects(self->viewIfLoaded());
    bringBarImageToFront(self);
    LSSessionListUpdateHomeHeader(self);
    LSApplyLiquidNavigationBar(self);
    UITableView* table = tableOf(self);
    if (table && roundCardsOn()) prepareRoundCardTable(table);
    if (settings->sessionFilterEnabled()) {
        LSFilterSessions();
        if (table) LSUpdateFilterBadges(table->viewWithTag(kLSFilterContainerTag));
    } else if (LSSessionFilterApplied()) {
        // Switched off while a group was applied: the host gets every chat back.
        LSRestoreSessions();
        if (table) table->reloadData();
    }
}

void LSHookSessionList_viewDidAppear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_SessionList_viewDidAppear(self, cmd, animated);
    if (!LSStartupReady() || !LSSettings::shared()->pluginEnabled()) return;
    LSSettings* settings = LSSettings::shared();
    LSApplyPageBackground(self, "bg_home");
    LSHideHostNavBarEffects(self->viewIfLoaded());
    LSApplyLiquidNavigationBar(self);
    if (settings->sessionFilterEnabled()) {
        UITableView* table = tableOf(self);
        if (table && settings->sessionFilterGestureEnabled() && !objc::objc_getAssociatedObject(table, &lsFilterSwipeKey)) {
            Strong<UISwipeGestureRecognizer> swipe = UISwipeGestureRecognizer::initWithTarget(self, SEL_("lsHandleFilterSwipe:"));
            swipe->setDirection(UISwipeGestureRecognizerDirectionRight);
            swipe->setCancelsTouchesInView(false);
            swipe->setDelaysTouchesBegan(false);
            swipe->setDelegate(self);
            table->addGestureRecognizer(swipe.get());
            objc::objc_setAssociatedObject(table, &lsFilterSwipeKey, swipe.get(), objc::AssociationPolicy::Retain);
        }
        LSFilterSessions();
        if (table) table->reloadData();
        Weak<UIViewController> weak(self);
        for (double delay : {0.3, 1.0}) {
            dispatch_after(dispatch_time(DISPATCH_TIME_NOW, int64_t(delay * NSEC_PER_SEC)), dispatch_get_main_queue(), [weak] {
                Strong<UIViewController> controller = weak.lock();
                if (!controller) return;
                LSFilterSessions();
                if (UITableView* t = tableOf(controller.get())) t->reloadData();
            });
        }
    }
    bringBarImageToFront(self);
    if (LSThemingActive() && settings->themeTabBarEnabled()) {
        UITabBarController* tabs = self->tabBarController();
        UITabBar* bar = tabs ? tabs->tabBar() : nullptr;
        if (bar) {
            if (bar->isHidden()) bar->setHidden(false);
            SEL apply = SEL_("lsApplyTabBarBackground");
            if (objc::respondsToSelector(bar, apply)) objc::send<void>(bar, apply);
        }
    }
}

void LSHookSessionList_viewDidLayoutSubviews(UIViewController* self, SEL cmd) {
    orig_SessionList_viewDidLayoutSubviews(self, cmd);
    if (!LSStartupReady() || !LSSettings::shared()->pluginEnabled()) return;
    LSHideHostNavBarEffects(self->viewIfLoaded());
    bringBarImageToFront(self);
}

void LSHookSessionList_viewWillDisappear(UIViewController* self, SEL cmd, BOOL animated) {
    orig_SessionList_viewWillDisappear(self, cmd, animated);
    UINavigationController* nav = self->navigationController();
    UIViewController* top = nav ? nav->topViewController() : nullptr;
    if (!top || objc::object_getClass(top) != LSHostClass(LSHostRole::ChatPage)) return;
    if (UIView* header = nav->navigationBar()->viewWithTag(kLSHomeHeaderTag)) header->setHidden(true);
}

NSInteger LSHookSessionList_tableView_numberOfRowsInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    LSSettings* settings = LSSettings::shared();
    const bool on = LSStartupReady() && settings->pluginEnabled();
    if (on && settings->sessionFilterEnabled() && section == 2 && LSCurrentFilterGroup()->view() != "all")
        LSSessionFilterCheckHostChanges();
    NSInteger rows = orig_SessionList_tableView_numberOfRowsInSection(self, cmd, tableView, section);
    if (!on) return rows;
    if (section == 0 && settings->widgetEnabled()) rows += 1;
    if (settings->sessionFilterEnabled()) {
        const bool atTop = settings->sessionFilterTabPosition() == 0;
        if (atTop && section == 0) {
            rows += 1;
            LSSetRoundCardFilterPlace(0, settings->widgetEnabled() ? 1 : 0);
        } else if (!atTop && section == 1) {
            s_filterRowIndex = rows;
            LSSetRoundCardFilterPlace(1, rows);
            rows += 1;
        }
    }
    return rows;
}

CGFloat LSHookSessionList_tableView_heightForRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id path) {
    if (!LSSessionListActive()) return orig_SessionList_tableView_heightForRowAtIndexPath(self, cmd, tableView, path);
    const LSSessionListRow row = LSSessionListMapRow(asPath(path));
    LSSettings* settings = LSSettings::shared();
    switch (row.kind) {
    case LSSessionListRowKind::Widget: return CGFloat(settings->widgetHeight());
    case LSSessionListRowKind::Filter:
        return kFilterBarHeight + (LSRoundCardEnabledForTable(asTable(tableView)) ? 2 * CGFloat(settings->roundCardSpacing()) : 0);
    case LSSessionListRowKind::Host: break;
    }
    return orig_SessionList_tableView_heightForRowAtIndexPath(self, cmd, tableView, row.host ? row.host.get() : path);
}

Strong<NSObject> LSHookSessionList_tableView_cellForRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id path) {
    if (!LSSessionListActive()) return orig_SessionList_tableView_cellForRowAtIndexPath(self, cmd, tableView, path);
    UITableView* table = asTable(tableView);
    const LSSessionListRow row = LSSessionListMapRow(asPath(path));
    if (table && row.kind == LSSessionListRowKind::Widget) return widgetCell(table);
    if (table && row.kind == LSSessionListRowKind::Filter) return filterBarCell(self, table);
    Strong<NSObject> made = orig_SessionList_tableView_cellForRowAtIndexPath(self, cmd, tableView, row.host ? row.host.get() : path);
    auto* cell = objc::as<UITableViewCell>(made.get());
    if (!cell || !table) return made;
    if (!LSRoundCardEnabledForTable(table)) {
        // A cell carded before round cards were switched off is flat again.
        LSRemoveRoundCard(cell);
        return made;
    }
    NSString* reuse = cell->reuseIdentifier();
    if (reuse && reuse->view() == LSSessionListHostNameText(LSSessionListHostName::SkippedCellReuse)) return made;
    // The table places the cell after this answer; its frame is set here
    // already so that the card is cut for the row's size, and the inset is
    // kept by the frame hook when the table places it.
    CGRect frame = table->rectForRowAtIndexPath(asPath(path));
    if (LSIsGroupedHostTable(table)) {
        const CGFloat margin = CGFloat(LSSettings::shared()->roundCardMargin());
        objc::objc_setAssociatedObject(cell, &lsRoundCardInsetKey, NSNumber::numberWithDouble(margin),
                                       objc::AssociationPolicy::Retain);
        frame = CGRectMake(margin, frame.origin.y, table->bounds().size.width - 2 * margin, frame.size.height);
    }
    cell->setFrame(frame);
    cell->contentView()->setFrame(cell->bounds());
    cell->setBackgroundColor(UIColor::clearColor());
    LSApplyRoundCardAt(cell, table, LSRoundCardCornersAt(table, asPath(path)));
    return made;
}

void LSHookSessionList_tableView_didSelectRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id path) {
    if (!LSSessionListActive()) return orig_SessionList_tableView_didSelectRowAtIndexPath(self, cmd, tableView, path);
    const LSSessionListRow row = LSSessionListMapRow(asPath(path));
    if (row.kind != LSSessionListRowKind::Host) {
        if (UITableView* table = asTable(tableView)) table->deselectRowAtIndexPath(asPath(path), false);
        return;
    }
    orig_SessionList_tableView_didSelectRowAtIndexPath(self, cmd, tableView, row.host.get());
}

// The editing hooks translate the path as the others do, widget row and
// filter row alike: the host never sees a row of ours, and every path it
// sees names its own row.

void LSHookSessionList_tableView_willBeginEditingRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id path) {
    if (!LSSessionListActive()) return orig_SessionList_tableView_willBeginEditingRowAtIndexPath(self, cmd, tableView, path);
    const LSSessionListRow row = LSSessionListMapRow(asPath(path));
    if (row.kind != LSSessionListRowKind::Host) return;
    orig_SessionList_tableView_willBeginEditingRowAtIndexPath(self, cmd, tableView, row.host.get());
    UITableView* table = asTable(tableView);
    if (!table || !LSRoundCardEnabledForTable(table)) return;
    UITableViewCell* cell = table->cellForRowAtIndexPath(asPath(path));
    if (!cell || cell->layer()->mask()) return;
    associateYes(cell, lsCardEditingKey);
    Strong<CAShapeLayer> mask = CAShapeLayer::layer();
    mask->setFrame(cell->bounds());
    mask->setPath(UIBezierPath::bezierPathWithRect(cell->bounds())->CGPath());
    cell->layer()->setMask(mask.get());
}

void LSHookSessionList_tableView_didEndEditingRowAtIndexPath(UIViewController* self, SEL cmd, id tableView, id path) {
    if (!LSSessionListActive()) return orig_SessionList_tableView_didEndEditingRowAtIndexPath(self, cmd, tableView, path);
    NSIndexPath* shown = asPath(path);
    const LSSessionListRow row = LSSessionListMapRow(shown);
    if (!shown) orig_SessionList_tableView_didEndEditingRowAtIndexPath(self, cmd, tableView, path);
    else if (row.kind == LSSessionListRowKind::Host)
        orig_SessionList_tableView_didEndEditingRowAtIndexPath(self, cmd, tableView, row.host.get());
    UITableView* table = asTable(tableView);
    if (!table || !shown || !LSRoundCardEnabledForTable(table)) return;
    if (UITableViewCell* cell = table->cellForRowAtIndexPath(shown))
        objc::objc_setAssociatedObject(cell, &lsCardEditingKey, nullptr, objc::AssociationPolicy::Retain);
}

void LSHookSessionList_tableView_commitEditingStyle_forRowAtIndexPath(UIViewController* self, SEL cmd, id tableView,
                                                                       NSInteger style, id path) {
    if (!LSSessionListActive()) return orig_SessionList_tableView_commitEditingStyle_forRowAtIndexPath(self, cmd, tableView, style, path);
    const LSSessionListRow row = LSSessionListMapRow(asPath(path));
    if (row.kind != LSSessionListRowKind::Host) return;
    orig_SessionList_tableView_commitEditingStyle_forRowAtIndexPath(self, cmd, tableView, style, row.host.get());
}

Strong<NSObject> LSHookSessionList_tableView_leadingSwipeActionsConfigurationForRowAtIndexPath(UIViewController* self, SEL cmd,
                                                                                             id tableView, id path) {
    if (!LSSessionListActive())
        return orig_SessionList_tableView_leadingSwipeActionsConfigurationForRowAtIndexPath(self, cmd, tableView, path);
    const LSSessionListRow row = LSSessionListMapRow(asPath(path));
    if (row.kind != LSSessionListRowKind::Host) return nullptr;
    return orig_SessionList_tableView_leadingSwipeActionsConfigurationForRowAtIndexPath(self, cmd, tableView, row.host.get());
}

namespace {
bool spacedHeader(id tableView, NSInteger section, CGFloat hostHeight) {
    return LSSessionListActive() && section >= 1 && hostHeight <= 0 && LSRoundCardEnabledForTable(asTable(tableView));
}
} // namespace

CGFloat LSHookSessionList_tableView_heightForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    const CGFloat height = orig_SessionList_tableView_heightForHeaderInSection(self, cmd, tableView, section);
    if (!spacedHeader(tableView, section, height)) return height;
    return CGFloat(LSSettings::shared()->roundCardSpacing());
}

Strong<NSObject> LSHookSessionList_tableView_viewForHeaderInSection(UIViewController* self, SEL cmd, id tableView, NSInteger section) {
    Strong<NSObject> view = orig_SessionList_tableView_viewForHeaderInSection(self, cmd, tableView, section);
    if (view) return view;
    const CGFloat height = orig_SessionList_tableView_heightForHeaderInSection(self, cmd, tableView, section);
    if (!spacedHeader(tableView, section, height)) return nullptr;
    UITableView* table = asTable(tableView);
    Strong<UIView> gap = UIView::make(CGRectMake(0, 0, table->bounds().size.width, CGFloat(LSSettings::shared()->roundCardSpacing())));
    gap->setBackgroundColor(UIColor::clearColor());
    return gap;
}

// --- added methods

BOOL LSAddedSessionList_gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(UIViewController*, SEL, id asking, id) {
    auto* swipe = objc::as<UISwipeGestureRecognizer>(static_cast<objc::Object*>(asking));
    return swipe && swipe->direction() == UISwipeGestureRecognizerDirectionRight;
}

void LSAddedSessionList_lsHandleFilterSwipe(UIViewController* self, SEL, id) {
    LSSettings* settings = LSSettings::shared();
    if (!settings->sessionFilterEnabled() || !settings->sessionFilterGestureEnabled()) return;
    // Only the groups the bar shows take turns; a hidden one is never chosen.
    const std::vector<NSInteger> visible = LSVisibleFilterIndices();
    if (visible.size() < 2) return;
    const NSInteger current = LSEffectiveFilterIndex();
    auto it = std::find(visible.begin(), visible.end(), current);
    const NSInteger next = it == visible.end() || std::next(it) == visible.end() ? visible.front() : *std::next(it);
    settings->setSessionFilterMode(next);
    UIViewAnimationOptions transition = UIViewAnimationOptionTransitionCrossDissolve;
    switch (settings->sessionFilterGestureAnim()) {
    case 1: transition = UIViewAnimationOptionTransitionFlipFromLeft; break;
    case 2: transition = UIViewAnimationOptionTransitionCurlUp; break;
    case 3: transition = UIViewAnimationOptionTransitionCurlDown; break;
    default: break;
    }
    UITableView* table = tableOf(self);
    afterSwitch(self, table ? table->viewWithTag(kLSFilterContainerTag) : nullptr, 0.25, transition);
}

void LSAddedSessionList_lsResetTableEditing(UIViewController*, SEL, id tableView) {
    UITableView* table = asTable(tableView);
    if (!table) return;
    if (table->isEditing()) table->setEditing(false, false);
    Strong<NSArray> cells = table->visibleCells();
    for (const Strong<NSObject>& o : *cells) {
        auto* cell = objc::as<UITableViewCell>(o.get());
        if (!cell) continue;
        cell->setHighlighted(false);
        cell->setSelected(false);
        if (marked(cell, lsCardEditingKey)) {
            objc::objc_setAssociatedObject(cell, &lsCardEditingKey, nullptr, objc::AssociationPolicy::Retain);
            cell->layer()->setMask(nullptr);
        }
    }
}

void LSAddedSessionList_lsFilterTabTapped(UIViewController* self, SEL, id sender) {
    auto* button = objc::as<UIView>(static_cast<objc::Object*>(sender));
    if (!button) return;
    LSSettings::shared()->setSessionFilterMode(button->tag() - kLSFilterTabTagBase);
    UIView* scroll = button->superview();
    afterSwitch(self, scroll ? scroll->superview() : nullptr, 0.2, UIViewAnimationOptionTransitionCrossDissolve);
}

BOOL LSSessionListActive() { return LSStartupReady() && LSSettings::shared()->pluginEnabled(); }

// --- the own header in the bar

void LSSessionListUpdateHomeHeader(UIViewController* controller) {
    UINavigationController* nav = controller ? controller->navigationController() : nullptr;
    UINavigationBar* bar = nav ? nav->navigationBar() : nullptr;
    if (!bar) return;
    LSSettings* settings = LSSettings::shared();
    UIView* header = bar->viewWithTag(kLSHomeHeaderTag);
    if (!settings->navAvatarEnabled() || !settings->navAvatarShowHome()) {
        // Switched off: the header goes now, not at the next start.
        if (header) header->removeFromSuperview();
        return;
    }
    Class headerClass = objc::objc_getClass("LSNavAvatarHeaderView");
    if (!headerClass) return;
    if (!header) {
        bar->setClipsToBounds(false);
        Strong<UIView> made = UIView::makeOfClass(headerClass, CGRectMake(40, 5, 250, 44));
        made->setTag(kLSHomeHeaderTag);
        objc::send<void>(made.get(), SEL_("setIsSelf:"), true);
        bar->addSubview(made.get());
        header = made.get();
    }
    header->setHidden(false);
    objc::send<void>(header, SEL_("lsFillHomeHeader"));
}
