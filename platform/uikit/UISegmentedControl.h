#pragma once
// UISegmentedControl: a row of segments (titles or images), one of them
// selected (or none: UISegmentedControlNoSegment).
//
// Geometry: 32 points high; segments share the width equally, except those
// given a width of their own (and, with apportionsSegmentWidthsByContent,
// in proportion to their content). sizeThatFits: gives every segment the
// widest natural width (title in its font, 13 points by default, plus 12
// on each side). initWithItems: sizes the control to fit.
//
// Drawing: a rounded background (the background colour, else
// tertiarySystemFillColor), the selected segment as a rounded plate in
// selectedSegmentTintColor (white in light appearance, grey 0.39 in dark),
// titles in their state's title text attributes (normal, else system 13 in
// labelColor; selected, else the normal ones in semibold).
//
// A touch that ends inside selects the segment under it (unless that one is
// disabled) and sends ValueChanged when the selection changed (every time
// for momentary controls, which then deselect). Setting the selection in
// code sends no actions.
//
// Sent through the runtime: initWithItems:, selectedSegmentIndex,
// setSelectedSegmentIndex:, insertSegmentWithTitle:atIndex:animated:,
// insertSegmentWithImage:atIndex:animated:, removeSegmentAtIndex:animated:,
// removeAllSegments, setTitle:forSegmentAtIndex:, titleForSegmentAtIndex:,
// setImage:forSegmentAtIndex:, imageForSegmentAtIndex:,
// setTitleTextAttributes:forState:, titleTextAttributesForState:,
// setEnabled:forSegmentAtIndex:, isEnabledForSegmentAtIndex:, drawRect:,
// sizeThatFits:, intrinsicContentSize.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"

#include <map>
#include <vector>

inline constexpr NSInteger UISegmentedControlNoSegment = -1;

class UISegmentedControl : public UIControl {
    OBJC_CLASS(UISegmentedControl)
public:
    UISegmentedControl() = default;

    /// Items are NSString titles or UIImages.
    static Strong<UISegmentedControl> makeWithItems(Arg<const NSArray> items);
    static Strong<UISegmentedControl> makeWithTitles(const std::vector<std::string>& titles);
    Strong<UISegmentedControl> initWithItems(NSArray* items) {
        return objc::send<Strong<UISegmentedControl>>(this, SEL_("initWithItems:"), items);
    }

    NSInteger numberOfSegments() const { return static_cast<NSInteger>(m_segments.size()); }
    NSInteger selectedSegmentIndex() const { return objc::send<NSInteger>(this, SEL_("selectedSegmentIndex")); }
    /// Out-of-range indexes select nothing.
    void setSelectedSegmentIndex(NSInteger i) { objc::send<void>(this, SEL_("setSelectedSegmentIndex:"), i); }
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool m) { m_momentary = m; }
    bool apportionsSegmentWidthsByContent() const { return m_apportions; }
    void setApportionsSegmentWidthsByContent(bool a) { m_apportions = a; setNeedsDisplay(); }

    void insertSegmentWithTitle(NSStringArg title, NSInteger index, bool animated) {
        objc::send<void>(this, SEL_("insertSegmentWithTitle:atIndex:animated:"), NSStr(title.view()), index, animated);
    }
    void insertSegmentWithImage(UIImage* image, NSInteger index, bool animated) {
        objc::send<void>(this, SEL_("insertSegmentWithImage:atIndex:animated:"), image, index, animated);
    }
    void removeSegmentAtIndex(NSInteger index, bool animated) {
        objc::send<void>(this, SEL_("removeSegmentAtIndex:animated:"), index, animated);
    }
    void removeAllSegments() { objc::send<void>(this, SEL_("removeAllSegments")); }
    void setTitle(NSStringArg title, NSInteger index) {
        objc::send<void>(this, SEL_("setTitle:forSegmentAtIndex:"), title.isNil() ? nullptr : NSStr(title.view()), index);
    }
    NSString* titleForSegmentAtIndex(NSInteger index) const {
        return objc::send<NSString*>(this, SEL_("titleForSegmentAtIndex:"), index);
    }
    void setImage(UIImage* image, NSInteger index) { objc::send<void>(this, SEL_("setImage:forSegmentAtIndex:"), image, index); }
    UIImage* imageForSegmentAtIndex(NSInteger index) const {
        return objc::send<UIImage*>(this, SEL_("imageForSegmentAtIndex:"), index);
    }
    void setEnabledForSegment(bool enabled, NSInteger index) {
        objc::send<void>(this, SEL_("setEnabled:forSegmentAtIndex:"), enabled, index);
    }
    bool isEnabledForSegmentAtIndex(NSInteger index) const {
        return objc::send<bool>(this, SEL_("isEnabledForSegmentAtIndex:"), index);
    }
    /// 0: automatic.
    void setWidth(CGFloat width, NSInteger index);
    CGFloat widthForSegmentAtIndex(NSInteger index) const;

    UIColor* selectedSegmentTintColor() const { return m_selectedTint.get(); }
    void setSelectedSegmentTintColor(UIColor* c) { m_selectedTint = c; setNeedsDisplay(); }
    void setTitleTextAttributes(NSDictionary* attrs, UIControlState state) {
        objc::send<void>(this, SEL_("setTitleTextAttributes:forState:"), attrs, state);
    }
    NSDictionary* titleTextAttributesForState(UIControlState state) const {
        return objc::send<NSDictionary*>(this, SEL_("titleTextAttributesForState:"), state);
    }

    /// Segment frames in the bounds, in order.
    std::vector<CGRect> segmentFrames() const;
    /// The segment under a point, or UISegmentedControlNoSegment.
    NSInteger segmentAtPoint(CGPoint p) const;

    // --- test calls
    /// A finger tap on the middle of a segment.
    void simulateTapOnSegment(NSInteger index);

    struct Segment {
        Strong<NSString> title;
        Strong<UIImage> image;
        bool enabled = true;
        CGFloat width = 0;
    };
    CGFloat naturalWidth(const Segment& s) const;
    UIFont* titleFontForState(UIControlState state) const;
    bool beginTrackingAt(CGPoint p);
    void touchUpInside(NSObject* event) override;

private:
    friend struct UISegmentedControlImpl;

    std::vector<Segment> m_segments;
    NSInteger m_selected = UISegmentedControlNoSegment;
    NSInteger m_trackedSegment = UISegmentedControlNoSegment;
    bool m_momentary = false;
    bool m_apportions = false;
    Strong<UIColor> m_selectedTint;
    std::map<UIControlState, Strong<NSDictionary>> m_titleAttributes;
};
