/*
 * Draws a rounded glass bar with four tab buttons that mirrors a host UITabBar, taking its titles,
 * badges and selected tab from there. The initialiser creates the subviews without frames;
 * layoutButtons then places them, copying the titles first, the badges next and the host's
 * selection last. A tap goes the other way: tabButtonTapped stores the new slot, selects the tab
 * on the host's side and animates the change. The shared state is m_currentIndex, from which both
 * the pill's frame and the look of the icons are worked out. The setup block near the end
 * registers these functions as Objective-C methods.
 */
#include "lustrine/hooks/chat/LSFloatingTabBarView.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "platform/coregraphics/CGPath.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIViewAnimation.h"

#include <algorithm>
#include <string>
#include <vector>

// Turns the stored setting into a system material. Both 1 and a value outside 0 to 3 land in the
// default branch, so a bad setting still gives a usable style, the thin one.
extern "C" UIBlurEffectStyle LSLiquidBlurEffectStyle() {
    switch (LSSettings::shared()->liquidBlurStyle()) {
    case 0: return UIBlurEffectStyleSystemUltraThinMaterial;
    case 2: return UIBlurEffectStyleSystemMaterial;
    case 3: return UIBlurEffectStyleSystemThickMaterial;
    default: return UIBlurEffectStyleSystemThinMaterial;
    }
}

namespace {

// The fixed look of one slot. The title is a fallback for when the host's item has none; the two
// symbol names are the outlined icon and the filled one shown while the slot is selected.
struct SlotLook {
    const char* title;
    const char* symbol;
    const char* selectedSymbol;
};

constexpr SlotLook kSlots[kLSFloatingTabSlots] = {
    {"微信", "message", "message.fill"},
    {"通讯录", "person.2", "person.2.fill"},
    {"发现", "magnifyingglass.circle", "magnifyingglass.circle.fill"},
    {"我", "person", "person.fill"},
};

/// The icons sit in the top part of the bar, the titles below them.
constexpr CGFloat kIconBand = 50;
// Titles cover y 42 to 54. That overlaps the 50 point icon band, but the icon is centred in the
// band, around y 25, so a 22 point symbol ends above the title.
constexpr CGFloat kTitleY = 42;
constexpr CGFloat kTitleHeight = 12;
constexpr CGFloat kBadgeHeight = 18;
constexpr double kIconFade = 0.18;
constexpr double kPillSlide = 0.22;
/// How far the search for a host badge goes inside one item view.
constexpr size_t kBadgeSearchLimit = 30;
/// How far up the host bar's responders a tap looks for its controller.
constexpr int kResponderLimit = 20;

CGColorRef white(CGFloat alpha) { return CGColorCreateSRGB(1, 1, 1, alpha); }

std::string textOf(const NSString* text) { return text ? std::string(text->view()) : std::string(); }

// A null bar or a bar without an item array counts as 0, so callers may pass a borrowed bar
// without testing it first.
NSUInteger itemCount(UITabBar* bar) {
    Strong<NSArray> items = bar ? bar->items() : nullptr;
    return items ? items->count() : 0;
}

// Null for a null bar, an index past the end or an element that is no UITabBarItem. The result is
// a plain pointer, so the caller holds no reference of its own.
UITabBarItem* itemAt(UITabBar* bar, NSUInteger index) {
    Strong<NSArray> items = bar ? bar->items() : nullptr;
    return items && index < items->count() ? objc::as<UITabBarItem>(items->objectAtIndex(index)) : nullptr;
}

/// The first view of `badgeClass` inside an item view, by the bounded
/// search that the host's item views need: their badges sit a level or two
/// down.
Strong<UIView> findBadge(UIView* item, Class badgeClass) {
    // The vector serves as a stack: the last subview is examined first, and its children go before
    // its siblings. The item view itself is not tested. After 30 views the search gives up and the
    // slot counts as having no badge.
    std::vector<Strong<UIView>> work = item->subviews();
    for (size_t seen = 0; !work.empty() && seen < kBadgeSearchLimit; ++seen) {
        Strong<UIView> v = work.back();
        work.pop_back();
        if (objc::object_isKindOfClass(v.get(), badgeClass)) return v;
        for (const Strong<UIView>& s : v->subviews()) work.push_back(s);
    }
    return nullptr;
}

} // namespace

