/*
 * Implements a control that shows a row of segments, measures and draws them, and turns a tap into
 * a selection. Calls made through the header's wrappers arrive by selector at the static functions
 * below, which change the shared segment list and selected index and then ask for a redraw.
 * Layout, hit testing and drawing take their rectangles from segmentFrames, so a segment is hit
 * where it is painted. A touch runs in two steps: beginTrackingAt records the segment under the
 * finger, and touchUpInside selects that recorded segment and reports the change.
 */
#include "platform/uikit/UISegmentedControl.h"

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIText.h"

#include <algorithm>

// Holds the method bodies as static functions that take the receiver and selector first, the shape
// class_addMethod registers. The header makes this struct a friend, which is what lets plain
// functions touch the private fields.
struct UISegmentedControlImpl {
    static void UISegmentedControl_setupClass(Class cls);

static constexpr CGFloat kHeight = 32;
static constexpr CGFloat kPadding = 12;
static constexpr CGFloat kOuterRadius = 9;
static constexpr CGFloat kPlateInset = 2;

// The colour is built once and its reference leaked on purpose: the static is a raw pointer, so
// something has to keep the object alive between calls.
static UIColor* defaultSelectedTint() {
    static UIColor* s_color =
        UIColor::colorWithLightDark(UIColor::whiteColor(), UIColor::colorWithWhite(0.39, 1)).leak();
    return s_color;
}

static bool validIndex(const UISegmentedControl* self, NSInteger i) { return i >= 0 && i < self->numberOfSegments(); }

// Insertion clamps its index where the other index-taking methods ignore a bad one: with 3
// segments, -1 inserts at the front and 99 at the end.
static void insertSegment(UISegmentedControl* self, UISegmentedControl::Segment seg, NSInteger index) {
    NSInteger n = self->numberOfSegments();
    index = std::clamp<NSInteger>(index, 0, n);
    self->m_segments.insert(self->m_segments.begin() + index, std::move(seg));
    // Keeps the same segment selected after the shift. With segment 1 selected, inserting at 1
    // moves the selection to 2, while inserting at 2 leaves it at 1.
    if (self->m_selected >= index && self->m_selected != UISegmentedControlNoSegment) ++self->m_selected;
    self->setNeedsDisplay();
    self->invalidateIntrinsicContentSize();
}

static Strong<UIView> Seg_initWithFrame(UISegmentedControl* self, SEL, CGRect frame) {
    // The class passed is fixed rather than taken from self, so for a subclass instance the search
    // still starts above UISegmentedControl and does not come back to this function.
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UISegmentedControl::class_(), SEL_("initWithFrame:"), frame);
    if (v) LSPrepareDrawingView(self);
    return v;
}

static Strong<UISegmentedControl> Seg_initWithItems(UISegmentedControl* self, SEL, NSArray* items) {
    Strong<UIView> v = objc::send<Strong<UIView>>(self, SEL_("initWithFrame:"), CGRectZero);
    // Work continues on the object that initWithFrame: returned, not on self, since an initializer
    // may hand back a different object or null.
    auto* seg = objc::as<UISegmentedControl>(v.get());
    if (!seg) return nullptr;
    if (items) {
        for (const Strong<NSObject>& item : *items) {
            UISegmentedControl::Segment s;
            if (auto* t = dynamic_cast<NSString*>(item.get())) s.title = t;
            else if (auto* img = dynamic_cast<UIImage*>(item.get())) s.image = img;
            else continue;
            seg->m_segments.push_back(std::move(s));
        }
    }
    // Sizing must follow the loop, because the fitted width is computed from the segments just
    // added.
    CGSize size = seg->sizeThatFits(CGSizeZero);
    seg->setFrame(CGRect{CGPointZero, size});
    return Strong<UISegmentedControl>(seg);
}

