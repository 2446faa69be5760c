#pragma once
// UIStackView: lays its arranged subviews out in a row or a column in
// layoutSubviews. Hidden arranged views take no room.
//
// Along the axis each view has its intrinsic length (its current frame
// length when it has none) and the views follow each other with `spacing`:
// - fill: the room left over (or missing) goes to the views without an
//   intrinsic length, shared equally; when every view has one, to the last;
// - fillEqually: every view gets the same length;
// - fillProportionally: lengths in proportion to the intrinsic ones;
// - equalSpacing: intrinsic lengths, the gaps grown equally to fill the
//   room (never below spacing);
// - equalCentering: intrinsic lengths, centres equally apart (gaps never
//   below spacing).
// Across the axis: fill takes the whole breadth; leading/top, centre and
// trailing/bottom use the intrinsic breadth (the whole breadth without one)
// at that position; the baseline alignments act as top and bottom.
// With layoutMarginsRelativeArrangement the area is the bounds inset by the
// layout margins. intrinsicContentSize is the sum along the axis plus the
// gaps, and the largest breadth across it.
//
// Sent through the runtime: addArrangedSubview:, insertArrangedSubview:atIndex:,
// removeArrangedSubview:, arrangedSubviews, layoutSubviews, intrinsicContentSize.

#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIView.h"

enum UILayoutConstraintAxis : NSInteger {
    UILayoutConstraintAxisHorizontal = 0,
    UILayoutConstraintAxisVertical = 1,
};

enum UIStackViewDistribution : NSInteger {
    UIStackViewDistributionFill = 0,
    UIStackViewDistributionFillEqually = 1,
    UIStackViewDistributionFillProportionally = 2,
    UIStackViewDistributionEqualSpacing = 3,
    UIStackViewDistributionEqualCentering = 4,
};

enum UIStackViewAlignment : NSInteger {
    UIStackViewAlignmentFill = 0,
    UIStackViewAlignmentLeading = 1,
    UIStackViewAlignmentTop = UIStackViewAlignmentLeading,
    UIStackViewAlignmentFirstBaseline = 2,
    UIStackViewAlignmentCenter = 3,
    UIStackViewAlignmentTrailing = 4,
    UIStackViewAlignmentBottom = UIStackViewAlignmentTrailing,
    UIStackViewAlignmentLastBaseline = 5,
};

class UIStackView : public UIView {
    OBJC_CLASS(UIStackView)
public:
    UIStackView() = default;

    /// A stack of `views` (initWithArrangedSubviews:).
    static Strong<UIStackView> makeWithArrangedSubviews(const std::vector<UIView*>& views);

    UILayoutConstraintAxis axis() const { return m_axis; }
    void setAxis(UILayoutConstraintAxis a) { m_axis = a; setNeedsLayout(); }
    UIStackViewDistribution distribution() const { return m_distribution; }
    void setDistribution(UIStackViewDistribution d) { m_distribution = d; setNeedsLayout(); }
    UIStackViewAlignment alignment() const { return m_alignment; }
    void setAlignment(UIStackViewAlignment a) { m_alignment = a; setNeedsLayout(); }
    CGFloat spacing() const { return m_spacing; }
    void setSpacing(CGFloat s) { m_spacing = s; setNeedsLayout(); }
    bool isLayoutMarginsRelativeArrangement() const { return m_marginsRelative; }
    void setLayoutMarginsRelativeArrangement(bool r) { m_marginsRelative = r; setNeedsLayout(); }
    bool isBaselineRelativeArrangement() const { return m_baselineRelative; }
    void setBaselineRelativeArrangement(bool b) { m_baselineRelative = b; }

    const std::vector<Strong<UIView>>& arrangedSubviews() const { return m_arranged; }
    Strong<NSArray> arrangedSubviewsArray() const;
    /// Also adds the view as the last subview.
    void addArrangedSubview(UIView* v) { objc::send<void>(this, SEL_("addArrangedSubview:"), v); }
    void insertArrangedSubview(UIView* v, NSUInteger index) {
        objc::send<void>(this, SEL_("insertArrangedSubview:atIndex:"), v, index);
    }
    /// Stops arranging the view; it stays a subview (as in UIKit).
    void removeArrangedSubview(UIView* v) { objc::send<void>(this, SEL_("removeArrangedSubview:"), v); }
    void setCustomSpacing(CGFloat spacing, UIView* after);

    /// The frames layoutSubviews gives the arranged views (hidden ones get none).
    std::vector<std::pair<UIView*, CGRect>> computeLayout() const;

private:
    friend struct UIStackViewImpl;

    UILayoutConstraintAxis m_axis = UILayoutConstraintAxisHorizontal;
    UIStackViewDistribution m_distribution = UIStackViewDistributionFill;
    UIStackViewAlignment m_alignment = UIStackViewAlignmentFill;
    CGFloat m_spacing = 0;
    bool m_marginsRelative = false;
    bool m_baselineRelative = false;
    std::vector<Strong<UIView>> m_arranged;
    std::vector<std::pair<Weak<UIView>, CGFloat>> m_customSpacing;
};