struct LSFloatingTabBarViewImpl {
    using Self = LSFloatingTabBarView;

    static Strong<NSObject> initWithOriginalTabBar(Self* self, SEL, UITabBar* bar) {
        // Starts with an empty frame, because the places depend on the bar's final bounds and are
        // worked out in layoutButtons. A failed base initialiser is passed on as null.
        Strong<UIView> made = self->initWithFrame(CGRectZero);
        if (!made) return nullptr;
        // The other methods borrow this bar at the moment of use and cope with null, so this view
        // can outlast the host's bar.
        self->m_originalTabBar = bar;
        self->m_currentIndex = 0;
        // The shadow is drawn outside the bounds, so this view must not clip. The glass below
        // masks its own layer instead to get round corners.
        self->setClipsToBounds(false);
        CALayer* layer = self->layer();
        layer->setShadowColor(CGColorCreateSRGB(0, 0, 0, 1));
        layer->setShadowOffset(CGSizeMake(0, 6));
        layer->setShadowRadius(18);
        layer->setShadowOpacity(0.18f);

        // The material is chosen once: a later change of the setting leaves
        // an existing bar as it is.
        self->m_glass = UIVisualEffectView::makeWithEffect(UIBlurEffect::effectWithStyle(LSLiquidBlurEffectStyle()));
        // Glass and pill take no touches. They are also added before the buttons, so they lie
        // beneath them.
        self->m_glass->setUserInteractionEnabled(false);
        self->m_glass->layer()->setMasksToBounds(true);
        self->m_glass->layer()->setBorderWidth(0.5);
        self->m_glass->layer()->setBorderColor(white(0.25));
        self->addSubview(self->m_glass.get());

        self->m_selectedPill = UIView::make();
        self->m_selectedPill->setUserInteractionEnabled(false);
        self->m_selectedPill->setBackgroundColor(UIColor::colorWithWhite(1, 0.2));
        self->m_selectedPill->layer()->setBorderWidth(1.0);
        self->m_selectedPill->layer()->setBorderColor(white(0.6));
        self->m_selectedPill->layer()->setMasksToBounds(true);
        self->addSubview(self->m_selectedPill.get());

        for (size_t i = 0; i < kLSFloatingTabSlots; ++i) {
            Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeCustom);
            // The tag carries the slot number: tabButtonTapped subtracts the first tag to get it
            // back, so both places must use the same base.
            button->setTag(kLSFloatingTabFirstTag + NSInteger(i));
            if (UIImageView* icon = button->imageView()) icon->setContentMode(UIViewContentModeCenter);
            button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentCenter);
            button->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
            // Stops UIKit from dimming the icon during a press; updateSlot likewise sets the same
            // image for the normal and highlighted states.
            button->setAdjustsImageWhenHighlighted(false);
            button->addTarget(self, SEL_("lsTabButtonTapped:"), UIControlEventTouchUpInside);
            self->addSubview(button.get());
            self->m_iconButtons[i] = button;

            Strong<UILabel> title = UIView::make<UILabel>();
            title->setText(kSlots[i].title);
            title->setTextAlignment(NSTextAlignmentCenter);
            title->setFont(UIFont::systemFontOfSize(10, UIFontWeightMedium));
            // The title lies over its button, so a touch on the text has to fall through to the
            // button, which spans the whole slot.
            title->setUserInteractionEnabled(false);
            self->addSubview(title.get());
            self->m_titleLabels[i] = title;