static NSInteger Seg_selected(UISegmentedControl* self, SEL) { return self->m_selected; }
static void Seg_setSelected(UISegmentedControl* self, SEL, NSInteger i) {
    // An index outside the list clears the selection instead of being clamped. No action is sent
    // here; touchUpInside does that itself after calling this setter.
    self->m_selected = validIndex(self, i) ? i : UISegmentedControlNoSegment;
    self->setNeedsDisplay();
}
static void Seg_insertTitle(UISegmentedControl* self, SEL, NSString* title, NSInteger index, bool) {
    UISegmentedControl::Segment s;
    s.title = title;
    insertSegment(self, std::move(s), index);
}
static void Seg_insertImage(UISegmentedControl* self, SEL, UIImage* image, NSInteger index, bool) {
    UISegmentedControl::Segment s;
    s.image = image;
    insertSegment(self, std::move(s), index);
}
static void Seg_remove(UISegmentedControl* self, SEL, NSInteger index, bool) {
    if (!validIndex(self, index)) return;
    self->m_segments.erase(self->m_segments.begin() + index);
    // Removing the selected segment leaves nothing selected, and removing an earlier one shifts
    // the index: with 2 selected, removing 0 gives 1.
    if (self->m_selected == index) self->m_selected = UISegmentedControlNoSegment;
    else if (self->m_selected > index) --self->m_selected;
    self->setNeedsDisplay();
    self->invalidateIntrinsicContentSize();
}
static void Seg_removeAll(UISegmentedControl* self, SEL) {
    self->m_segments.clear();
    self->m_selected = UISegmentedControlNoSegment;
    self->setNeedsDisplay();
}
static void Seg_setTitle(UISegmentedControl* self, SEL, NSString* title, NSInteger index) {
    if (!validIndex(self, index)) return;
    self->m_segments[index].title = title;
    // A segment shows either a title or an image. The image has to be cleared because measuring
    // and drawing both look at it first, so a leftover image would hide the new title.
    self->m_segments[index].image = nullptr;
    self->setNeedsDisplay();
}
static NSString* Seg_title(UISegmentedControl* self, SEL, NSInteger index) {
    return validIndex(self, index) ? self->m_segments[index].title.get() : nullptr;
}
static void Seg_setImage(UISegmentedControl* self, SEL, UIImage* image, NSInteger index) {
    if (!validIndex(self, index)) return;
    self->m_segments[index].image = image;
    self->m_segments[index].title = nullptr;
    self->setNeedsDisplay();
}
static UIImage* Seg_image(UISegmentedControl* self, SEL, NSInteger index) {
    return validIndex(self, index) ? self->m_segments[index].image.get() : nullptr;
}
static void Seg_setAttributes(UISegmentedControl* self, SEL, NSDictionary* attrs, UIControlState state) {
    // A null dictionary is stored as an entry rather than erased, so readers must check the value
    // as well as the key. The intrinsic size is invalidated because a new font can change the
    // title widths.
    self->m_titleAttributes[state] = attrs;
    self->setNeedsDisplay();
    self->invalidateIntrinsicContentSize();
}
static NSDictionary* Seg_attributes(UISegmentedControl* self, SEL, UIControlState state) {
    // Looks up the exact state with no fallback to normal; drawTitle and titleFontForState do
    // their own falling back.
    auto it = self->m_titleAttributes.find(state);
    return it == self->m_titleAttributes.end() ? nullptr : it->second.get();
}
static void Seg_setEnabledFor(UISegmentedControl* self, SEL, bool enabled, NSInteger index) {
    if (!validIndex(self, index)) return;
    self->m_segments[index].enabled = enabled;
    self->setNeedsDisplay();
}
static bool Seg_isEnabledFor(UISegmentedControl* self, SEL, NSInteger index) {
    return validIndex(self, index) && self->m_segments[index].enabled;
}

// Each automatic segment is given the widest natural width, so equal shares fit every title. A
// fixed segment of 50 and automatic ones of 60 and 40 give 50 + 60 * 2 = 170. The proposed size is
// ignored.
static CGSize Seg_sizeThatFits(UISegmentedControl* self, SEL, CGSize) {
    CGFloat widest = 0;
    CGFloat fixed = 0;
    NSInteger automatic = 0;
    for (const auto& s : self->m_segments) {
        if (s.width > 0) fixed += s.width;
        else {
            widest = std::max(widest, self->naturalWidth(s));
            ++automatic;
        }
    }
    return {LSCeilToScreenPixel(fixed + widest * automatic), kHeight};
}
static CGSize Seg_intrinsicContentSize(UISegmentedControl* self, SEL) { return self->sizeThatFits(CGSizeZero); }

static bool Seg_beginTracking(UISegmentedControl* self, SEL, NSObject* touch, NSObject*) {
    return self->beginTrackingAt(LSTouchLocation(touch, self));
}

