/*
 * Keeps an ordered list of arranged views and turns it into frames along one axis. The add, insert
 * and remove messages edit m_arranged and ask for a new layout; layoutSubviews then takes the
 * frames from computeLayout and applies them. computeLayout itself changes nothing: it measures
 * the visible views, settles gaps and lengths by distribution, then walks along the axis placing
 * each view by alignment. A view can be a subview without being arranged, so m_arranged has to be
 * kept in step when a subview leaves.
 */
#include "platform/uikit/UIStackView.h"

#include <algorithm>
#include <numeric>

// A friend of UIStackView, so these plain functions can be runtime methods and still reach its
// private fields.
struct UIStackViewImpl {
    static void UIStackView_setupClass(Class cls);

struct Item {
    UIView* view;
    CGFloat length;      // along the axis
    CGFloat breadth;     // across it; -1: none
    // False when length came from the frame; the fill distribution resizes these views first.
    bool intrinsicLength;
};

// The size passed still counts v if it is already arranged; the insert clamps it after taking v
// out, so adding a view again moves it to the end.
static void StackView_addArranged(UIStackView* self, SEL, UIView* v) {
    if (!v) return;
    self->insertArrangedSubview(v, self->m_arranged.size());
}

static void StackView_insertArranged(UIStackView* self, SEL, UIView* v, NSUInteger index) {
    if (!v) return;
    auto& a = self->m_arranged;
    // Taking out an earlier entry first keeps each view listed once and makes this a move. The
    // index counts positions after that removal: with A, B, C, inserting A at 2 gives B, C, A.
    std::erase_if(a, [&](const Strong<UIView>& e) { return e.get() == v; });
    index = std::min<NSUInteger>(index, a.size());
    a.insert(a.begin() + static_cast<long>(index), Strong<UIView>(v));
    // A view that is already a subview isn't added again, so only its arranged position changes.
    if (v->superview() != self) self->addSubview(v);
    self->setNeedsLayout();
}

static void StackView_removeArranged(UIStackView* self, SEL, UIView* v) {
    std::erase_if(self->m_arranged, [&](const Strong<UIView>& e) { return e.get() == v; });
    self->setNeedsLayout();
}

static Strong<NSArray> StackView_arrangedSubviews(UIStackView* self, SEL) { return self->arrangedSubviewsArray(); }

// Without this override a view taken out of the hierarchy would stay in m_arranged and still be
// given room.
static void StackView_willRemoveSubview(UIStackView* self, SEL, UIView* v) {
    objc::sendSuper<void>(self, UIStackView::class_(), SEL_("willRemoveSubview:"), v);
    std::erase_if(self->m_arranged, [&](const Strong<UIView>& e) { return e.get() == v; });
    self->setNeedsLayout();
}

static void StackView_layoutSubviews(UIStackView* self, SEL) {
    objc::sendSuper<void>(self, UIStackView::class_(), SEL_("layoutSubviews"));
    for (auto& [view, frame] : self->computeLayout()) view->setFrame(frame);
}

static CGSize StackView_intrinsicContentSize(UIStackView* self, SEL) {
    bool horizontal = self->m_axis == UILayoutConstraintAxisHorizontal;
    CGFloat along = 0, across = 0;
    int n = 0;
    for (const auto& v : self->m_arranged) {
        if (v->isHidden()) continue;
        // A negative intrinsic dimension means the view has none; the current frame stands in for
        // that dimension alone.
        CGSize s = v->intrinsicContentSize();
        CGSize f = v->frame().size;
        CGFloat l = horizontal ? (s.width >= 0 ? s.width : f.width) : (s.height >= 0 ? s.height : f.height);
        CGFloat b = horizontal ? (s.height >= 0 ? s.height : f.height) : (s.width >= 0 ? s.width : f.width);
        along += l;
        across = std::max(across, b);
        ++n;
    }
    // The guard matters for an empty stack, where n - 1 would subtract one spacing.
    if (n > 1) along += self->m_spacing * (n - 1);
    if (self->m_marginsRelative) {
        UIEdgeInsets m = self->layoutMargins();
        along += horizontal ? m.left + m.right : m.top + m.bottom;
        across += horizontal ? m.top + m.bottom : m.left + m.right;
    }
    return horizontal ? CGSize{along, across} : CGSize{across, along};
}

};

