/*
 * Draws a navigation bar and keeps it in step with its stack of navigation items. Setters store a
 * value and ask for layout; the layout pass then calls refresh, which reads all of that state
 * again, paints the background, makes new buttons and places the title. The last item supplies the
 * title and the side buttons, the one before it the back button. Taps leave through closures that
 * hold their targets weakly: bar items get LSTap, the back button ends in m_onBack. The views must
 * exist before refresh places them, so build runs first and does its work once.
 */
#include "platform/uikit/UINavigationBar.h"

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// The background

OBJC_CLASS_IMPL(_UIBarBackground, UIView) {}

// Creates the layers once; m_imageView doubles as the "already built" mark, so apply can call this
// on every pass. The order of addSubview is the drawing order: image at the bottom, effect above
// it, shadow on top.
void _UIBarBackground::build() {
    if (m_imageView) return;
    CGRect b = bounds();
    UIViewAutoresizing fill = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    m_imageView = UIView::make<UIImageView>(b);
    m_imageView->setAutoresizingMask(fill);
    m_imageView->setHidden(true);
    addSubview(m_imageView);
    // The effect view class lives with the controls; it is reached by name.
    Class effectClass = objc::objc_getClass("UIVisualEffectView");
    // Without a registered effect class a plain UIView stands in, so m_effectView is never null
    // and the code after this needs no check for it.
    m_effectView = UIView::makeOfClass(effectClass ? effectClass : UIView::class_(), b);
    m_effectView->setAutoresizingMask(fill);
    m_effectView->setHidden(true);
    addSubview(m_effectView);
    m_shadowView = UIView::make<UIImageView>(CGRectZero);
    m_shadowView->setHidden(true);
    addSubview(m_shadowView);
    // The background lies behind the buttons and must not become the target of touches itself.
    setUserInteractionEnabled(false);
}

// Repaints the layers from one set of values. It assigns every layer on each call, also with null,
// so nothing from an earlier look stays behind when a page with another appearance comes to the
// top. The colour is this view's own background and therefore lies beneath the image and the
// effect.
void _UIBarBackground::apply(UIColor* color, NSObject* effect, UIImage* image, UIViewContentMode imageMode,
                             Arg<UIColor> shadowColor, UIImage* shadowImage, bool shadowAtTop) {
    build();
    setBackgroundColor(color);
    m_imageView->setImage(image);
    m_imageView->setContentMode(imageMode);
    m_imageView->setHidden(image == nullptr);
    // The plain UIView that build may have put here has no setEffect:, so the message is sent
    // after asking.
    if (objc::respondsToSelector(m_effectView.get(), SEL_("setEffect:"))) {
        try {
            objc::send<void>(m_effectView.get(), SEL_("setEffect:"), effect);
        } catch (const NSException&) {
            // An effect of a kind the view does not take leaves it as it was.
        }
    }
    m_effectView->setHidden(effect == nullptr);
    CGRect b = bounds();
    // One device pixel in points: at scale 3 this is 0.333…, at scale 2 it is 0.5.
    CGFloat hairline = 1.0 / UIScreen::mainScreen()->scale();
    // A shadow image without area is a request for no shadow at all, which differs from a null
    // image: null falls back to the hairline in shadowColor.
    bool emptyShadowImage = shadowImage && (shadowImage->size().width <= 0 || shadowImage->size().height <= 0);
    bool showShadow = shadowImage ? !emptyShadowImage : shadowColor != nullptr;
    m_shadowView->setImage(shadowImage);
    m_shadowView->setBackgroundColor(shadowImage ? nullptr : shadowColor);
    // A real shadow image sets the thickness by its own height; otherwise the line is one pixel
    // thick.
    CGFloat h = shadowImage && !emptyShadowImage ? shadowImage->size().height : hairline;
    // The shadow sits just outside the bounds. For a background 91 points high at scale 3 the
    // lower one gets y = 91 and height 0.333…, so clipping this view to its bounds would hide it.
    m_shadowView->setFrame(shadowAtTop ? CGRectMake(0, -h, b.size.width, h) : CGRectMake(0, b.size.height, b.size.width, h));
    // The width stretches with the background, and the flexible margin is on the side away from
    // the shadow, so the line stays at its edge when the height changes between calls of apply.
    m_shadowView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                      (shadowAtTop ? UIViewAutoresizingFlexibleBottomMargin : UIViewAutoresizingFlexibleTopMargin));
    m_shadowView->setHidden(!showShadow);
}