static void drawTitle(UISegmentedControl* self, const CGContextRef& ctx, NSString* title, const CGRect& frame, bool selected) {
    // Attributes are merged into a fresh dictionary so that the stored ones stay unchanged. Normal
    // ones go in first and selected ones overwrite the same keys, so a selected title keeps a
    // normal colour unless the selected set has its own.
    auto attrs = NSMutableDictionary::dictionary();
    if (NSDictionary* normal = self->titleTextAttributesForState(UIControlStateNormal)) {
        Strong<NSArray> keys = normal->allKeys();
        for (const Strong<NSObject>& k : *keys) attrs->setObject(normal->objectForKey(k.get()), k.get());
    }
    if (selected) {
        if (NSDictionary* sel = self->titleTextAttributesForState(UIControlStateSelected)) {
            Strong<NSArray> keys = sel->allKeys();
            for (const Strong<NSObject>& k : *keys) attrs->setObject(sel->objectForKey(k.get()), k.get());
        }
    }
    // Defaults are filled in only after the merge; filling them earlier would make it impossible
    // to tell a default from a value the caller supplied.
    if (!attrs->objectForKey(NSFontAttributeName)) attrs->setObject(self->titleFontForState(selected ? UIControlStateSelected : UIControlStateNormal), NSFontAttributeName);
    if (!attrs->objectForKey(NSForegroundColorAttributeName)) attrs->setObject(UIColor::labelColor(), NSForegroundColorAttributeName);
    Strong<NSAttributedString> text = NSAttributedString::make(title, attrs.get());
    LSTextLayoutOptions o;
    // Text is centred, so the 8 points leave at least 4 on each side: a 60-point segment lays out
    // within 52. The maximum keeps very narrow segments from asking for a negative width.
    o.maxWidth = std::max(0.0, frame.size.width - 8);
    o.wrap = false;
    o.maxLines = 1;
    o.lineBreakMode = NSLineBreakByTruncatingTail;
    o.truncateLastLine = true;
    LSTextLayout layout = LSLayoutText(text.get(), o);
    // The laid-out size is centred on the segment in both directions, so a truncated title is
    // centred by its shortened width.
    CGPoint origin{CGRectGetMidX(frame) - layout.size.width / 2, CGRectGetMidY(frame) - layout.size.height / 2};
    LSDrawTextLayout(ctx, layout, origin, layout.size.width);
}

static void Seg_drawRect(UISegmentedControl* self, SEL, CGRect) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    // There is no current context outside a drawing pass, so a direct call then draws nothing.
    if (!ctx) return;
    CGRect b = self->bounds();
    if (!self->backgroundColor()) LSFillRoundedRect(ctx, b, kOuterRadius, UIColor::tertiarySystemFillColor());
    std::vector<CGRect> frames = self->segmentFrames();
    // The plate is painted before the titles so that it lies beneath them. The lower bound also
    // covers UISegmentedControlNoSegment, which is -1 and must not be used as an index.
    if (self->m_selected >= 0 && self->m_selected < static_cast<NSInteger>(frames.size())) {
        UIColor* tint = self->m_selectedTint ? self->m_selectedTint.get() : defaultSelectedTint();
        // Reducing the radius by the inset, 9 - 2 = 7, keeps the plate's corners concentric with
        // the outer ones.
        LSFillRoundedRect(ctx, CGRectInset(frames[self->m_selected], kPlateInset, kPlateInset), kOuterRadius - kPlateInset, tint);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& s = self->m_segments[i];
        bool selected = static_cast<NSInteger>(i) == self->m_selected;
        // Separators between two unselected neighbours.
        if (i > 0 && !selected && static_cast<NSInteger>(i - 1) != self->m_selected) {
            CGContextSetFillColorWithColor(ctx, UIColor::separatorColor()->CGColor());
            CGContextFillRect(ctx, CGRectMake(frames[i].origin.x - 0.5, b.origin.y + 8, 1.0 / 3, b.size.height - 16));
        }
        // The saved state confines the reduced alpha to this segment; without the restore, one
        // disabled segment would dim those drawn after it. The separator above is already painted
        // and keeps its full strength.
        CGContextSaveGState(ctx);
        if (!s.enabled || !self->isEnabled()) CGContextSetAlpha(ctx, 0.35);
        if (s.image) {
            CGSize is = s.image->size();
            // Images keep their own size and are only centred, so one larger than its segment is
            // not scaled down.
            CGRect r{{CGRectGetMidX(frames[i]) - is.width / 2, CGRectGetMidY(frames[i]) - is.height / 2}, is};
            // Only template images get a tint; others are passed null and so keep their own
            // colours.
            s.image->drawInContext(ctx, r, kCGBlendModeNormal, 1, s.image->drawsAsTemplate() ? UIColor::labelColor() : nullptr);
        } else if (s.title) {
            drawTitle(self, ctx, s.title.get(), frames[i], selected);
        }
        CGContextRestoreGState(ctx);
    }
}

};

