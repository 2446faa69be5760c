/*
 * Runs a button made of a title label, an image view and background views. Setters store per-state
 * content or a configuration, then reach updateSubviewContent(), which picks what the present
 * state shows, pushes it into the subviews and asks for layout. Layout and measuring then read the
 * label and image view, not the stored content, so their results are current only after that
 * update. While a configuration is set, it replaces the per-state content and the content edge
 * insets.
 */
#include "platform/uikit/UIButton.h"

#include <algorithm>
#include <limits>

struct UIButtonImpl {
    static void UIButton_setupClass(Class cls);

// Stands for no limit when a title is measured.
static constexpr CGFloat kInfinity = std::numeric_limits<CGFloat>::infinity();
static constexpr CGFloat kSystemVerticalPadding = 6;
static constexpr CGFloat kEmptyButtonSide = 30;
static constexpr CGFloat kHighlightDimming = 0.2;

// Every type but custom takes the tint colour for titles, dims when highlighted, draws plain
// images as templates and gets extra height.
static bool isSystemLike(UIButtonType t) { return t != UIButtonTypeCustom; }

static bool zeroInsets(const UIEdgeInsets& i) { return i.top == 0 && i.left == 0 && i.bottom == 0 && i.right == 0; }

// Null means that the type brings no image of its own.
static const char* symbolForType(UIButtonType t) {
    switch (t) {
    case UIButtonTypeDetailDisclosure:
    case UIButtonTypeInfoLight:
    case UIButtonTypeInfoDark: return "info.circle";
    case UIButtonTypeContactAdd: return "plus.circle";
    case UIButtonTypeClose: return "xmark.circle.fill";
    default: return nullptr;
    }
}

// The two frames are worked out together because each depends on the other's size; the title and
// image rect methods each take one half.
struct PairFrames {
    CGRect image{};
    CGRect title{};
};

// Gives the x of one part of the pair. total is the width of both parts and offsetInPair is where
// this part starts within them: 0 for the image, the image's width for the title. Centred in a
// rect from 0 to 100 with image 20 and title 40, the image lands at 50 - 30 = 20 and the title at
// 40.
static CGFloat alignedX(UIControlContentHorizontalAlignment a, const CGRect& r, CGFloat total, CGFloat offsetInPair) {
    switch (a) {
    case UIControlContentHorizontalAlignmentLeft:
    case UIControlContentHorizontalAlignmentFill: return r.origin.x + offsetInPair;
    case UIControlContentHorizontalAlignmentRight: return CGRectGetMaxX(r) - total + offsetInPair;
    default: return CGRectGetMidX(r) - total / 2 + offsetInPair;
    }
}

// Sets y, and for fill the height too; x and width stay as the caller computed them.
static void alignVertically(UIControlContentVerticalAlignment a, const CGRect& r, CGRect* f) {
    switch (a) {
    case UIControlContentVerticalAlignmentTop: f->origin.y = r.origin.y; break;
    case UIControlContentVerticalAlignmentBottom: f->origin.y = CGRectGetMaxY(r) - f->size.height; break;
    case UIControlContentVerticalAlignmentFill:
        f->origin.y = r.origin.y;
        f->size.height = r.size.height;
        break;
    default: f->origin.y = CGRectGetMidY(r) - f->size.height / 2; break;
    }
}

/// Image and title side by side in a content rect, as UIKit places them.
static PairFrames pairFrames(const UIButton* self, const CGRect& content) {
    PairFrames out;
    CGSize img = self->imageSize();
    // Image and title each get their own inset rect, so one can be shifted without the other. With
    // centred content, a left title inset of 8 moves the title by only 4, because the middle of
    // the narrower rect moves by half the inset.
    CGRect ri = UIEdgeInsetsInsetRect(content, self->m_imageEdgeInsets);
    CGRect rt = UIEdgeInsetsInsetRect(content, self->m_titleEdgeInsets);
    // An image larger than its room is shown in the room (the image view's
    // content mode then says how), never spilling past the button.
    img.width = std::min(img.width, std::max(0.0, ri.size.width));
    // The inner max keeps the size at 0 when the insets are larger than the content rect.
    img.height = std::min(img.height, std::max(0.0, ri.size.height));
    // The title gets what the image leaves of its own rect: 100 wide with a 20 wide image leaves
    // 80.
    CGFloat room = std::max(0.0, rt.size.width - img.width);
    CGSize title = self->hasTitle() ? self->titleSizeFor(room) : CGSizeZero;
    UIControlContentHorizontalAlignment h = self->effectiveContentHorizontalAlignment();
    // With fill, the label spans the whole remaining room rather than just its text.
    if (h == UIControlContentHorizontalAlignmentFill && self->hasTitle()) title.width = room;
    CGFloat total = img.width + title.width;
    out.image = CGRect{{alignedX(h, ri, total, 0), 0}, img};
    // Gives the same x as alignedX() would, since total less the image's width is the title's
    // width. With both rects ending at 100, a 40 wide title starts at 60 and a 20 wide image at
    // 40.
    if (h == UIControlContentHorizontalAlignmentRight) out.title = CGRect{{CGRectGetMaxX(rt) - title.width, 0}, title};
    else out.title = CGRect{{alignedX(h, rt, total, img.width), 0}, title};
    alignVertically(self->m_verticalAlignment, ri, &out.image);
    alignVertically(self->m_verticalAlignment, rt, &out.title);
    return out;
}

/// Image and title of a configuration in the content rect.
static PairFrames configurationFrames(const UIButton* self, const UIButtonConfiguration* c, const CGRect& content) {
    PairFrames out;
    CGSize img = self->imageSize();
    CGSize title = self->hasTitle() ? self->titleSizeFor(kInfinity) : CGSizeZero;
    // Padding counts only between two visible parts, so a lone image or title stays centred.
    CGFloat pad = img.width > 0 && title.width > 0 ? c->imagePadding() : 0;
    bool vertical = c->imagePlacement() == NSDirectionalRectEdgeTop || c->imagePlacement() == NSDirectionalRectEdgeBottom;
    if (vertical) {
        // Stacked parts are separated vertically, so here the heights decide whether there is
        // padding.
        pad = img.height > 0 && title.height > 0 ? c->imagePadding() : 0;
        title.width = std::min(title.width, content.size.width);
        CGFloat total = img.height + pad + title.height;
        // Centres the stack as a whole. In a height of 100, image 20, padding 8 and title 22 make
        // 50, so the top is 25; with the image first, the title starts at 25 + 20 + 8 = 53.
        CGFloat top = CGRectGetMidY(content) - total / 2;
        bool imageFirst = c->imagePlacement() == NSDirectionalRectEdgeTop;
        out.image = CGRect{{CGRectGetMidX(content) - img.width / 2, imageFirst ? top : top + title.height + pad}, img};
        out.title = CGRect{{CGRectGetMidX(content) - title.width / 2, imageFirst ? top + img.height + pad : top}, title};
        return out;
    }
    // The title was measured without a limit and gives way first; the image keeps its size. With
    // 100 of room, image 20 and padding 8, a 90 wide title is cut to 72.
    title.width = std::min(title.width, std::max(0.0, content.size.width - img.width - pad));
    CGFloat total = img.width + pad + title.width;
    CGFloat left = CGRectGetMidX(content) - total / 2;
    // Top and bottom have returned above, so anything but trailing puts the image on the left.
    bool imageFirst = c->imagePlacement() != NSDirectionalRectEdgeTrailing;
    out.image = CGRect{{imageFirst ? left : left + title.width + pad, CGRectGetMidY(content) - img.height / 2}, img};
    out.title = CGRect{{imageFirst ? left + img.width + pad : left, CGRectGetMidY(content) - title.height / 2}, title};
    return out;
}

// ---- class method and initialiser

static Strong<UIButton> Button_buttonWithType(Class cls, SEL, NSInteger type) {
    // Instantiates the class that received the message, so a subclass gets an instance of itself.
    Strong<NSObject> obj = objc::class_createInstance(cls);
    auto* button = objc::as<UIButton>(obj.get());
    if (!button) return nullptr;
    // Must be set before initWithFrame, which fills the subviews and reads the type to choose
    // colours.
    button->m_buttonType = static_cast<UIButtonType>(type);
    Strong<UIView> v = button->initWithFrame(CGRectZero);
    // An initialiser may answer a different object, so the rest works on the one returned; null or
    // something that is no button ends in null.
    auto* made = objc::as<UIButton>(v.get());
    if (!made) return nullptr;
    if (const char* symbol = symbolForType(made->m_buttonType)) {
        // If the symbol can't be found, the button is still returned, just without an image.
        if (Strong<UIImage> img = UIImage::systemImageNamed(symbol)) made->setImage(img.get(), UIControlStateNormal);
    }
    return Strong<UIButton>(made);
}

static Strong<UIView> Button_initWithFrame(UIButton* self, SEL, CGRect frame) {
    // Names UIButton's class explicitly instead of the object's own. For a subclass instance,
    // starting from the object's class would find this same method again and never end.
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UIButton::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    self->updateSubviewContent();
    return v;
}

// ---- per-state content

static void Button_setTitle(UIButton* self, SEL, NSString* title, UIControlState state) {
    // Stores a copy, so later edits of a mutable string don't reach the button; null clears this
    // state's title.
    self->contentSlot(state).title = title ? objc::as<NSString>(title->copy()) : nullptr;
    self->updateSubviewContent();
}
static NSString* Button_titleForState(UIButton* self, SEL, UIControlState state) {
    // The fallback to the normal state is made for each piece of content separately: a highlighted
    // state that has only a colour still shows the normal title.
    if (const auto* c = self->contentFor(state); c && c->title) return c->title.get();
    if (const auto* n = self->contentFor(UIControlStateNormal)) return n->title.get();
    return nullptr;
}
static void Button_setAttributedTitle(UIButton* self, SEL, NSAttributedString* title, UIControlState state) {
    self->contentSlot(state).attributedTitle = title;
    self->updateSubviewContent();
}
static NSAttributedString* Button_attributedTitleForState(UIButton* self, SEL, UIControlState state) {
    if (const auto* c = self->contentFor(state); c && c->attributedTitle) return c->attributedTitle.get();
    if (const auto* n = self->contentFor(UIControlStateNormal)) return n->attributedTitle.get();
    return nullptr;
}
static void Button_setTitleColor(UIButton* self, SEL, UIColor* color, UIControlState state) {
    self->contentSlot(state).titleColor = color;
    self->updateSubviewContent();
}
static UIColor* Button_titleColorForState(UIButton* self, SEL, UIControlState state) {
    // The order is the state's own colour, then the normal state's, then a default by type. A
    // colour set for the normal state therefore also hides the disabled default.
    if (const auto* c = self->contentFor(state); c && c->titleColor) return c->titleColor.get();
    if (const auto* n = self->contentFor(UIControlStateNormal); n && n->titleColor) return n->titleColor.get();
    if (!isSystemLike(self->m_buttonType)) return UIColor::whiteColor();
    // Tests the bit rather than equality, because a state can combine several flags.
    if (state & UIControlStateDisabled) return UIColor::tertiaryLabelColor();
    return self->tintColor();
}
static void Button_setTitleShadowColor(UIButton* self, SEL, UIColor* color, UIControlState state) {
    self->contentSlot(state).titleShadowColor = color;
    self->updateSubviewContent();
}
static void Button_setImage(UIButton* self, SEL, UIImage* image, UIControlState state) {
    self->contentSlot(state).image = image;
    self->updateSubviewContent();
}
static UIImage* Button_imageForState(UIButton* self, SEL, UIControlState state) {
    if (const auto* c = self->contentFor(state); c && c->image) return c->image.get();
    if (const auto* n = self->contentFor(UIControlStateNormal)) return n->image.get();
    return nullptr;
}
static void Button_setBackgroundImage(UIButton* self, SEL, UIImage* image, UIControlState state) {
    self->contentSlot(state).backgroundImage = image;
    self->updateSubviewContent();
}
static UIImage* Button_backgroundImageForState(UIButton* self, SEL, UIControlState state) {
    if (const auto* c = self->contentFor(state); c && c->backgroundImage) return c->backgroundImage.get();
    if (const auto* n = self->contentFor(UIControlStateNormal)) return n->backgroundImage.get();
    return nullptr;
}

static NSString* Button_currentTitle(UIButton* self, SEL) { return self->titleForState(self->state()); }
static UIColor* Button_currentTitleColor(UIButton* self, SEL) { return self->titleColorForState(self->state()); }
static UIImage* Button_currentImage(UIButton* self, SEL) { return self->imageForState(self->state()); }
static UIImage* Button_currentBackgroundImage(UIButton* self, SEL) { return self->backgroundImageForState(self->state()); }

static UILabel* Button_titleLabel(UIButton* self, SEL) {
    // Asking for the label creates it, so callers can style it before there is a title. It becomes
    // a subview only once updateSubviewContent() has a title to show.
    self->ensureTitleLabel();
    return self->m_titleLabel.get();
}
static UIImageView* Button_imageView(UIButton* self, SEL) {
    // Created on demand like the label, and likewise outside the view tree until there is an
    // image.
    self->ensureImageView();
    return self->m_imageView.get();
}

// ---- geometry

static CGRect Button_contentRectForBounds(UIButton* self, SEL, CGRect b) { return UIEdgeInsetsInsetRect(b, self->m_contentEdgeInsets); }
static CGRect Button_backgroundRectForBounds(UIButton*, SEL, CGRect b) { return b; }
static CGRect Button_titleRectForContentRect(UIButton* self, SEL, CGRect content) {
    // The rect passed in must already be inset, as layoutSubviews does; no content insets are
    // applied here.
    if (self->m_configuration) return configurationFrames(self, self->m_configuration.get(), content).title;
    return pairFrames(self, content).title;
}
static CGRect Button_imageRectForContentRect(UIButton* self, SEL, CGRect content) {
    if (self->m_configuration) return configurationFrames(self, self->m_configuration.get(), content).image;
    return pairFrames(self, content).image;
}

static void Button_layoutSubviews(UIButton* self, SEL) {
    objc::sendSuper<void>(self, UIButton::class_(), SEL_("layoutSubviews"));
    CGRect b = self->bounds();
    if (self->m_backgroundView) self->m_backgroundView->setFrame(self->backgroundRectForBounds(b));
    CGRect content;
    if (UIButtonConfiguration* c = self->m_configuration.get()) {
        // A configuration brings its own insets, so contentRectForBounds is not asked in this
        // case.
        content = UIEdgeInsetsInsetRect(b, c->contentInsets());
        if (self->m_configurationBackground) {
            self->m_configurationBackground->setFrame(b);
            // Set again on each layout because the radius is resolved from the size, which may
            // have changed since the last content update.
            self->m_configurationBackground->layer()->setCornerRadius(c->resolvedCornerRadius(b.size));
        }
    } else {
        content = self->contentRectForBounds(b);
    }
    // The views may exist without being shown, for example after a getter created them; only those
    // inside the button are placed.
    if (self->m_imageView && self->m_imageView->superview() == self)
        self->m_imageView->setFrame(self->imageRectForContentRect(content));
    if (self->m_titleLabel && self->m_titleLabel->superview() == self)
        self->m_titleLabel->setFrame(self->titleRectForContentRect(content));
}

static CGSize Button_sizeThatFits(UIButton* self, SEL, CGSize) {
    // The size passed in is ignored: the answer is the natural size of the content, with the title
    // on no width limit.
    CGSize img = self->imageSize();
    CGSize title = self->hasTitle() ? self->titleSizeFor(kInfinity) : CGSizeZero;
    if (UIButtonConfiguration* c = self->m_configuration.get()) {
        UIEdgeInsets in = c->contentInsets();
        bool vertical = c->imagePlacement() == NSDirectionalRectEdgeTop || c->imagePlacement() == NSDirectionalRectEdgeBottom;
        bool both = (img.width > 0 || img.height > 0) && (title.width > 0 || title.height > 0);
        CGFloat pad = both ? c->imagePadding() : 0;
        // Stacked parts add their heights and take the larger width; side by side it is the
        // reverse. Image 20 by 20, title 60 by 22 and padding 8 give 60 by 50 stacked or 88 by 22
        // in a row, before insets.
        CGSize inner = vertical ? CGSize{std::max(img.width, title.width), img.height + pad + title.height}
                                : CGSize{img.width + pad + title.width, std::max(img.height, title.height)};
        return {inner.width + in.left + in.right, inner.height + in.top + in.bottom};
    }
    UIImage* bg = self->currentBackgroundImage();
    CGSize bgSize = bg ? bg->size() : CGSizeZero;
    // With neither image nor title, the background image's size counts alone, or a fixed square
    // without one. Insets are not added in either case.
    if (img.width <= 0 && img.height <= 0 && title.width <= 0 && title.height <= 0) {
        if (bg) return bgSize;
        return {kEmptyButtonSide, kEmptyButtonSide};
    }
    UIEdgeInsets in = self->m_contentEdgeInsets;
    CGSize s{img.width + title.width + in.left + in.right, std::max(img.height, title.height) + in.top + in.bottom};
    // Adds the padding above and below, so a title 18 high gives 30. Any inset that isn't zero,
    // even a horizontal one, switches this off.
    if (isSystemLike(self->m_buttonType) && zeroInsets(in)) s.height += 2 * kSystemVerticalPadding;
    // The button is never smaller than its background image in either direction.
    return {std::max(s.width, bgSize.width), std::max(s.height, bgSize.height)};
}

static CGSize Button_intrinsicContentSize(UIButton* self, SEL) { return self->sizeThatFits(CGSizeZero); }

static void Button_tintColorDidChange(UIButton* self, SEL) {
    objc::sendSuper<void>(self, UIButton::class_(), SEL_("tintColorDidChange"));
    // Colours of both kinds of content can come from the tint, so they are resolved again; with a
    // configuration the update handler runs too.
    if (self->m_configuration) self->setNeedsUpdateConfiguration();
    else self->updateSubviewContent();
}

// ---- configuration

static UIButtonConfiguration* Button_configuration(UIButton* self, SEL) { return self->m_configuration.get(); }
static void Button_setConfiguration(UIButton* self, SEL, UIButtonConfiguration* c) {
    // Keeps a clone rather than the caller's own object; null returns the button to its per-state
    // content.
    self->m_configuration = c ? c->clone() : nullptr;
    // updateSubviewContent() only creates and fills this view, so it has to be taken away here.
    if (!c && self->m_configurationBackground) {
        self->m_configurationBackground->removeFromSuperview();
        self->m_configurationBackground = nullptr;
    }
    // The same sizes as in ensureTitleLabel(), applied to a label that already exists. This
    // replaces the label's font, so a custom one has to be set after the configuration.
    if (self->m_titleLabel) self->m_titleLabel->setFont(UIFont::systemFontOfSize(c ? 17 : 15));
    self->setNeedsUpdateConfiguration();
}
// Updates at once instead of waiting for a later pass, so the subviews are current when the call
// returns.
static void Button_setNeedsUpdateConfiguration(UIButton* self, SEL) { self->updateConfiguration(); }
static void Button_updateConfiguration(UIButton* self, SEL) {
    if (NSObject* handler = self->m_configurationUpdateHandler.get()) {
        // Keeps the handler alive while it runs, even if it replaces itself on the button.
        Strong<NSObject> keep(handler);
        // A handler may be declared with either parameter type; the second form is tried when the
        // first call answers false.
        if (!objc::callBlock<void(UIButton*)>(handler, self)) objc::callBlock<void(NSObject*)>(handler, self);
    }
    // Comes after the handler, so that what it changed is what gets shown.
    self->updateSubviewContent();
}

};