            Strong<UILabel> badge = UIView::make<UILabel>();
            badge->setBackgroundColor(UIColor::systemRedColor());
            badge->setTextColor(UIColor::whiteColor());
            badge->setFont(UIFont::systemFontOfSize(11, UIFontWeightSemibold));
            badge->setTextAlignment(NSTextAlignmentCenter);
            // Half of kBadgeHeight, which gives round ends. The radius also records the badge's
            // kind: syncBadgesFromBar sets 4 for a dot and 9 for text, and layoutButtons reads it
            // back.
            badge->layer()->setCornerRadius(9);
            badge->layer()->setMasksToBounds(true);
            badge->setUserInteractionEnabled(false);
            badge->setHidden(true);
            self->addSubview(badge.get());
            self->m_badgeLabels[i] = badge;
        }
        return Strong<NSObject>(self);
    }

    // Takes the host's title for each slot and falls back to kSlots when the bar is gone, has
    // fewer items or has an empty title. With three host items, the fourth slot shows its built-in
    // title.
    static void syncTitlesFromBar(Self* self, SEL) {
        UITabBar* bar = self->m_originalTabBar.borrow();
        const NSUInteger count = itemCount(bar);
        for (size_t i = 0; i < kLSFloatingTabSlots; ++i) {
            std::string title;
            if (i < count) {
                if (UITabBarItem* item = itemAt(bar, i)) title = textOf(item->title());
            }
            if (title.empty()) title = kSlots[i].title;
            UILabel* label = self->m_titleLabels[i].get();
            // Written only when the text differs, so repeated layout passes don't touch an
            // unchanged label.
            if (textOf(label->text()) != title) label->setText(title);
        }
    }

    // Copies the visibility, text and kind of the host's badges into the mirror labels. It sets no
    // frames; layoutButtons does that straight afterwards. Without a bar the mirrors keep their
    // last state.
    static void syncBadgesFromBar(Self* self, SEL) {
        UITabBar* bar = self->m_originalTabBar.borrow();
        if (!bar) return;
        std::vector<UIView*> items;
        for (const Strong<UIView>& v : bar->subviews()) {
            if (LSClassNameOf(v.get()) == "MMTabBarItemView") items.push_back(v.get());
        }
        // Slots are matched by position on screen, and the subview order need not run from left to
        // right. The stable sort keeps views with equal x in their original order.
        std::stable_sort(items.begin(), items.end(),
                         [](UIView* a, UIView* b) { return a->frame().origin.x < b->frame().origin.x; });
        Class badgeClass = LSHostClass(LSHostRole::Badge);
        for (size_t i = 0; i < kLSFloatingTabSlots; ++i) {
            UILabel* mirror = self->m_badgeLabels[i].get();
            Strong<UIView> badge = i < items.size() && badgeClass ? findBadge(items[i], badgeClass) : nullptr;
            // A missing badge, a hidden one and one that is practically transparent all hide the
            // mirror.
            if (!badge || badge->isHidden() || badge->alpha() < 0.01) {
                mirror->setHidden(true);
                continue;
            }
            std::string text;
            // valueForKey raises when the badge has no such key. The text then counts as empty and
            // the width below decides, so one odd badge doesn't end the loop for the other slots.
            try {
                if (auto label = objc::as<UILabel>(badge->valueForKey("badgeLabel"))) text = textOf(label->text());
            } catch (const NSException&) {
                text.clear();
            }
            const CGFloat w = badge->frame().size.width;
            // An empty badge counts as a dot when it is narrow: width 10 gives a dot, while width
            // 20 or 0 without text hides the mirror.
            const bool dot = text.empty() && w > 0 && w <= 12;
            if (text.empty() && !dot) {
                mirror->setHidden(true);
                continue;
            }
            mirror->setText(dot ? std::string() : text);
            // 4 is half of the 8 point dot that layoutButtons draws. Values on either side of its
            // threshold of 6 keep the two kinds apart, so change these numbers together.
            mirror->layer()->setCornerRadius(dot ? 4 : 9);
            mirror->setHidden(false);
        }
    }

    // Insets the pill by 6 points at the sides and 5 at top and bottom of its slot. In a bar of
    // 320 by 64 a slot is 80 wide, so index 2 gives x 166, y 5, width 68 and height 54. The index
    // is not clamped here.
    static CGRect pillFrameForIndex(Self* self, SEL, NSInteger index) {
        const CGRect b = self->bounds();
        const CGFloat quarter = b.size.width / CGFloat(kLSFloatingTabSlots);
        return CGRectMake(6 + CGFloat(index) * quarter, 5, quarter - 12, b.size.height - 10);
    }

    static void layoutSelectedPill(Self* self, SEL) {
        const CGRect f = self->pillFrameForIndex(self->m_currentIndex);
        self->m_selectedPill->setFrame(f);
        self->m_selectedPill->layer()->setCornerRadius(f.size.height / 2);
    }

    // Lays out the whole bar for its current bounds, without animation. The order matters: badges
    // need their text and kind before they can be measured, and the pill and icons need the index
    // that is read from the host just before them.
    static void layoutButtons(Self* self, SEL) {
        self->syncTitlesFromBar();
        const CGRect b = self->bounds();
        const CGFloat w = b.size.width, h = b.size.height;
        self->m_glass->setFrame(b);
        self->m_glass->layer()->setCornerRadius(h / 2);
        // Follows the same capsule as the glass, so the shadow fits the rounded ends. The path is
        // built from the current bounds and has to be renewed when they change.
        self->layer()->setShadowPath(CGPathCreateWithRoundedRect(b, h / 2, h / 2, nullptr));

        const CGFloat slot = w / CGFloat(kLSFloatingTabSlots);
        for (size_t i = 0; i < kLSFloatingTabSlots; ++i) {
            UIButton* button = self->m_iconButtons[i].get();
            button->setFrame(CGRectMake(slot * CGFloat(i), 0, slot, h));
            // The bottom inset pushes the icon up into the icon band: at height 64 it is 14, which
            // centres the icon at y 25. A bar of 50 points or less gets no inset rather than a
            // negative one.
            button->setContentEdgeInsets(UIEdgeInsets{0, 0, std::max<CGFloat>(h - kIconBand, 0), 0});
            self->m_titleLabels[i]->setFrame(CGRectMake(slot * CGFloat(i), kTitleY, slot, kTitleHeight));
        }
        // Titles are raised above the buttons first; the visible badges are raised after them and
        // so end up on top.
        for (const Strong<UILabel>& title : self->m_titleLabels) self->bringSubviewToFront(title.get());

        self->syncBadgesFromBar();
        for (size_t i = 0; i < kLSFloatingTabSlots; ++i) {
            UILabel* badge = self->m_badgeLabels[i].get();
            if (badge->isHidden()) continue;
            CGSize size = CGSizeMake(8, 8);
            // A radius of 6 or more means a text badge. It gets 10 points of padding and is at
            // least as wide as it is high: text 5 wide gives 18 by 18, text 20 wide gives 30 by
            // 18. A dot stays at 8 by 8.
            if (badge->layer()->cornerRadius() >= 6) {
                badge->sizeToFit();
                size = CGSizeMake(std::max<CGFloat>(badge->frame().size.width + 10, kBadgeHeight), kBadgeHeight);
            }
            // The left edge is fixed 11 points right of the slot's centre, so longer text grows to
            // the right. With slots of 80, the badge of slot 1 starts at x 131.
            badge->setFrame(CGRectMake(slot * CGFloat(i) + slot / 2 + 11, 8, size.width, size.height));
            self->bringSubviewToFront(badge);
        }

        // The host's selection; a selected item past the fourth leaves the
        // slot where it was.
        if (UITabBar* bar = self->m_originalTabBar.borrow()) {
            UITabBarItem* selected = bar->selectedItem();
            const NSUInteger count = std::min<NSUInteger>(itemCount(bar), kLSFloatingTabSlots);
            for (NSUInteger i = 0; selected && i < count; ++i) {
                // Items are compared by identity, not by title. With nothing selected the loop
                // doesn't run and the index stays.
                if (itemAt(bar, i) == selected) {
                    self->m_currentIndex = NSInteger(i);
                    break;
                }
            }
        }
        self->layoutSelectedPill();
        self->updateIconsAnimated(false);
    }

    // Applies the selected or plain look to one slot, icon and title together. It is a plain
    // helper, called directly and not registered as a method.
    static void updateSlot(Self* self, size_t i, bool selected) {
        UIButton* button = self->m_iconButtons[i].get();
        Strong<UIImageSymbolConfiguration> config =
            UIImageSymbolConfiguration::configurationWithPointSize(22, UIImageSymbolWeightBold);
        Strong<UIImage> symbol =
            UIImage::systemImageNamed(selected ? kSlots[i].selectedSymbol : kSlots[i].symbol, config.get());
        // When the system has no such symbol the button keeps its previous image, but the tint and
        // title still change. Template rendering is what makes the icon take the tint colour.
        if (symbol) {
            Strong<UIImage> icon = symbol->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
            button->setImage(icon.get(), UIControlStateNormal);
            button->setImage(icon.get(), UIControlStateHighlighted);
        }
        UIColor* colour = selected ? UIColor::labelColor() : UIColor::tertiaryLabelColor();
        button->setTintColor(colour);
        UILabel* title = self->m_titleLabels[i].get();
        title->setTextColor(colour);
        title->setFont(UIFont::systemFontOfSize(10, selected ? UIFontWeightSemibold : UIFontWeightMedium));
    }

    // Redraws all slots from m_currentIndex, either at once or as a cross-fade. An index outside
    // the slots leaves none of them selected.
    static void updateIconsAnimated(Self* self, SEL, BOOL animated) {
        constexpr UIViewAnimationOptions kFade = UIViewAnimationOptionTransitionCrossDissolve |
                                                 UIViewAnimationOptionAllowUserInteraction |
                                                 UIViewAnimationOptionBeginFromCurrentState;
        for (size_t i = 0; i < kLSFloatingTabSlots; ++i) {
            const bool selected = NSInteger(i) == self->m_currentIndex;
            if (!animated) {
                updateSlot(self, i, selected);
                continue;
            }
            // The animation block holds this reference, so the view stays alive until the block is
            // released.
            Strong<Self> strong(self);
            UIViewAnimation::transitionWithView(self->m_iconButtons[i].get(), kIconFade, kFade,
                                                [strong, i, selected] { updateSlot(strong.get(), i, selected); }, nullptr);
            // The block is empty because updateSlot, run by the transition above, already changes
            // the title; this call covers the label as a view of its own.
            UIViewAnimation::transitionWithView(self->m_titleLabels[i].get(), kIconFade, kFade, [] {}, nullptr);
        }
    }

    static void tabButtonTapped(Self* self, SEL, UIButton* sender) {
        UITabBar* bar = self->m_originalTabBar.borrow();
        // Ignores a tap once the host's bar is gone, and a sender whose tag lies below the slot
        // tags, which would give a negative index.
        if (!bar || !sender || sender->tag() < kLSFloatingTabFirstTag) return;
        const NSInteger index = sender->tag() - kLSFloatingTabFirstTag;
        // The host may have fewer items than there are slots. With three items, a tap on the
        // fourth slot ends here, before any state has changed.
        if (NSUInteger(index) >= itemCount(bar)) return;

        // The slot moves first: selecting the tab may lay the host bar out
        // at once, and that pass must find the bar already on the new slot.
        const bool moves = self->m_currentIndex != index;
        self->m_currentIndex = index;

        UITabBarController* controller = nullptr;
        // Climbs from the bar towards its controller and stops at the first UITabBarController, or
        // after 20 responders.
        UIResponder* r = bar->nextResponder();
        for (int seen = 0; r && seen < kResponderLimit && !controller; ++seen, r = r->nextResponder())
            controller = objc::as<UITabBarController>(r);
        // The controller is preferred, since it switches the page as well. When none is found, the
        // item is selected on the bar itself. Both paths skip a tab that is already selected.
        if (controller) {
            if (controller->selectedIndex() != NSUInteger(index)) controller->setSelectedIndex(NSUInteger(index));
        } else if (UITabBarItem* item = itemAt(bar, NSUInteger(index)); item && bar->selectedItem() != item) {
            bar->setSelectedItem(item);
        }

        // A tap on the current slot selects the tab again but moves nothing.
        if (!moves) return;
        Strong<Self> strong(self);
        // Starting from the current state lets a second tap during the slide continue from where
        // the pill is. The block reads m_currentIndex when it runs, so the index must be stored
        // before this call.
        UIViewAnimation::animateWithDuration(
            kPillSlide, 0,
            UIViewAnimationOptionCurveEaseOut | UIViewAnimationOptionAllowUserInteraction |
                UIViewAnimationOptionBeginFromCurrentState,
            [strong] { strong->layoutSelectedPill(); }, nullptr);
        self->updateIconsAnimated(true);
    }

    static void LSFloatingTabBarView_setupClass(Class cls);
};