// These selectors must match the strings the header's wrappers send, since a call through a
// wrapper finds its function by that name.
OBJC_CLASS_IMPL_WITH(UISegmentedControl, UIControl, UISegmentedControlImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Seg_initWithFrame);
    objc::class_addMethod(cls, SEL_("initWithItems:"), &Seg_initWithItems);
    objc::class_addMethod(cls, SEL_("selectedSegmentIndex"), &Seg_selected);
    objc::class_addMethod(cls, SEL_("setSelectedSegmentIndex:"), &Seg_setSelected);
    objc::class_addMethod(cls, SEL_("insertSegmentWithTitle:atIndex:animated:"), &Seg_insertTitle);
    objc::class_addMethod(cls, SEL_("insertSegmentWithImage:atIndex:animated:"), &Seg_insertImage);
    objc::class_addMethod(cls, SEL_("removeSegmentAtIndex:animated:"), &Seg_remove);
    objc::class_addMethod(cls, SEL_("removeAllSegments"), &Seg_removeAll);
    objc::class_addMethod(cls, SEL_("setTitle:forSegmentAtIndex:"), &Seg_setTitle);
    objc::class_addMethod(cls, SEL_("titleForSegmentAtIndex:"), &Seg_title);
    objc::class_addMethod(cls, SEL_("setImage:forSegmentAtIndex:"), &Seg_setImage);
    objc::class_addMethod(cls, SEL_("imageForSegmentAtIndex:"), &Seg_image);
    objc::class_addMethod(cls, SEL_("setTitleTextAttributes:forState:"), &Seg_setAttributes);
    objc::class_addMethod(cls, SEL_("titleTextAttributesForState:"), &Seg_attributes);
    objc::class_addMethod(cls, SEL_("setEnabled:forSegmentAtIndex:"), &Seg_setEnabledFor);
    objc::class_addMethod(cls, SEL_("isEnabledForSegmentAtIndex:"), &Seg_isEnabledFor);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Seg_sizeThatFits);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), &Seg_intrinsicContentSize);
    objc::class_addMethod(cls, SEL_("beginTrackingWithTouch:withEvent:"), &Seg_beginTracking);
    objc::class_addMethod(cls, SEL_("drawRect:"), &Seg_drawRect);
    objc::class_addIvar(cls, "_selectedSegment", &UISegmentedControl::m_selected);
}

// The instance is created and initialized in separate steps. The const_cast is needed because the
// initializer takes a mutable array, though Seg_initWithItems only reads it.
Strong<UISegmentedControl> UISegmentedControl::makeWithItems(Arg<const NSArray> items) {
    Strong<NSObject> obj = objc::class_createInstance(UISegmentedControl::class_());
    auto* seg = objc::as<UISegmentedControl>(obj.get());
    return seg ? seg->initWithItems(const_cast<NSArray*>(items.get())) : nullptr;
}

Strong<UISegmentedControl> UISegmentedControl::makeWithTitles(const std::vector<std::string>& titles) {
    return makeWithItems(NSArray::arrayWithStrings(titles));
}

void UISegmentedControl::setWidth(CGFloat width, NSInteger index) {
    if (!UISegmentedControlImpl::validIndex(this, index)) return;
    // Negative widths become 0, which the layout code treats as automatic, so a stored width is
    // either positive or automatic.
    m_segments[index].width = std::max(0.0, width);
    setNeedsDisplay();
}

CGFloat UISegmentedControl::widthForSegmentAtIndex(NSInteger index) const {
    return UISegmentedControlImpl::validIndex(this, index) ? m_segments[index].width : 0;
}

// Font choice for a state: the selected attributes, then the normal ones, then a system font. A
// font set only for normal therefore also applies to the selected segment, in place of the
// semibold default.
UIFont* UISegmentedControl::titleFontForState(UIControlState state) const {
    static UIFont* s_normal = UIFont::systemFontOfSize(13).leak();
    static UIFont* s_selected = UIFont::systemFontOfSize(13, UIFontWeightSemibold).leak();
    auto fontIn = [&](UIControlState st) -> UIFont* {
        auto it = m_titleAttributes.find(st);
        if (it == m_titleAttributes.end() || !it->second) return nullptr;
        // A value under the font key that is not a UIFont casts to null and counts as no font, so
        // the search moves on.
        return dynamic_cast<UIFont*>(it->second->objectForKey(NSFontAttributeName));
    };
    // Tests the bit rather than equality, so a state that combines selected with other flags still
    // takes this branch.
    if (state & UIControlStateSelected) {
        if (UIFont* f = fontIn(UIControlStateSelected)) return f;
        if (UIFont* f = fontIn(UIControlStateNormal)) return f;
        return s_selected;
    }
    if (UIFont* f = fontIn(UIControlStateNormal)) return f;
    return s_normal;
}