OBJC_CLASS_IMPL_WITH(UIButton, UIControl, UIButtonImpl) {
    // A class method has to be added to the metaclass, which is what object_getClass answers for a
    // class.
    objc::class_addMethod(objc::object_getClass(cls), SEL_("buttonWithType:"), &Button_buttonWithType);
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Button_initWithFrame);
    objc::class_addMethod(cls, SEL_("setTitle:forState:"), &Button_setTitle);
    objc::class_addMethod(cls, SEL_("titleForState:"), &Button_titleForState);
    objc::class_addMethod(cls, SEL_("setAttributedTitle:forState:"), &Button_setAttributedTitle);
    objc::class_addMethod(cls, SEL_("attributedTitleForState:"), &Button_attributedTitleForState);
    objc::class_addMethod(cls, SEL_("setTitleColor:forState:"), &Button_setTitleColor);
    objc::class_addMethod(cls, SEL_("titleColorForState:"), &Button_titleColorForState);
    objc::class_addMethod(cls, SEL_("setTitleShadowColor:forState:"), &Button_setTitleShadowColor);
    objc::class_addMethod(cls, SEL_("setImage:forState:"), &Button_setImage);
    objc::class_addMethod(cls, SEL_("imageForState:"), &Button_imageForState);
    objc::class_addMethod(cls, SEL_("setBackgroundImage:forState:"), &Button_setBackgroundImage);
    objc::class_addMethod(cls, SEL_("backgroundImageForState:"), &Button_backgroundImageForState);
    objc::class_addMethod(cls, SEL_("currentTitle"), &Button_currentTitle);
    objc::class_addMethod(cls, SEL_("currentTitleColor"), &Button_currentTitleColor);
    objc::class_addMethod(cls, SEL_("currentImage"), &Button_currentImage);
    objc::class_addMethod(cls, SEL_("currentBackgroundImage"), &Button_currentBackgroundImage);
    objc::class_addMethod(cls, SEL_("titleLabel"), &Button_titleLabel);
    objc::class_addMethod(cls, SEL_("imageView"), &Button_imageView);
    objc::class_addMethod(cls, SEL_("contentRectForBounds:"), &Button_contentRectForBounds);
    objc::class_addMethod(cls, SEL_("backgroundRectForBounds:"), &Button_backgroundRectForBounds);
    objc::class_addMethod(cls, SEL_("titleRectForContentRect:"), &Button_titleRectForContentRect);
    objc::class_addMethod(cls, SEL_("imageRectForContentRect:"), &Button_imageRectForContentRect);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Button_layoutSubviews);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Button_sizeThatFits);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), &Button_intrinsicContentSize);
    objc::class_addMethod(cls, SEL_("tintColorDidChange"), &Button_tintColorDidChange);
    objc::class_addMethod(cls, SEL_("configuration"), &Button_configuration);
    objc::class_addMethod(cls, SEL_("setConfiguration:"), &Button_setConfiguration);
    objc::class_addMethod(cls, SEL_("setNeedsUpdateConfiguration"), &Button_setNeedsUpdateConfiguration);
    objc::class_addMethod(cls, SEL_("updateConfiguration"), &Button_updateConfiguration);
    // The runtime name differs from the field's: lookups by name must ask for _titleView.
    objc::class_addIvar(cls, "_titleView", &UIButton::m_titleLabel);
    objc::class_addIvar(cls, "_imageView", &UIButton::m_imageView);
    objc::class_addIvar(cls, "_backgroundView", &UIButton::m_backgroundView);
}