// ---------------------------------------------------------------------------
// Buttons

/// One button of a bar: the item's title or image, or the back button.
class _UIButtonBarButton : public UIControl {
    OBJC_CLASS(_UIButtonBarButton)
public:
    _UIButtonBarButton() = default;
    // Owned by the button and run on a tap. It should capture bar and item weakly, since the bar
    // holds the button through its views.
    std::function<void()> m_onTap;
    // Set by viewForItem; a back button leaves it empty, as it belongs to no item in the side
    // lists.
    Weak<UIBarButtonItem> m_item;
};

// The tap may change the items and lead to a new layout that drops this button. The strong
// reference keeps the button, and with it the closure that is running, alive until the call
// returns.
static void BarButton_sendAction(_UIButtonBarButton* self, SEL) {
    Strong<_UIButtonBarButton> keep(self);
    if (self->m_onTap) self->m_onTap();
}

// Registers the selector that makeButton wires to touch-up-inside; the name must be the same in
// both places.
OBJC_CLASS_IMPL(_UIButtonBarButton, UIControl) {
    objc::class_addMethod(cls, SEL_("_sendAction"), &BarButton_sendAction);
}

/// The row of buttons on one side of the bar.
class _UIButtonBarStackView : public UIView {
    // Adds no behaviour of its own: fillStack positions the buttons and refresh sets the frame of
    // the row.
    OBJC_CLASS(_UIButtonBarStackView)
public:
    _UIButtonBarStackView() = default;
};
OBJC_CLASS_IMPL(_UIButtonBarStackView, UIView) {}

/// The bar's content: stacks and title.
class _UINavigationBarContentView : public UIView {
    // A plain container under a class name of its own. It follows the bar's size through its
    // autoresizing mask, and refresh sets its frame again.
    OBJC_CLASS(_UINavigationBarContentView)
public:
    _UINavigationBarContentView() = default;
};
OBJC_CLASS_IMPL(_UINavigationBarContentView, UIView) {}