// Titles are measured in the selected font whatever the segment's state, so the width does not
// change as the selection moves. A 40-point title needs 40 + 2 * 12 = 64, and a segment with no
// content 24.
CGFloat UISegmentedControl::naturalWidth(const Segment& s) const {
    if (s.image) return s.image->size().width + 2 * UISegmentedControlImpl::kPadding;
    if (!s.title) return 2 * UISegmentedControlImpl::kPadding;
    UIFont* f = titleFontForState(UIControlStateSelected);
    return f->widthOfText(s.title->view()) + 2 * UISegmentedControlImpl::kPadding;
}

std::vector<CGRect> UISegmentedControl::segmentFrames() const {
    std::vector<CGRect> out;
    CGRect b = bounds();
    if (m_segments.empty()) return out;
    CGFloat fixed = 0, naturalSum = 0;
    NSInteger automatic = 0;
    for (const auto& s : m_segments) {
        if (s.width > 0) fixed += s.width;
        else {
            ++automatic;
            naturalSum += naturalWidth(s);
        }
    }
    // Fixed widths are taken first and the rest is shared. If they exceed the bounds the rest is
    // 0: automatic segments collapse and fixed ones run past the edge.
    CGFloat rest = std::max(0.0, b.size.width - fixed);
    CGFloat x = b.origin.x;
    for (const auto& s : m_segments) {
        CGFloat w = s.width;
        // With bounds 300 wide, one segment fixed at 100 and two automatic ones of natural width
        // 60 and 40, the 200 left splits into 100 and 100, or 120 and 80 when apportioned. The
        // divisor cannot be 0 here, as a segment reaching this line was counted as automatic
        // above.
        if (w <= 0) w = m_apportions && naturalSum > 0 ? rest * naturalWidth(s) / naturalSum : rest / automatic;
        out.push_back(CGRectMake(x, b.origin.y, w, b.size.height));
        x += w;
    }
    return out;
}

NSInteger UISegmentedControl::segmentAtPoint(CGPoint p) const {
    std::vector<CGRect> frames = segmentFrames();
    for (size_t i = 0; i < frames.size(); ++i) {
        // Only x is compared. The right edge is excluded, so a point on a shared border belongs to
        // the segment on the right, and a segment of zero width cannot be hit.
        if (p.x >= frames[i].origin.x && p.x < CGRectGetMaxX(frames[i])) return static_cast<NSInteger>(i);
    }
    return UISegmentedControlNoSegment;
}

bool UISegmentedControl::beginTrackingAt(CGPoint p) {
    // The segment is settled here, at touch down, and kept until touchUpInside reads it. Tracking
    // starts even when no segment is hit.
    m_trackedSegment = segmentAtPoint(p);
    return true;
}

void UISegmentedControl::touchUpInside(NSObject* event) {
    // An action handler may drop the last outside reference to the control, so this one keeps it
    // alive until the function returns.
    Strong<UISegmentedControl> keep(this);
    NSInteger i = m_trackedSegment;
    m_trackedSegment = UISegmentedControlNoSegment;
    // The index is checked again because segments may have been removed since the touch began.
    if (UISegmentedControlImpl::validIndex(this, i) && m_segments[i].enabled) {
        // Must be computed before the selection is set, or the two indexes would always match. A
        // momentary control reports each tap.
        bool changed = i != m_selected || m_momentary;
        setSelectedSegmentIndex(i);
        if (changed) sendActionsForEvents(UIControlEventValueChanged, event);
        // Deselecting comes after the actions so that a handler can still read which segment was
        // tapped.
        if (m_momentary) setSelectedSegmentIndex(UISegmentedControlNoSegment);
    }
    UIControl::touchUpInside(event);
}

void UISegmentedControl::simulateTapOnSegment(NSInteger index) {
    std::vector<CGRect> frames = segmentFrames();
    if (index < 0 || index >= static_cast<NSInteger>(frames.size())) return;
    // A path with a single point goes down and up in one place, which exercises hit testing and
    // tracking as well as the selection.
    simulateTouchPath({{CGRectGetMidX(frames[index]), CGRectGetMidY(frames[index])}});
}