Strong<UIButton> UIButton::buttonWithType(Class cls, UIButtonType type) {
    // Goes through the runtime with the given class, so a subclass that overrides buttonWithType:
    // is respected.
    return objc::send<Strong<UIButton>>(cls, SEL_("buttonWithType:"), static_cast<NSInteger>(type));
}

Strong<UIButton> UIButton::buttonWithConfiguration(UIButtonConfiguration* configuration) {
    Strong<UIButton> b = buttonWithType(UIButtonTypePlain);
    if (b) b->setConfiguration(configuration);
    return b;
}

const UIButton::StateContent* UIButton::contentFor(UIControlState state) const {
    // Matches the exact combination of flags: content set for highlighted is not found for
    // highlighted plus selected. Callers then fall back to the normal state, not to a part of the
    // combination.
    auto it = m_content.find(state);
    return it == m_content.end() ? nullptr : &it->second;
}

UIColor* UIButton::titleShadowColorForState(UIControlState state) const {
    // Null in both places means no shadow; there is no default by type as there is for the title
    // colour.
    if (const auto* c = contentFor(state); c && c->titleShadowColor) return c->titleShadowColor.get();
    if (const auto* n = contentFor(UIControlStateNormal)) return n->titleShadowColor.get();
    return nullptr;
}