namespace {

// Distance from the bar's edge to a stack. With a back button the left stack starts at 8 instead.
constexpr CGFloat kMargin = 16;
// Gap between neighbouring buttons, and also between the wider stack and the title.
constexpr CGFloat kSpacing = 8;

// Gives null for a missing dictionary as well as for a missing entry, so callers have a single
// test before they use their default.
UIColor* attributeColor(NSDictionary* attributes) {
    return attributes ? objc::as<UIColor>(attributes->objectForKey(NSForegroundColorAttributeName)) : nullptr;
}
UIFont* attributeFont(NSDictionary* attributes) {
    return attributes ? objc::as<UIFont>(attributes->objectForKey(NSFontAttributeName)) : nullptr;
}

// Builds a button from left to right, with width as the running x position: image, 4 points of
// gap, title. An image 12 wide and a title 40 wide give 12 + 4 + 40 = 56. Either part may be
// absent, and the gap is added only when both are there. Both are centred in the content height.
Strong<UIView> makeButton(NSString* title, UIImage* image, UIColor* tint, NSDictionary* attributes, bool bold,
                          std::function<void()> onTap) {
    auto button = UIView::make<_UIButtonBarButton>(CGRectZero);
    button->m_onTap = std::move(onTap);
    // The button is its own target; the action reaches the outside through m_onTap.
    button->addTarget(button.get(), SEL_("_sendAction"), UIControlEventTouchUpInside);
    CGFloat width = 0;
    if (image) {
        auto iv = UIImageView::makeWithImage(image);
        CGSize s = image->size();
        iv->setFrame(CGRectMake(width, (kLSBarContentHeight - s.height) / 2, s.width, s.height));
        iv->setTintColor(tint);
        button->addSubview(iv);
        width += s.width;
    }
    if (title && title->length() > 0) {
        if (width > 0) width += 4;
        auto label = UIView::make<UILabel>(CGRectZero);
        label->setText(title);
        UIFont* font = attributeFont(attributes);
        // A font from the attributes wins over bold, which just picks the weight of the default
        // font.
        label->setFont(font ? Strong<UIFont>(font) : UIFont::systemFontOfSize(17, bold ? UIFontWeightSemibold : UIFontWeightRegular));
        UIColor* color = attributeColor(attributes);
        label->setTextColor(color ? color : tint);
        // The label must have its text and font by now, because the size read next positions it
        // and widens the button.
        label->sizeToFit();
        CGSize s = label->frame().size;
        label->setFrame(CGRectMake(width, (kLSBarContentHeight - s.height) / 2, s.width, s.height));
        button->addSubview(label);
        width += s.width;
    }
    // At least 24 points wide, so a button with a tiny image or with no content still has an area
    // to tap.
    button->setFrame(CGRectMake(0, 0, std::max(width, 24.0), kLSBarContentHeight));
    return Strong<UIView>(button.get());
}

// Turns an item into the view shown for it. A custom view is returned as it is: tint, attributes,
// width and enabled state are not applied to it, and its taps are its own affair.
Strong<UIView> viewForItem(UIBarButtonItem* item, UIColor* barTint, NSDictionary* attributes) {
    if (UIView* custom = item->customView()) return Strong<UIView>(custom);
    UIColor* tint = item->tintColor() ? item->tintColor() : barTint;
    Weak<UIBarButtonItem> weak(item);
    // The item's own attributes replace the bar's as a whole; the two dictionaries are not merged.
    // An own dictionary with just a font therefore takes its colour from the tint, not from the
    // bar's attributes.
    NSDictionary* own = item->titleTextAttributesForState(0);
    auto v = makeButton(item->title(), item->image(), tint, own ? own : attributes, item->style() == UIBarButtonItemStyleDone,
                        [weak] {
                            // If the item is gone by the time of the tap, nothing happens.
                            if (auto i = weak.lock()) i->LSTap();
                        });
    // A fixed width replaces the measured one; zero or less means "use the measured width". Image
    // and title keep the positions makeButton gave them.
    if (item->width() > 0) {
        CGRect f = v->frame();
        f.size.width = item->width();
        v->setFrame(f);
    }
    if (auto* b = objc::as<_UIButtonBarButton>(v.get())) {
        b->m_item = item;
        b->setEnabled(item->isEnabled());
    }
    return v;
}

/// Lays the stack's views out from the leading edge (left) or trailing edge (right).
CGFloat fillStack(UIView* stack, const std::vector<Strong<UIView>>& views, bool fromRight) {
    // Iterates over a copy because removeFromSuperview changes the list of subviews. Views that
    // are still wanted, such as a custom view used again, stay attached.
    for (const auto& s : std::vector<Strong<UIView>>(stack->subviews()))
        if (std::find(views.begin(), views.end(), s) == views.end()) s->removeFromSuperview();
    CGFloat x = 0;
    for (const auto& v : views) {
        if (v->superview() != stack) stack->addSubview(v);
        CGRect f = v->frame();
        f.origin.y = (kLSBarContentHeight - f.size.height) / 2;
        f.origin.x = x;
        v->setFrame(f);
        // Leaves x one spacing beyond the last view, which the width below takes off again. Widths
        // 30 and 50 are placed at 0 and 38, x ends at 96 and the row is 88 wide.
        x += f.size.width + kSpacing;
    }
    CGFloat width = views.empty() ? 0 : x - kSpacing;
    if (fromRight) {
        // The first item is the outermost: mirror the positions.
        for (const auto& v : views) {
            // With widths 30 and 50 in a row of 88, the first view moves from 0 to 88 - 0 - 30 =
            // 58 and the second from 38 to 88 - 38 - 50 = 0.
            CGRect f = v->frame();
            f.origin.x = width - f.origin.x - f.size.width;
            v->setFrame(f);
        }
    }
    return width;
}

} // namespace

// ---------------------------------------------------------------------------
// The bar