// Registers the functions above under their selectors. The names here must match those used
// elsewhere as strings, such as lsTabButtonTapped: in addTarget and initWithOriginalTabBar: in
// makeForTabBar.
OBJC_CLASS_IMPL_WITH(LSFloatingTabBarView, UIView, LSFloatingTabBarViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithOriginalTabBar:"), &initWithOriginalTabBar);
    objc::class_addMethod(cls, SEL_("syncTitlesFromBar"), &syncTitlesFromBar);
    objc::class_addMethod(cls, SEL_("syncBadgesFromBar"), &syncBadgesFromBar);
    objc::class_addMethod(cls, SEL_("pillFrameForIndex:"), &pillFrameForIndex);
    objc::class_addMethod(cls, SEL_("layoutSelectedPill"), &layoutSelectedPill);
    objc::class_addMethod(cls, SEL_("layoutButtons"), &layoutButtons);
    objc::class_addMethod(cls, SEL_("updateIconsAnimated:"), &updateIconsAnimated);
    objc::class_addMethod(cls, SEL_("lsTabButtonTapped:"), &tabButtonTapped);
    // The plus sign turns a lambda without captures into a plain function pointer, the form a
    // method implementation needs.
    objc::class_addMethod(cls, SEL_("originalTabBar"), +[](Self* self, SEL) { return self->m_originalTabBar.borrow(); });
    objc::class_addMethod(cls, SEL_("glass"), +[](Self* self, SEL) { return self->m_glass.get(); });
    objc::class_addMethod(cls, SEL_("selectedPill"), +[](Self* self, SEL) { return self->m_selectedPill.get(); });
    objc::class_addMethod(cls, SEL_("currentIndex"), +[](Self* self, SEL) { return self->m_currentIndex; });
    // Stores the number and redraws nothing; the pill and icons follow at their next update. A
    // layoutButtons pass may replace it with the host's selection.
    objc::class_addMethod(cls, SEL_("setCurrentIndex:"), +[](Self* self, SEL, NSInteger i) { self->m_currentIndex = i; });
    // Builds a new array on each call, so changing the array leaves the bar's own buttons in
    // place, though the elements are the live views. The two getters below work the same way.
    objc::class_addMethod(cls, SEL_("iconButtons"), +[](Self* self, SEL) {
        return NSArray::arrayWithVector(std::vector<Strong<NSObject>>(self->m_iconButtons.begin(), self->m_iconButtons.end()));
    });
    objc::class_addMethod(cls, SEL_("titleLabels"), +[](Self* self, SEL) {
        return NSArray::arrayWithVector(std::vector<Strong<NSObject>>(self->m_titleLabels.begin(), self->m_titleLabels.end()));
    });
    objc::class_addMethod(cls, SEL_("badgeLabels"), +[](Self* self, SEL) {
        return NSArray::arrayWithVector(std::vector<Strong<NSObject>>(self->m_badgeLabels.begin(), self->m_badgeLabels.end()));
    });
}

// Creates the instance and initialises it through the registered selector. Null comes back when
// either step fails, so callers must test the result.
Strong<LSFloatingTabBarView> LSFloatingTabBarView::makeForTabBar(UITabBar* bar) {
    auto view = objc::as<LSFloatingTabBarView>(objc::class_createInstance(class_()));
    if (!view) return nullptr;
    Strong<NSObject> made = objc::send<Strong<NSObject>>(view.get(), SEL_("initWithOriginalTabBar:"), bar);
    return objc::as<LSFloatingTabBarView>(made);
}