// The C++ wrappers for adding, inserting and removing send these selectors, so an override
// registered by a subclass is also reached from C++ callers.
OBJC_CLASS_IMPL_WITH(UIStackView, UIView, UIStackViewImpl) {
    objc::class_addMethod(cls, SEL_("addArrangedSubview:"), &StackView_addArranged);
    objc::class_addMethod(cls, SEL_("insertArrangedSubview:atIndex:"), &StackView_insertArranged);
    objc::class_addMethod(cls, SEL_("removeArrangedSubview:"), &StackView_removeArranged);
    objc::class_addMethod(cls, SEL_("arrangedSubviews"), &StackView_arrangedSubviews);
    objc::class_addMethod(cls, SEL_("willRemoveSubview:"), &StackView_willRemoveSubview);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &StackView_layoutSubviews);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), &StackView_intrinsicContentSize);
}

Strong<UIStackView> UIStackView::makeWithArrangedSubviews(const std::vector<UIView*>& views) {
    Strong<UIStackView> s = UIView::make<UIStackView>();
    for (UIView* v : views) s->addArrangedSubview(v);
    return s;
}

Strong<NSArray> UIStackView::arrangedSubviewsArray() const {
    return NSArray::arrayWithVector(NSArray::Storage(m_arranged.begin(), m_arranged.end()));
}

// Drops the view's earlier entry so that one value per view remains. The reference is weak, so a
// spacing doesn't keep its view alive.
void UIStackView::setCustomSpacing(CGFloat spacing, UIView* after) {
    std::erase_if(m_customSpacing, [&](const auto& e) { return e.first.borrow() == after; });
    m_customSpacing.emplace_back(after, spacing);
    setNeedsLayout();
}