void UINavigationBar::build() {
    // Called by the initialiser and again by each refresh; once the background exists this returns
    // at once.
    if (m_background) return;
    CGRect b = bounds();
    m_background = UIView::make<_UIBarBackground>(b);
    m_background->build();
    // Index 0 keeps the background beneath the content view.
    insertSubview(m_background, 0);
    m_contentView = Strong<UIView>(UIView::make<_UINavigationBarContentView>(b));
    m_contentView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(m_contentView);
    m_leftStack = Strong<UIView>(UIView::make<_UIButtonBarStackView>(CGRectZero));
    m_rightStack = Strong<UIView>(UIView::make<_UIButtonBarStackView>(CGRectZero));
    m_titleLabel = UIView::make<UILabel>(CGRectZero);
    m_titleLabel->setTextAlignment(NSTextAlignmentCenter);
    m_contentView->addSubview(m_leftStack);
    // Added between the two stacks, so the right stack is drawn over the title where they meet and
    // the left stack beneath it.
    m_contentView->addSubview(m_titleLabel);
    m_contentView->addSubview(m_rightStack);
}

// Replaces the whole stack of items, first the root and last the top. Objects that are not
// navigation items are skipped. Push, pop and setItems: all come through here, which keeps the
// change handlers matched to m_items.
void UINavigationBar::LSSetItems(Arg<NSArray> items) {
    // Must come before the new handlers are set: an item that is in both the old and the new list
    // would otherwise lose its handler. Items that leave the bar no longer trigger its layout.
    for (auto& i : m_items) i->LSSetChangeHandler(nullptr);
    m_items.clear();
    if (items)
        for (const auto& o : *items)
            if (auto* item = objc::as<UINavigationItem>(o.get())) m_items.emplace_back(item);
    // The bar holds its items and the items hold these handlers, so a strong capture would form a
    // cycle. An item that outlives the bar finds nothing to lock.
    Weak<UINavigationBar> weak(this);
    for (auto& i : m_items)
        i->LSSetChangeHandler([weak] {
            if (auto bar = weak.lock()) bar->setNeedsLayout();
        });
    setNeedsLayout();
}

// Leaves m_items alone; whoever set m_onBack decides what going back means. Without a handler the
// tap has no effect.
void UINavigationBar::LSTapBackButton() {
    if (m_onBack) m_onBack();
}