void UIButton::ensureTitleLabel() const {
    // An existing label is left alone, so the font and line breaking below are only starting
    // values.
    if (m_titleLabel) return;
    m_titleLabel = UIView::make<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(m_configuration ? 17 : 15));
    m_titleLabel->setLineBreakMode(NSLineBreakByTruncatingMiddle);
}

void UIButton::ensureImageView() const {
    if (m_imageView) return;
    m_imageView = UIView::make<UIImageView>();
    // Draws the image at its own size in the middle of the view rather than stretching it.
    m_imageView->setContentMode(UIViewContentModeCenter);
}

// Looks at the label's text, not at the stored titles, so it reflects the last content update. An
// empty string counts as no title.
bool UIButton::hasTitle() const {
    if (!m_titleLabel) return false;
    NSString* t = m_titleLabel->text();
    return t && t->length() > 0;
}

CGSize UIButton::titleSizeFor(CGFloat width) const {
    if (!m_titleLabel) return CGSizeZero;
    // Height is left open and width is the limit; the result is cut to that limit in case the
    // label answers wider.
    CGSize s = m_titleLabel->sizeThatFits({width, UIButtonImpl::kInfinity});
    return {std::min(s.width, width), s.height};
}

CGSize UIButton::imageSize() const {
    // A view that is not in the button takes no room, even if it still holds an image.
    if (!m_imageView || m_imageView->superview() != this) return CGSizeZero;
    UIImage* img = m_imageView->image();
    return img ? img->size() : CGSizeZero;
}