std::vector<std::pair<UIView*, CGRect>> UIStackView::computeLayout() const {
    bool horizontal = m_axis == UILayoutConstraintAxisHorizontal;
    CGRect area = bounds();
    if (m_marginsRelative) area = UIEdgeInsetsInsetRect(area, layoutMargins());
    CGFloat room = horizontal ? area.size.width : area.size.height;
    CGFloat breadth = horizontal ? area.size.height : area.size.width;

    std::vector<UIStackViewImpl::Item> items;
    for (const auto& v : m_arranged) {
        if (v->isHidden()) continue;
        CGSize s = v->intrinsicContentSize();
        CGSize f = v->frame().size;
        CGFloat il = horizontal ? s.width : s.height;
        CGFloat ib = horizontal ? s.height : s.width;
        // Length falls back to the current frame, so a size given by the last pass feeds into this
        // one. Breadth stays negative when there is none, for the alignment step to resolve.
        items.push_back({v.get(), il >= 0 ? il : (horizontal ? f.width : f.height), ib, il >= 0});
    }
    std::vector<std::pair<UIView*, CGRect>> out;
    size_t n = items.size();
    if (n == 0) return out;

    std::vector<CGFloat> gaps(n > 0 ? n - 1 : 0, m_spacing);
    // gaps[i] lies between visible items i and i + 1. A custom spacing therefore applies up to the
    // next visible view, and one set on the last visible view has no effect.
    for (size_t i = 0; i + 1 < n; ++i) {
        for (const auto& [w, s] : m_customSpacing)
            if (w.borrow() == items[i].view) gaps[i] = s;
    }
    CGFloat gapSum = std::accumulate(gaps.begin(), gaps.end(), 0.0);
    CGFloat lengthSum = 0;
    for (const UIStackViewImpl::Item& it : items) lengthSum += it.length;

    std::vector<CGFloat> lengths(n);
    for (size_t i = 0; i < n; ++i) lengths[i] = items[i].length;
    switch (m_distribution) {
    case UIStackViewDistributionFillEqually:
        // With room 320, three views and gaps of 10, each gets (320 - 20) / 3 = 100. Gaps wider
        // than the room give zero lengths, not negative ones.
        std::fill(lengths.begin(), lengths.end(), std::max(0.0, (room - gapSum) / n));
        break;
    case UIStackViewDistributionFillProportionally:
        // Lengths 50 and 100 in a room of 300 without gaps become 100 and 200. When all lengths
        // are zero there is no proportion to keep, so the views share equally and the division by
        // zero is avoided.
        for (size_t i = 0; i < n; ++i)
            lengths[i] = lengthSum > 0 ? std::max(0.0, room - gapSum) * items[i].length / lengthSum : (room - gapSum) / n;
        break;
    case UIStackViewDistributionEqualSpacing:
        // Three views of 50 in a room of 300 get gaps of (300 - 150) / 2 = 75. If spacing is
        // larger it wins, and the row runs past the room.
        if (n > 1) std::fill(gaps.begin(), gaps.end(), std::max(m_spacing, (room - lengthSum) / (n - 1)));
        break;
    case UIStackViewDistributionEqualCentering:
        if (n > 1) {
            // The first centre lies half a length from the start and the last half a length from
            // the end; the distance between them is split into n - 1 steps. Lengths 40, 60 and 100
            // in a room of 300 give a step of 115 and gaps of 65 and 35.
            CGFloat centreStep = (room - lengths.front() / 2 - lengths.back() / 2) / (n - 1);
            for (size_t i = 0; i + 1 < n; ++i)
                gaps[i] = std::max(m_spacing, centreStep - lengths[i] / 2 - lengths[i + 1] / 2);
        }
        break;
    case UIStackViewDistributionFill:
    default: {
        // Negative when the views don't fit, in which case the same sharing shrinks them.
        CGFloat extra = room - gapSum - lengthSum;
        std::vector<size_t> flexible;
        for (size_t i = 0; i < n; ++i)
            if (!items[i].intrinsicLength) flexible.push_back(i);
        if (flexible.empty()) flexible.push_back(n - 1);
        // With room 300, no gaps, an intrinsic 100 and two flexible views of 40 and 60, extra is
        // 100 and they become 90 and 110. Each length stops at zero on its own, so a large
        // shortage can still overflow.
        for (size_t i : flexible) lengths[i] = std::max(0.0, lengths[i] + extra / flexible.size());
        break;
    }
    }

    CGFloat pos = horizontal ? area.origin.x : area.origin.y;
    for (size_t i = 0; i < n; ++i) {
        CGFloat b = breadth, offset = 0;
        if (m_alignment != UIStackViewAlignmentFill) {
            // A view without an intrinsic breadth takes the full one, which makes its offset zero
            // in every alignment.
            b = items[i].breadth >= 0 ? items[i].breadth : breadth;
            switch (m_alignment) {
            // A view of 20 in a breadth of 44 starts at 12; one wider than the area gets a
            // negative offset and overhangs both sides equally.
            case UIStackViewAlignmentCenter: offset = (breadth - b) / 2; break;
            case UIStackViewAlignmentTrailing:
            case UIStackViewAlignmentLastBaseline: offset = breadth - b; break;
            default: offset = 0; break;
            }
        }
        CGRect f = horizontal ? CGRectMake(pos, area.origin.y + offset, lengths[i], b)
                              : CGRectMake(area.origin.x + offset, pos, b, lengths[i]);
        out.emplace_back(items[i].view, f);
        pos += lengths[i] + (i + 1 < n ? gaps[i] : 0);
    }
    return out;
}