// Brings all views in line with the current state. Item buttons and the back button are made anew
// each time, so pointers to them do not stay valid across a layout pass. The order matters: the
// stacks are filled and placed first, because the room for the title is computed from their
// frames.
void UINavigationBar::refresh() {
    build();
    CGRect b = bounds();
    UINavigationItem* top = m_items.empty() ? nullptr : m_items.back().get();
    // With items A, B, C the top is C and the back item is B; a single item has no back item.
    UINavigationItem* back = m_items.size() > 1 ? m_items[m_items.size() - 2].get() : nullptr;

    // Background: from under the status bar to the bottom of the bar.
    CGFloat above = std::max(0.0, frame().origin.y);
    // A bar at y = 47 and 44 high gets a background at y = -47 that is 91 high. A bar at y = 0 or
    // above adds nothing.
    m_background->setFrame(CGRectMake(0, -above, b.size.width, b.size.height + above));
    // The top item's appearance comes first, then the bar's if one was set explicitly. The flag is
    // needed because merely reading standardAppearance creates an object, so a non-null pointer
    // does not prove that anyone chose it. With neither, the bar's older single properties decide
    // the look.
    UINavigationBarAppearance* appearance = top && top->standardAppearance() ? top->standardAppearance()
                                            : m_standardAppearanceSet                ? m_standardAppearance.get()
                                                                                     : nullptr;
    NSDictionary* titleAttributes = m_titleTextAttributes.get();
    NSDictionary* buttonAttributes = nullptr;
    if (appearance) {
        m_background->apply(appearance->backgroundColor(), appearance->backgroundEffect(), appearance->backgroundImage(),
                            appearance->backgroundImageContentMode(), appearance->shadowColor(), appearance->shadowImage(),
                            false);
        if (appearance->titleTextAttributes()) titleAttributes = appearance->titleTextAttributes();
        if (auto* ba = appearance->buttonAppearance()) buttonAttributes = ba->normal()->titleTextAttributes();
    } else {
        UIImage* image = backgroundImageForBarMetrics(UIBarMetricsDefault);
        Strong<UIColor> keep(m_barTintColor.get());
        NSObject* effect = nullptr;
        // A background image rules out both the blur and the default colour. Without an image, a
        // translucent bar gets the blur and its tint at 0.85 of its alpha, so an opaque tint
        // becomes 0.85; an opaque bar uses its tint unchanged, or the system background if it has
        // none.
        if (!image && m_translucent) {
            // A translucent tint lets the blur through, as UIKit's does.
            static Strong<NSObject> s_blur = LSDefaultBarBlurEffect();
            effect = s_blur.get();
            if (keep) keep = keep->colorWithAlphaComponent(keep->alphaComponent() * 0.85);
        } else if (!image && !keep) {
            keep = UIColor::systemBackgroundColor();
        }
        // Without a shadow image the line is black at 30 percent; an image without area passes
        // through and hides the line in apply.
        m_background->apply(keep, effect, image, UIViewContentModeScaleToFill,
                            m_shadowImage ? nullptr : UIColor::colorWithWhite(0, 0.3), m_shadowImage, false);
    }

    // Content: left stack (back button first), title, right stack.
    m_contentView->setFrame(b);
    UIColor* tint = tintColor();
    std::vector<Strong<UIView>> left, right;
    // Cleared first, so that a page without a back button does not keep the one of the page
    // before.
    m_backButton = nullptr;
    // Left items of the page's own take the place of the back button unless the page asks to have
    // both.
    bool showBack = back && top && !top->hidesBackButton() && (top->LSLeftItemList().empty() || top->leftItemsSupplementBackButton());
    Strong<UIImage> chevron;
    // Captures chevron by reference, so the image assigned further down is the one used; it has to
    // be set before the first call. The same closure serves again when the title is shortened.
    auto makeBackButton = [&](NSString* title) {
        Weak<UINavigationBar> weak(this);
        return makeButton(title, chevron, tint, buttonAttributes, false, [weak] {
            if (auto bar = weak.lock()) bar->LSTapBackButton();
        });
    };
    if (showBack) {
        // The first source that exists wins. A back item without a title yields null here and does
        // not fall through to the page's title, which leaves the chevron alone.
        NSString* backTitle = back->backBarButtonItem() ? back->backBarButtonItem()->title()
                              : back->backButtonTitle() ? back->backButtonTitle()
                                                        : back->title();
        chevron = m_backIndicatorImage ? m_backIndicatorImage : UIImage::systemImageNamed("chevron.left");
        m_backButton = makeBackButton(backTitle);
        // Has to be the first entry: the shortening loop below replaces left.front().
        left.push_back(m_backButton);
    }
    if (top) {
        for (auto& i : top->LSLeftItemList())
            if (!i->isHidden()) left.push_back(viewForItem(i, tint, buttonAttributes));
        for (auto& i : top->LSRightItemList())
            if (!i->isHidden()) right.push_back(viewForItem(i, tint, buttonAttributes));
    }
    CGFloat lw = fillStack(m_leftStack, left, false);
    CGFloat rw = fillStack(m_rightStack, right, true);
    m_leftStack->setFrame(CGRectMake(showBack ? 8 : kMargin, 0, lw, kLSBarContentHeight));
    m_rightStack->setFrame(CGRectMake(b.size.width - kMargin - rw, 0, rw, kLSBarContentHeight));

    // Both sides reserve the room of the wider one, which keeps the title centred in the bar. In a
    // bar 375 wide, a left stack from 8 to 68 and a right stack 30 wide (starting at 329, taking
    // 46) give side = 68 + 8 = 76 and a title width of 375 - 152 = 223.
    CGFloat side = std::max(CGRectGetMaxX(m_leftStack->frame()), b.size.width - m_rightStack->frame().origin.x) + kSpacing;
    CGFloat titleWidth = std::max(0.0, b.size.width - 2 * side);
    UIView* titleView = top ? top->titleView() : nullptr;
    UIFont* titleFont = attributeFont(titleAttributes);
    Strong<UIFont> font = titleFont ? Strong<UIFont>(titleFont) : UIFont::systemFontOfSize(17, UIFontWeightSemibold);
    // A back title taken from the page below gives way to the generic one,
    // then to the chevron alone, when it leaves the title too little room,
    // as UIKit's does; a back item of the page's own keeps its title.
    NSString* title = top ? top->title() : nullptr;
    if (showBack && !back->backBarButtonItem() && !titleView && title && title->length() > 0) {
        // The label is loaded with text and font before measuring, since sizeThatFits works from
        // the label's current state.
        m_titleLabel->setText(title);
        m_titleLabel->setFont(font);
        const CGFloat needed = m_titleLabel->sizeThatFits(CGSize{b.size.width, kLSBarContentHeight}).width;
        // Held in a strong reference for the whole loop, as the list below carries raw pointers.
        Strong<NSString> generic = NSStr(kLSGenericBackTitle);
        // Tries the generic title, then none, and stops as soon as the title fits. With 200
        // needed, no right items and a back button 90 wide in a 375 bar, side is 106 and 163
        // remain; a generic button 50 wide makes side 66 and leaves 243, so the second step is not
        // taken.
        for (NSString* shorter : {generic.get(), static_cast<NSString*>(nullptr)}) {
            if (titleWidth >= needed) break;
            m_backButton = makeBackButton(shorter);
            // The old button is no longer in the list, so fillStack takes it out of the stack; the
            // other left buttons are just moved.
            left.front() = m_backButton;
            lw = fillStack(m_leftStack, left, false);
            m_leftStack->setFrame(CGRectMake(8, 0, lw, kLSBarContentHeight));
            side = std::max(CGRectGetMaxX(m_leftStack->frame()), b.size.width - m_rightStack->frame().origin.x) + kSpacing;
            titleWidth = std::max(0.0, b.size.width - 2 * side);
        }
    }
    // Removes the previous title view only while it is still in this bar. If it has been moved to
    // another parent in the meantime, it is left there.
    if (m_shownTitleView && m_shownTitleView.get() != titleView && m_shownTitleView->superview() == m_contentView)
        m_shownTitleView->removeFromSuperview();
    m_shownTitleView = titleView;
    if (titleView) {
        if (titleView->superview() != m_contentView) m_contentView->addSubview(titleView);
        CGRect f = titleView->frame();
        // A title view keeps the size it came with; just its position is set, centred in the bar.
        f.origin = CGPoint{(b.size.width - f.size.width) / 2, (kLSBarContentHeight - f.size.height) / 2};
        titleView->setFrame(f);
        m_titleLabel->setHidden(true);
    } else {
        m_titleLabel->setHidden(false);
        m_titleLabel->setText(title);
        m_titleLabel->setFont(font);
        UIColor* color = attributeColor(titleAttributes);
        m_titleLabel->setTextColor(color ? color : UIColor::labelColor());
        m_titleLabel->setFrame(CGRectMake(side, 0, titleWidth, kLSBarContentHeight));
    }
}