void UIButton::updateSubviewContent() {
    // Holds the button until the end, in case a call made below drops the last other reference to
    // it.
    Strong<UIButton> keep(this);
    NSString* title = nullptr;
    NSAttributedString* attributed = nullptr;
    UIColor* color = nullptr;
    UIColor* shadow = nullptr;
    UIImage* image = nullptr;
    UIImage* background = nullptr;
    Strong<UIColor> configForeground;
    bool dim = false;
    // In this branch the per-state content is not read at all; shadow and background image stay
    // null and nothing is dimmed.
    if (UIButtonConfiguration* c = m_configuration.get()) {
        title = c->title();
        attributed = c->attributedTitle();
        image = c->image();
        // configForeground owns the resolved colour, because color is a bare pointer that is still
        // used further down.
        configForeground = c->resolvedForegroundColor(tintColor());
        color = configForeground.get();
        if (!m_configurationBackground) {
            m_configurationBackground = UIView::make<LSButtonBackgroundView>();
            // Touches must reach the button itself, and index 0 keeps this view behind the image
            // and title.
            m_configurationBackground->setUserInteractionEnabled(false);
            insertSubview(m_configurationBackground, 0);
        }
        Strong<UIColor> bg = c->resolvedBackgroundColor(tintColor());
        m_configurationBackground->setBackgroundColor(bg.get());
        m_configurationBackground->layer()->setCornerRadius(c->resolvedCornerRadius(bounds().size));
    } else {
        UIControlState st = state();
        title = titleForState(st);
        attributed = attributedTitleForState(st);
        color = titleColorForState(st);
        shadow = titleShadowColorForState(st);
        image = imageForState(st);
        background = backgroundImageForState(st);
        const StateContent* own = contentFor(st);
        // Dims only when the highlighted state has no look of its own: a title colour or image set
        // for exactly this state turns it off. A title alone does not.
        dim = UIButtonImpl::isSystemLike(m_buttonType) && (st & UIControlStateHighlighted) &&
              !(own && (own->titleColor || own->image));
    }

    if (title || attributed) {
        ensureTitleLabel();
        // An attributed title wins over a plain one when both are set.
        if (attributed) m_titleLabel->setAttributedText(attributed);
        else m_titleLabel->setText(title);
        Strong<UIColor> shown(color);
        // Scales the colour's own alpha, so a colour at 0.5 is shown at 0.1.
        if (dim && color) shown = color->colorWithAlphaComponent(color->alphaComponent() * UIButtonImpl::kHighlightDimming);
        m_titleLabel->setTextColor(shown.get());
        m_titleLabel->setShadowColor(shadow);
        if (m_titleLabel->superview() != this) addSubview(m_titleLabel);
    } else if (m_titleLabel) {
        // Only the text goes; the label stays a subview and hasTitle() turns false. The cast says
        // which setText overload the null is for.
        m_titleLabel->setText(static_cast<NSString*>(nullptr));
    }

    if (image) {
        ensureImageView();
        Strong<UIImage> shown(image);
        bool templated = m_configuration || UIButtonImpl::isSystemLike(m_buttonType);
        // Only images that leave the choice open become templates; an explicit rendering mode is
        // kept and symbols are left as they are. The stored image isn't replaced, just the one
        // shown.
        if (templated && image->renderingMode() == UIImageRenderingModeAutomatic && !image->isSymbolImage())
            shown = image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
        // Without a configuration this is null, which clears a tint left by an earlier one.
        m_imageView->setTintColor(configForeground.get());
        m_imageView->setImage(shown.get());
        // Sets full alpha when not dimmed, or the view would stay faint after the highlight ends.
        m_imageView->setAlpha(dim ? UIButtonImpl::kHighlightDimming : 1);
        if (m_imageView->superview() != this) {
            // Below the title, above the backgrounds.
            if (m_titleLabel && m_titleLabel->superview() == this) insertSubviewBelow(m_imageView, m_titleLabel);
            else addSubview(m_imageView);
        }
    } else if (m_imageView) {
        m_imageView->setImage(nullptr);
        // Once out of the button, the view counts as size zero in imageSize().
        if (m_imageView->superview() == this) m_imageView->removeFromSuperview();
    }

    if (background) {
        if (!m_backgroundView) {
            m_backgroundView = UIView::make<UIImageView>();
            m_backgroundView->setUserInteractionEnabled(false);
        }
        m_backgroundView->setImage(background);
        // Index 0 puts the background behind everything already in the button.
        if (m_backgroundView->superview() != this) insertSubview(m_backgroundView, 0);
    } else if (m_backgroundView) {
        m_backgroundView->setImage(nullptr);
    }
    // No frames are set here; layoutSubviews computes them from the new content.
    setNeedsLayout();
}

void UIButton::controlStateDidChange() {
    // With automatic updates off, the handler is not run on a state change, but the subviews are
    // still refreshed.
    if (m_configuration && m_automaticallyUpdatesConfiguration) setNeedsUpdateConfiguration();
    else updateSubviewContent();
}

void UIButton::touchUpInside(NSObject* event) {
    // Both events go out in one call, so a target registered for either of them is reached.
    sendActionsForEvents(UIControlEventTouchUpInside | UIControlEventPrimaryActionTriggered, event);
}