// ---------------------------------------------------------------------------
// Runtime methods

using Bar = UINavigationBar;

// As static members, the functions can be named without a prefix in the registration block at the
// end, which is tied to this struct.
struct UINavigationBarImpl {
    static void UINavigationBar_setupClass(Class cls);

static Strong<UIView> Bar_initWithFrame(Bar* self, SEL cmd, CGRect frame) {
    // The superclass sets the frame first, because build takes its sizes from the bounds.
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, Bar::class_(), cmd, frame);
    self->build();
    return v;
}
// The setters below merely request layout, so several changes in a row are drawn by one refresh.
static void Bar_layoutSubviews(Bar* self, SEL cmd) {
    objc::sendSuper<void>(self, Bar::class_(), cmd);
    self->refresh();
}
// Builds a new array on each call; it is a snapshot that later pushes and pops do not alter.
static Strong<NSArray> Bar_items(Bar* self, SEL) {
    NSArray::Storage s(self->m_items.begin(), self->m_items.end());
    return NSArray::arrayWithVector(std::move(s));
}
static void Bar_setItems(Bar* self, SEL, NSArray* items, bool) { self->LSSetItems(items); }
static UINavigationItem* Bar_topItem(Bar* self, SEL) { return self->m_items.empty() ? nullptr : self->m_items.back().get(); }
static UINavigationItem* Bar_backItem(Bar* self, SEL) {
    return self->m_items.size() < 2 ? nullptr : self->m_items[self->m_items.size() - 2].get();
}
// Goes through LSSetItems with a longer array instead of appending to m_items, so the new item
// gets its change handler. Null is ignored.
static void Bar_pushItem(Bar* self, SEL, UINavigationItem* item, bool) {
    if (!item) return;
    auto items = self->items()->arrayByAddingObject(item);
    self->LSSetItems(items);
}
static Strong<UINavigationItem> Bar_popItem(Bar* self, SEL, bool) {
    if (self->m_items.empty()) return nullptr;
    // Takes its own reference before LSSetItems clears m_items, so the item survives to be
    // returned. An empty bar returns null; the last remaining item can be popped too.
    Strong<UINavigationItem> top = self->m_items.back();
    NSArray::Storage s(self->m_items.begin(), self->m_items.end() - 1);
    self->LSSetItems(NSArray::arrayWithVector(std::move(s)));
    return top;
}
static void Bar_setBarStyle(Bar* self, SEL, UIBarStyle s) {
    self->m_barStyle = s;
    self->setNeedsLayout();
}
static bool Bar_isTranslucent(Bar* self, SEL) { return self->m_translucent; }
static void Bar_setTranslucent(Bar* self, SEL, bool t) {
    const bool changed = self->m_translucent != t;
    self->m_translucent = t;
    self->setNeedsLayout();
    // Whether the page runs under the bar follows its translucency: the
    // navigation controller lays its page out again.
    if (UIView* container = changed ? self->superview() : nullptr) container->setNeedsLayout();
}
static UIColor* Bar_barTintColor(Bar* self, SEL) { return self->m_barTintColor.get(); }
static void Bar_setBarTintColor(Bar* self, SEL, UIColor* c) {
    self->m_barTintColor = c;
    self->setNeedsLayout();
}
static NSDictionary* Bar_titleTextAttributes(Bar* self, SEL) { return self->m_titleTextAttributes.get(); }
static void Bar_setTitleTextAttributes(Bar* self, SEL, NSDictionary* a) {
    self->m_titleTextAttributes = a;
    self->setNeedsLayout();
}
static void Bar_setBackgroundImage(Bar* self, SEL, UIImage* image, UIBarMetrics metrics) {
    // Null removes the entry, after which the getter returns null for these metrics.
    if (image) self->m_backgroundImages[metrics] = image;
    else self->m_backgroundImages.erase(metrics);
    self->setNeedsLayout();
}
static UIImage* Bar_backgroundImage(Bar* self, SEL, UIBarMetrics metrics) {
    auto it = self->m_backgroundImages.find(metrics);
    return it == self->m_backgroundImages.end() ? nullptr : it->second.get();
}
static UIImage* Bar_shadowImage(Bar* self, SEL) { return self->m_shadowImage.get(); }
static void Bar_setShadowImage(Bar* self, SEL, UIImage* i) {
    self->m_shadowImage = i;
    self->setNeedsLayout();
}

// The bar keeps a copy, so later changes to the caller's object do not reach it unnoticed. Null
// stays null.
static Strong<UINavigationBarAppearance> copyOf(UINavigationBarAppearance* a) {
    return a ? objc::as<UINavigationBarAppearance>(a->copy()) : nullptr;
}
// Created on first reading, so callers get an object even if none was set. The flag stays false,
// so reading does not alter how the bar looks.
static UINavigationBarAppearance* Bar_standard(Bar* self, SEL) {
    if (!self->m_standardAppearance) self->m_standardAppearance = objc::make<UINavigationBarAppearance>();
    return self->m_standardAppearance.get();
}
// Null goes back to a fresh object and clears the flag, after which refresh uses the bar's single
// properties again.
static void Bar_setStandard(Bar* self, SEL, UINavigationBarAppearance* a) {
    self->m_standardAppearance = a ? copyOf(a) : objc::make<UINavigationBarAppearance>();
    self->m_standardAppearanceSet = a != nullptr;
    self->setNeedsLayout();
}
static UINavigationBarAppearance* Bar_scrollEdge(Bar* self, SEL) { return self->m_scrollEdgeAppearance.get(); }
static void Bar_setScrollEdge(Bar* self, SEL, UINavigationBarAppearance* a) {
    self->m_scrollEdgeAppearance = copyOf(a);
    self->setNeedsLayout();
}
static UINavigationBarAppearance* Bar_compact(Bar* self, SEL) { return self->m_compactAppearance.get(); }
static void Bar_setCompact(Bar* self, SEL, UINavigationBarAppearance* a) {
    self->m_compactAppearance = copyOf(a);
    self->setNeedsLayout();
}
static UINavigationBarAppearance* Bar_compactScrollEdge(Bar* self, SEL) { return self->m_compactScrollEdgeAppearance.get(); }
static void Bar_setCompactScrollEdge(Bar* self, SEL, UINavigationBarAppearance* a) {
    self->m_compactScrollEdgeAppearance = copyOf(a);
    self->setNeedsLayout();
}
// Accepts the offered width and ignores the offered height: the bar's content height is fixed.
static CGSize Bar_sizeThatFits(Bar* self, SEL, CGSize size) {
    (void)self;
    return CGSize{size.width, kLSBarContentHeight};
}

};

// Entry by selector for a back tap; it ends in the same place as the closure of the visible
// button.
static void Bar_backButtonAction(UINavigationBar* self, SEL, NSObject*) { self->LSTapBackButton(); }

// Binds selectors to the functions above. The colons in a name must match the number of arguments
// after self and SEL, as setItems:animated: does with its two.
OBJC_CLASS_IMPL_WITH(UINavigationBar, UIView, UINavigationBarImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Bar_initWithFrame);
    objc::class_addMethod(cls, SEL_("_backButtonAction:"), &Bar_backButtonAction);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Bar_layoutSubviews);
    objc::class_addMethod(cls, SEL_("items"), &Bar_items);
    objc::class_addMethod(cls, SEL_("setItems:animated:"), &Bar_setItems);
    objc::class_addMethod(cls, SEL_("topItem"), &Bar_topItem);
    objc::class_addMethod(cls, SEL_("backItem"), &Bar_backItem);
    objc::class_addMethod(cls, SEL_("pushNavigationItem:animated:"), &Bar_pushItem);
    objc::class_addMethod(cls, SEL_("popNavigationItemAnimated:"), &Bar_popItem);
    objc::class_addMethod(cls, SEL_("setBarStyle:"), &Bar_setBarStyle);
    objc::class_addMethod(cls, SEL_("isTranslucent"), &Bar_isTranslucent);
    objc::class_addMethod(cls, SEL_("setTranslucent:"), &Bar_setTranslucent);
    objc::class_addMethod(cls, SEL_("barTintColor"), &Bar_barTintColor);
    objc::class_addMethod(cls, SEL_("setBarTintColor:"), &Bar_setBarTintColor);
    objc::class_addMethod(cls, SEL_("titleTextAttributes"), &Bar_titleTextAttributes);
    objc::class_addMethod(cls, SEL_("setTitleTextAttributes:"), &Bar_setTitleTextAttributes);
    objc::class_addMethod(cls, SEL_("setBackgroundImage:forBarMetrics:"), &Bar_setBackgroundImage);
    objc::class_addMethod(cls, SEL_("backgroundImageForBarMetrics:"), &Bar_backgroundImage);
    objc::class_addMethod(cls, SEL_("shadowImage"), &Bar_shadowImage);
    objc::class_addMethod(cls, SEL_("setShadowImage:"), &Bar_setShadowImage);
    objc::class_addMethod(cls, SEL_("standardAppearance"), &Bar_standard);
    objc::class_addMethod(cls, SEL_("setStandardAppearance:"), &Bar_setStandard);
    objc::class_addMethod(cls, SEL_("scrollEdgeAppearance"), &Bar_scrollEdge);
    objc::class_addMethod(cls, SEL_("setScrollEdgeAppearance:"), &Bar_setScrollEdge);
    objc::class_addMethod(cls, SEL_("compactAppearance"), &Bar_compact);
    objc::class_addMethod(cls, SEL_("setCompactAppearance:"), &Bar_setCompact);
    objc::class_addMethod(cls, SEL_("compactScrollEdgeAppearance"), &Bar_compactScrollEdge);
    objc::class_addMethod(cls, SEL_("setCompactScrollEdgeAppearance:"), &Bar_setCompactScrollEdge);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Bar_sizeThatFits);
    objc::class_addIvar(cls, "_backgroundView", &Bar::m_background);
    objc::class_addIvar(cls, "_barTintColor", &Bar::m_barTintColor);
}
