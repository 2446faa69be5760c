/*
 * Lays out a scrolling table from the answers of its data source and delegate, and keeps views
 * just for the rows, headers and footers that cross the bounds. ensureGeometry asks for counts,
 * titles and heights and caches them in m_sections; computePositions turns the heights into y
 * positions; updateVisibleViews then makes, places and retires views. Retired views wait in queues
 * by reuse identifier until they are dequeued. Batch updates snapshot the old row counts, ask
 * again at the end, and carry cells, selection and headers over to their new indexes. The public
 * calls mostly go through runtime methods registered at the bottom.
 */
#include "platform/uikit/UITableView.h"

#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIKitDelegateCall.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIVisibleCellReconciler.h"

#include <algorithm>
#include <cmath>
#include <string>

// The runtime name begins with an underscore and so differs from the C++ class name; lookups by
// name need the string. The class adds no methods of its own.
OBJC_CLASS_IMPL_NAMED(UITableViewCellSwipeContainerView, "_UITableViewCellSwipeContainerView", UIView) {}

namespace {

// Used when a row's height is negative, whether it came from the delegate or from m_rowHeight.
constexpr CGFloat kDefaultRowHeight = 44;
constexpr CGFloat kPlainTitleHeight = 28;
constexpr CGFloat kGroupedTitleHeight = 38;
// Grouped styles keep this gap even where a section has neither title nor view.
constexpr CGFloat kGroupedEmptyHeight = 18;
constexpr CGFloat kPlainHeaderTopPadding = 22;
constexpr CGFloat kSwipeButtonWidth = 74;
// Reuse identifier of the title views the table makes itself, which gives them a queue of their
// own.
const char* const kTitleHeaderIdentifier = "_UITableViewTitleHeaderFooter";

// Selectors of the data source and delegate.
SEL selNumberOfSections() { return SEL_("numberOfSectionsInTableView:"); }
SEL selNumberOfRows() { return SEL_("tableView:numberOfRowsInSection:"); }
SEL selCellForRow() { return SEL_("tableView:cellForRowAtIndexPath:"); }


// Decides whether a cell needs its context applied again. Colours are compared by pointer, so an
// equal colour in another object counts as a change and costs one extra apply.
bool sameContext(const UITableViewCell::TableContext& a, const UITableViewCell::TableContext& b) {
    return a.style == b.style && a.margin == b.margin && a.separatorVisible == b.separatorVisible &&
           a.separatorInset == b.separatorInset && a.separatorColor.get() == b.separatorColor.get() &&
           a.roundedCorners == b.roundedCorners;
}

/// Row counts the data source reports, clamped at 0.
NSInteger askRows(UITableView* table, NSObject* ds, NSInteger section) {
    // A data source without the method, or no data source at all, gives empty sections.
    if (!uikit::responds(ds, selNumberOfRows())) return 0;
    return std::max<NSInteger>(0, objc::send<NSInteger>(ds, selNumberOfRows(), table, section));
}

NSInteger askSections(UITableView* table, NSObject* ds) {
    // Without the method a data source has one section, as in UIKit; without a data source there
    // are none.
    if (!uikit::responds(ds, selNumberOfSections())) return ds ? 1 : 0;
    return std::max<NSInteger>(0, objc::send<NSInteger>(ds, selNumberOfSections(), table));
}

std::vector<NSInteger> numbersIn(const NSArray* array) {
    std::vector<NSInteger> out;
    if (!array) return out;
    for (const auto& o : *array) {
        // Entries that are not numbers are skipped without an error, so the result can be shorter
        // than the array.
        if (auto* n = dynamic_cast<NSNumber*>(o.get())) out.push_back(n->integerValue());
    }
    return out;
}

std::vector<LSIndexPathKey> pathsIn(const NSArray* array) {
    std::vector<LSIndexPathKey> out;
    if (!array) return out;
    for (const auto& o : *array) {
        // As in numbersIn, entries of another type are skipped.
        if (auto* p = dynamic_cast<NSIndexPath*>(o.get())) out.push_back(LSIndexPathKey::of(p));
    }
    return out;
}

[[noreturn]] void raiseRowUpdate(NSInteger section, NSInteger after, NSInteger before, NSInteger inserted,
                                 NSInteger deleted) {
    // The moved counts in the text are fixed at zero because commitUpdates handles inserts,
    // deletes and reloads but no moves.
    NSException::raise(NSInternalInconsistencyException,
                       "Invalid update: invalid number of rows in section " + std::to_string(section) +
                           ". The number of rows contained in an existing section after the update (" +
                           std::to_string(after) + ") must be equal to the number of rows contained in that section "
                           "before the update (" + std::to_string(before) +
                           "), plus or minus the number of rows inserted or deleted from that section (" +
                           std::to_string(inserted) + " inserted, " + std::to_string(deleted) +
                           " deleted) and plus or minus the number of rows moved into or out of that section "
                           "(0 moved in, 0 moved out).");
}

[[noreturn]] void raiseSectionUpdate(NSInteger after, NSInteger before, NSInteger inserted, NSInteger deleted) {
    NSException::raise(NSInternalInconsistencyException,
                       "Invalid update: invalid number of sections. The number of sections contained in the table "
                       "view after the update (" + std::to_string(after) +
                           ") must be equal to the number of sections contained in the table view before the update (" +
                           std::to_string(before) + "), plus or minus the number of sections inserted or deleted (" +
                           std::to_string(inserted) + " inserted, " + std::to_string(deleted) + " deleted).");
}

} // namespace

// ---------------------------------------------------------------------------
// Geometry

CGFloat UITableView::SectionData::bottom() const { return rowsBottom() + footerHeight; }
CGFloat UITableView::SectionData::rowsBottom() const {
    // A section without rows ends its row area where it starts, so the footer follows the header
    // directly.
    if (rowTops.empty()) return rowsTop();
    return rowTops.back() + rowHeights.back();
}

UITableView::~UITableView() = default;

LSTableStyleKind UITableView::styleKind() const {
    switch (m_style) {
    case UITableViewStyleGrouped: return LSTableStyleKind::Grouped;
    case UITableViewStyleInsetGrouped: return LSTableStyleKind::InsetGrouped;
    // A style outside the two grouped ones is treated as plain.
    default: return LSTableStyleKind::Plain;
    }
}

// Gives a strong reference, so the delegate stays alive while the caller sends it a series of
// messages, even if one of them drops the last other owner.
Strong<NSObject> UITableView::currentDelegate() const { return m_delegate.lock(); }

CGFloat UITableView::effectiveSectionHeaderTopPadding() const {
    CGFloat p = sectionHeaderTopPadding();
    // A negative value means automatic: 22 for the plain style and 0 for the grouped ones. An
    // explicit 0 removes the gap in the plain style too.
    if (p >= 0) return p;
    return m_style == UITableViewStylePlain ? kPlainHeaderTopPadding : 0;
}

UIEdgeInsets UITableView::separatorInset() const {
    // Until an inset is set, the left edge follows the layout margin, so it moves when the margin
    // does.
    if (m_separatorInsetSet) return m_separatorInset;
    return UIEdgeInsets{0, tableLayoutMargin(), 0, 0};
}

void UITableView::invalidateGeometry() {
    // Marks the cache stale and asks nobody yet. The data source and delegate are asked by the
    // next ensureGeometry, from layout or from a query, so several invalidations in a row cost one
    // round of questions.
    m_geometryValid = false;
    setNeedsLayout();
}

namespace {

struct SupplementaryAnswer {
    CGFloat height = 0;
    Strong<UIView> view;  // asked while sizing, kept for display
};

/// The height of a header or footer (see the header comment for the rules).
SupplementaryAnswer supplementaryHeight(UITableView* table, NSObject* delegate, NSInteger section, bool footer,
                                        bool hasTitle) {
    SEL heightSel = footer ? SEL_("tableView:heightForFooterInSection:") : SEL_("tableView:heightForHeaderInSection:");
    SEL viewSel = footer ? SEL_("tableView:viewForFooterInSection:") : SEL_("tableView:viewForHeaderInSection:");
    // Both grouped styles share the rules below; just the plain style can have headers and footers
    // of zero height by default.
    bool grouped = table->styleKind() != LSTableStyleKind::Plain;
    SupplementaryAnswer answer;
    // The delegate's height comes first. A negative answer, and a 0 in a grouped style, falls
    // through to the rules below, so a grouped table that answers 0 can still end up with the
    // 18-point gap. When the height is taken here, the view is not asked for until it is
    // displayed.
    if (uikit::responds(delegate, heightSel)) {
        CGFloat h = objc::send<CGFloat>(delegate, heightSel, table, section);
        if (h >= 0 && !(grouped && h == 0)) {
            answer.height = h;
            return answer;
        }
    }
    CGFloat fixed = footer ? table->sectionFooterHeight() : table->sectionHeaderHeight();
    bool hasViewMethod = uikit::responds(delegate, viewSel);
    if (fixed >= 0) {
        // In the plain style a fixed height counts just where there is something to show, a title
        // or a view method; otherwise each untitled section would get an empty band.
        answer.height = (grouped || hasTitle || hasViewMethod) ? fixed : 0;
        return answer;
    }
    if (hasViewMethod) {
        // The view is needed now because its own frame height may decide the answer. It is handed
        // back with the height so that the delegate need not be asked for it a second time.
        answer.view = uikit::sendForObject<UIView>(delegate, viewSel, table, section);
        if (answer.view && answer.view->frame().size.height > 0) {
            answer.height = answer.view->frame().size.height;
            return answer;
        }
    }
    // Last resort. In the plain style a title, or a view with no height of its own, gives 28 and
    // nothing gives 0; grouped styles give 38 with a title and 18 without.
    if (!grouped) answer.height = (hasTitle || answer.view) ? kPlainTitleHeight : 0;
    else answer.height = hasTitle ? kGroupedTitleHeight : kGroupedEmptyHeight;
    return answer;
}

bool hasText(const NSString* s) { return s && s->length() > 0; }

} // namespace

void UITableView::ensureGeometry() const {
    // Logically const: queries such as rectForSection are const, yet may have to fill the cache
    // first. So a const call on the table can send messages to the data source and the delegate.
    auto* self = const_cast<UITableView*>(this);
    CGFloat width = bounds().size.width;
    // The width is part of the cache key because a delegate may compute heights from it. Scrolling
    // and height changes leave the cache valid.
    if (m_geometryValid && width == m_geometryWidth) return;
    // Marked valid before the callbacks, so a delegate that queries the table while it is being
    // asked does not start the whole round again. Until m_sections is replaced at the end, such a
    // query sees the previous sections. If a callback invalidates the geometry, the flag stays
    // false and the next call measures again.
    self->m_geometryValid = true;
    self->m_geometryWidth = width;
    self->m_visibleDirty = true;
    // Views kept from an earlier sizing belong to old answers and old section numbers.
    self->m_headerViewsPending.clear();
    self->m_footerViewsPending.clear();
    Strong<NSObject> ds = currentDataSource();
    Strong<NSObject> dg = currentDelegate();
    NSInteger count = askSections(self, ds);
    std::vector<SectionData> sections(static_cast<size_t>(count));
    // Looked up once, not per row; without the method each row takes m_rowHeight.
    bool asksHeights = uikit::responds(dg.get(), SEL_("tableView:heightForRowAtIndexPath:"));
    for (NSInteger s = 0; s < count; ++s) {
        SectionData& sd = sections[static_cast<size_t>(s)];
        sd.rows = askRows(self, ds, s);
        sd.headerTitle = uikit::sendForObject<NSString>(ds.get(), SEL_("tableView:titleForHeaderInSection:"), self, s);
        sd.footerTitle = uikit::sendForObject<NSString>(ds.get(), SEL_("tableView:titleForFooterInSection:"), self, s);
        SupplementaryAnswer header = supplementaryHeight(self, dg.get(), s, false, hasText(sd.headerTitle));
        SupplementaryAnswer footer = supplementaryHeight(self, dg.get(), s, true, hasText(sd.footerTitle));
        sd.headerHeight = header.height;
        sd.footerHeight = footer.height;
        // Kept by section until makeHeaderFooterView takes it for display.
        if (header.view) self->m_headerViewsPending[s] = header.view;
        if (footer.view) self->m_footerViewsPending[s] = footer.view;
        sd.rowHeights.resize(static_cast<size_t>(sd.rows));
        for (NSInteger r = 0; r < sd.rows; ++r) {
            CGFloat h = m_rowHeight;
            if (asksHeights) {
                Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(r, s);
                h = objc::send<CGFloat>(dg.get(), SEL_("tableView:heightForRowAtIndexPath:"), self, path.get());
            }
            // Negative means automatic here: a row height of -1 becomes 44, while 0 is kept and
            // gives a row with no height.
            if (h < 0) h = kDefaultRowHeight;
            sd.rowHeights[static_cast<size_t>(r)] = h;
        }
    }
    // Sections are swapped in as a whole, and positions are computed after that, since
    // computePositions works on m_sections.
    self->m_sections = std::move(sections);
    self->computePositions();
}

// Stacks the table header, the sections and the table footer from y = 0 without asking the
// delegate for heights, so it is cheap enough to run on each visible pass. It fills in the
// positions that the rect and hit-test methods read.
void UITableView::computePositions() {
    CGFloat padding = effectiveSectionHeaderTopPadding();
    CGFloat y = m_tableHeaderView ? m_tableHeaderView->frame().size.height : 0;
    // Remembered for an empty table, whose footer view goes directly below the header view.
    m_sectionsTop = y;
    for (SectionData& sd : m_sections) {
        sd.top = y;
        // A section without a header gets no padding either, so untitled plain sections touch each
        // other.
        sd.padding = sd.headerHeight > 0 ? padding : 0;
        // Read after top and padding have been set for this section. With rows starting at 150 and
        // heights 44 and 60, the tops become 150 and 194 and y ends at 254; a footer of 18 puts
        // the next section at 272.
        y = sd.rowsTop();
        sd.rowTops.resize(sd.rowHeights.size());
        for (size_t r = 0; r < sd.rowHeights.size(); ++r) {
            sd.rowTops[r] = y;
            y += sd.rowHeights[r];
        }
        y += sd.footerHeight;
    }
    if (m_tableFooterView) y += m_tableFooterView->frame().size.height;
    // The full height with both outer views included; it becomes the content size and bounds the
    // scroll range.
    m_contentHeight = y;
}

bool UITableView::validPath(const NSIndexPath* path) const {
    if (!path) return false;
    // Brings the cache up to date first, so after a true answer callers may index m_sections by
    // this path without checks of their own.
    ensureGeometry();
    if (path->section() < 0 || path->section() >= static_cast<NSInteger>(m_sections.size())) return false;
    return path->row() >= 0 && path->row() < m_sections[static_cast<size_t>(path->section())].rows;
}

CGRect UITableView::rectForRowAtIndexPath(Arg<const NSIndexPath> path) const {
    // Null and out-of-range paths give an empty rect instead of raising.
    if (!validPath(path)) return CGRectZero;
    const SectionData& sd = m_sections[static_cast<size_t>(path->section())];
    size_t r = static_cast<size_t>(path->row());
    // Spans the full width in the inset style as well; the narrower frame the cell gets comes from
    // cellFrameForRow.
    return CGRect{{0, sd.rowTops[r]}, {bounds().size.width, sd.rowHeights[r]}};
}

CGRect UITableView::cellFrameForRow(NSInteger section, NSInteger row) const {
    // Does no checking: section and row must be in range and the geometry current, which callers
    // get through validPath or from the keys of a visible pass.
    const SectionData& sd = m_sections[static_cast<size_t>(section)];
    size_t r = static_cast<size_t>(row);
    CGFloat W = bounds().size.width;
    if (m_style == UITableViewStyleInsetGrouped) {
        CGFloat m = tableLayoutMargin();
        // With a width of 375 and a margin of 16 the cell starts at x = 16 and is 343 wide. The
        // max keeps the width from going negative in a table narrower than its two margins.
        return CGRect{{m, sd.rowTops[r]}, {std::max<CGFloat>(0, W - 2 * m), sd.rowHeights[r]}};
    }
    return CGRect{{0, sd.rowTops[r]}, {W, sd.rowHeights[r]}};
}

CGRect UITableView::rectForSection(NSInteger section) const {
    ensureGeometry();
    if (section < 0 || section >= static_cast<NSInteger>(m_sections.size())) return CGRectZero;
    const SectionData& sd = m_sections[static_cast<size_t>(section)];
    // Starts where the previous section ended, so it takes in the padding above the header as well
    // as the footer.
    return CGRect{{0, sd.top}, {bounds().size.width, sd.bottom() - sd.top}};
}

CGRect UITableView::rectForHeaderInSection(NSInteger section) const {
    ensureGeometry();
    if (section < 0 || section >= static_cast<NSInteger>(m_sections.size())) return CGRectZero;
    const SectionData& sd = m_sections[static_cast<size_t>(section)];
    // The resting place of the header in the content. For where a plain header is drawn while
    // scrolling, use displayedHeaderRect.
    return CGRect{{0, sd.headerTop()}, {bounds().size.width, sd.headerHeight}};
}

CGRect UITableView::rectForFooterInSection(NSInteger section) const {
    ensureGeometry();
    if (section < 0 || section >= static_cast<NSInteger>(m_sections.size())) return CGRectZero;
    const SectionData& sd = m_sections[static_cast<size_t>(section)];
    return CGRect{{0, sd.rowsBottom()}, {bounds().size.width, sd.footerHeight}};
}

CGRect UITableView::displayedHeaderRect(NSInteger section) const {
    CGRect r = rectForHeaderInSection(section);
    // The height test also catches an out-of-range section, for which the rect came back empty, so
    // the index below is valid.
    if (m_style != UITableViewStylePlain || r.size.height <= 0) return r;
    // Plain headers stay at the top of the visible area while their rows scroll under them.
    const SectionData& sd = m_sections[static_cast<size_t>(section)];
    CGFloat visibleTop = bounds().origin.y + adjustedContentInset().top;
    // Three cases, for a header of height 28 resting at 122 with rows ending at 490. With the
    // visible top at 50 it rests at 122. With the top at 300 it is pinned at 300. With the top at
    // 480 it stops at 462, so the end of its section pushes it out of view instead of letting it
    // cover the next one.
    CGFloat y = std::max(r.origin.y, std::min(visibleTop, sd.rowsBottom() - r.size.height));
    r.origin.y = std::max(r.origin.y, y);
    return r;
}

Strong<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint p) const {
    ensureGeometry();
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const SectionData& sd = m_sections[s];
        // Points on headers, footers and padding match no section's row area, so the answer for
        // them is null.
        if (p.y < sd.rowsTop() || p.y >= sd.rowsBottom()) continue;
        // Finds the first row that starts below the point; the row before it is the candidate.
        // With tops 0, 44 and 88 and y = 50 the search stops at index 2, which gives row 1. A
        // row's top edge belongs to it and its bottom edge to the next row.
        auto it = std::upper_bound(sd.rowTops.begin(), sd.rowTops.end(), p.y);
        if (it == sd.rowTops.begin()) continue;
        size_t r = static_cast<size_t>(it - sd.rowTops.begin()) - 1;
        if (p.y < sd.rowTops[r] + sd.rowHeights[r]) return NSIndexPath::indexPathForRow(static_cast<NSInteger>(r), static_cast<NSInteger>(s));
    }
    return nullptr;
}

Strong<NSArray> UITableView::indexPathsForRowsInRect(const CGRect& rect) const {
    ensureGeometry();
    NSArray::Storage out;
    CGFloat top = CGRectGetMinY(rect), bottom = CGRectGetMaxY(rect);
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const SectionData& sd = m_sections[s];
        // Touching edges don't count as overlap, so a section whose rows end exactly at the rect's
        // top is skipped.
        if (sd.rowsBottom() <= top || sd.rowsTop() >= bottom) continue;
        // Starts at the last row whose top is at or above the rect, found by binary search, so a
        // long section is not walked from its first row. With tops 0, 44 and 88 and a rect from 50
        // to 88, the loop starts at row 1 and stops before row 2, because 88 is not less than 88.
        auto it = std::upper_bound(sd.rowTops.begin(), sd.rowTops.end(), top);
        size_t r = it == sd.rowTops.begin() ? 0 : static_cast<size_t>(it - sd.rowTops.begin()) - 1;
        for (; r < sd.rowTops.size() && sd.rowTops[r] < bottom; ++r) {
            if (sd.rowTops[r] + sd.rowHeights[r] <= top && sd.rowHeights[r] > 0) continue;
            out.emplace_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(r), static_cast<NSInteger>(s)));
        }
    }
    return NSArray::arrayWithVector(std::move(out));
}

// ---------------------------------------------------------------------------
// Cells and supplementary views on screen

UITableViewCell::TableContext UITableView::contextForRow(NSInteger section, NSInteger row) const {
    UITableViewCell::TableContext c;
    c.style = styleKind();
    c.margin = tableLayoutMargin();
    NSInteger rows = m_sections[static_cast<size_t>(section)].rows;
    bool last = row == rows - 1;
    // Plain tables keep the line under the last row of a section; grouped ones drop it, since the
    // group ends there.
    c.separatorVisible = m_separatorStyle != UITableViewCellSeparatorStyleNone &&
                         !(m_style != UITableViewStylePlain && last);
    c.separatorInset = separatorInset();
    c.separatorColor = m_separatorColor;
    if (m_style == UITableViewStyleInsetGrouped) {
        // A single row is both first and last and needs all four corners, so this case has to come
        // before the other two. Rows in the middle keep no rounded corners.
        if (rows == 1) c.roundedCorners = kCALayerAllCorners;
        else if (row == 0) c.roundedCorners = kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner;
        else if (last) c.roundedCorners = kCALayerMinXMaxYCorner | kCALayerMaxXMaxYCorner;
    }
    return c;
}

void UITableView::refreshCellContexts() {
    // With stale geometry the row counts can't be relied on. Nothing is lost, because the next
    // visible pass compares and applies contexts itself.
    if (!m_geometryValid) return;
    for (auto& [key, cell] : m_visibleCells) {
        // A cell may still be held for a section that no longer exists; contextForRow would index
        // past the end.
        if (key.section >= static_cast<NSInteger>(m_sections.size())) continue;
        UITableViewCell::TableContext c = contextForRow(key.section, key.row);
        if (!sameContext(c, cell->tableContext())) cell->applyTableContext(c);
    }
}

void UITableView::enqueueCell(UITableViewCell* cell, const LSIndexPathKey& key) {
    // The caller's map entry or the superview may hold the last other reference, so the cell is
    // kept alive through the delegate call and the removal.
    Strong<UITableViewCell> keep(cell);
    Strong<NSObject> dg = currentDelegate();
    // The delegate is told before the cell leaves the table, so it can still find the cell in the
    // view tree. The path is the one the cell was shown under, which after an update may no longer
    // match the data.
    if (uikit::responds(dg.get(), SEL_("tableView:didEndDisplayingCell:forRowAtIndexPath:"))) {
        Strong<NSIndexPath> path = key.path();
        objc::send<void>(dg.get(), SEL_("tableView:didEndDisplayingCell:forRowAtIndexPath:"), this, cell, path.get());
    }
    if (cell->superview() == this) cell->removeFromSuperview();
    NSString* identifier = cell->reuseIdentifier();
    // A cell without an identifier could not be found again, so it is let go instead of queued.
    if (identifier && identifier->length() > 0) m_cellQueue[std::string(identifier->view())].push_back(keep);
}

void UITableView::retireHeaderFooter(UIView* view) {
    if (!view) return;
    Strong<UIView> keep(view);
    if (view->superview() == this) view->removeFromSuperview();
    // The delegate may supply any UIView as a header or footer. Just the reusable class carries an
    // identifier, so other views are released once they leave the table.
    auto* hf = dynamic_cast<UITableViewHeaderFooterView*>(view);
    NSString* identifier = hf ? hf->reuseIdentifier() : nullptr;
    if (identifier && identifier->length() > 0) m_headerFooterQueue[std::string(identifier->view())].emplace_back(hf);
}

// Finds the view for a section in three steps: the one kept from sizing, then a fresh request to
// the delegate, then a title view made by the table. A null result is normal and means that the
// space stays empty. The section must be in range.
Strong<UIView> UITableView::makeHeaderFooterView(NSInteger section, bool footer) {
    auto& pending = footer ? m_footerViewsPending : m_headerViewsPending;
    Strong<UIView> view;
    if (auto it = pending.find(section); it != pending.end()) {
        view = it->second;
        // Used once. If the view scrolls out and is needed again, the delegate is asked anew, as
        // the old view may have been queued or released.
        pending.erase(it);
    } else {
        SEL viewSel = footer ? SEL_("tableView:viewForFooterInSection:") : SEL_("tableView:viewForHeaderInSection:");
        Strong<NSObject> dg = currentDelegate();
        view = uikit::sendForObject<UIView>(dg.get(), viewSel, this, section);
    }
    if (!view) {
        const SectionData& sd = m_sections[static_cast<size_t>(section)];
        NSString* title = footer ? sd.footerTitle.get() : sd.headerTitle.get();
        // This is the case of a grouped section without a title: it has its 18 points of height
        // but no view.
        if (!hasText(title)) return nullptr;
        // The queue for this identifier fills when earlier title views are retired. When it has
        // nothing to offer, a new view is made directly, so the identifier needs no registered
        // class.
        Strong<UITableViewHeaderFooterView> hf = dequeueReusableHeaderFooterViewWithIdentifier(kTitleHeaderIdentifier);
        if (!hf) hf = UITableViewHeaderFooterView::make(kTitleHeaderIdentifier);
        hf->textLabel()->setText(title);
        view = hf;
    }
    if (auto* hf = dynamic_cast<UITableViewHeaderFooterView*>(view.get())) {
        // Applied on reuse as well, because the same view may have served as a header before and
        // be a footer now.
        hf->applyTableContext(styleKind(), tableLayoutMargin(), footer);
    }
    return view;
}

void UITableView::updateVisibleViewsIfNeeded() const {
    // Queries can arrive from delegate callbacks in the middle of a pass; they then work with the
    // views as they stand.
    if (m_updatingVisible) return;
    // The bounds include the scroll offset, so a scroll of one point is enough for a new pass,
    // while repeated queries between changes cost one comparison.
    if (m_geometryValid && !m_visibleDirty && bounds() == m_lastVisibleBounds) return;
    const_cast<UITableView*>(this)->updateVisibleViews();
}

// Brings the views on screen in line with the geometry and the bounds. The order matters:
// positions first, then the content size and outer views, then rows, then headers and footers, so
// that headers can be raised over the rows. Data source and delegate are called throughout.
void UITableView::updateVisibleViews() {
    if (m_updatingVisible) return;
    uikit::VisibleViewsPass pass(this, m_updatingVisible);
    // Recorded before any subview is added, so the end of the pass can tell its own marks from a
    // layout request that was already waiting.
    bool wasMarked = m_needsLayout;

    ensureGeometry();
    // Run even when the cached heights are valid. Replacing the table header view or changing the
    // header padding marks just the views dirty, and the new values reach the section positions
    // through this call.
    computePositions();
    CGRect b = bounds();
    m_lastVisibleBounds = b;
    m_visibleDirty = false;
    CGFloat W = b.size.width;

    CGSize size{W, m_contentHeight};
    // Compared first, so an unchanged size does not go through the setter on each pass.
    if (!(contentSize() == size)) setContentSize(size);

    uikit::placeBackgroundView(this, m_backgroundView.get(), b);
    if (m_tableHeaderView) {
        CGRect f = m_tableHeaderView->frame();
        // The width follows the table and the height stays the view's own. That height is also
        // what computePositions used to place the first section.
        m_tableHeaderView->setFrame(CGRect{{0, 0}, {W, f.size.height}});
    }
    if (m_tableFooterView) {
        CGRect f = m_tableFooterView->frame();
        // With no sections there is no last bottom to start from, so the footer goes right below
        // the header view.
        CGFloat y = m_sections.empty() ? m_sectionsTop : m_sections.back().bottom();
        m_tableFooterView->setFrame(CGRect{{0, y}, {W, f.size.height}});
    }

    // Rows in view.
    std::set<LSIndexPathKey> wanted;
    Strong<NSArray> paths = indexPathsForRowsInRect(b);
    for (const auto& o : *paths) wanted.insert(LSIndexPathKey::of(static_cast<NSIndexPath*>(o.get())));
    // Held for the whole pass; the callbacks below capture these references instead of looking the
    // objects up for each row.
    Strong<NSObject> ds = currentDataSource();
    Strong<NSObject> dg = currentDelegate();
    uikit::VisibleCellReconciler<UITableViewCell> rows;
    // A row that left the visible area hands its cell to the reuse queue.
    rows.retire = [this](UITableViewCell* cell, const LSIndexPathKey& key) { enqueueCell(cell, key); };
    rows.refresh = [this](UITableViewCell* cell, const LSIndexPathKey& key) {
        UITableViewCell::TableContext c = contextForRow(key.section, key.row);
        // Rows that stay are touched just where something differs, so plain scrolling does not
        // restyle cells or set equal frames.
        if (!sameContext(c, cell->tableContext())) cell->applyTableContext(c);
        CGRect f = cellFrameForRow(key.section, key.row);
        if (!(cell->frame() == f)) cell->setFrame(f);
    };
    rows.obtain = [this, &ds](const LSIndexPathKey& key, NSIndexPath* path) {
        Strong<UITableViewCell> cell = uikit::sendForObject<UITableViewCell>(ds.get(), selCellForRow(), this, path);
        // A row in view has to have a cell, so a missing one raises, with the row and section in
        // the message.
        if (!cell) {
            NSException::raise(NSInternalInconsistencyException,
                               "UITableView failed to obtain a cell from its dataSource for row " +
                                   std::to_string(key.row) + " of section " + std::to_string(key.section));
        }
        return cell;
    };
    rows.prepare = [this, &dg](UITableViewCell* cell, const LSIndexPathKey& key, NSIndexPath* path) {
        // Style, frame, selection and editing are set before willDisplayCell, so the delegate sees
        // the finished cell and its own changes are not overwritten by these steps.
        cell->applyTableContext(contextForRow(key.section, key.row));
        cell->setFrame(cellFrameForRow(key.section, key.row));
        // Selection is kept by index path and not by cell. A reused cell may bring the state of
        // another row with it, so it is corrected here.
        bool selected = m_selected.count(key) > 0;
        if (cell->isSelected() != selected) cell->setSelected(selected, false);
        // An open swipe also sets m_editing, but for the table alone; while the pull view exists,
        // new cells are not switched to editing mode.
        if (cell->isEditing() != m_editing && !m_pullView) cell->setEditing(m_editing, false);
        if (uikit::responds(dg.get(), SEL_("tableView:willDisplayCell:forRowAtIndexPath:"))) {
            objc::send<void>(dg.get(), SEL_("tableView:willDisplayCell:forRowAtIndexPath:"), this, cell, path);
        }
    };
    rows.reconcile(this, m_backgroundView.get(), m_visibleCells, wanted);

    // Headers and footers in view.
    for (int pass = 0; pass < 2; ++pass) {
        bool footer = pass == 1;
        auto& views = footer ? m_footerViews : m_headerViews;
        std::set<NSInteger> shown;
        for (size_t s = 0; s < m_sections.size(); ++s) {
            NSInteger section = static_cast<NSInteger>(s);
            // Headers use their displayed position, pinned in the plain style, to decide whether
            // they are visible; footers scroll with the content.
            CGRect r = footer ? rectForFooterInSection(section) : displayedHeaderRect(section);
            // Edges that merely touch don't count: with the bounds starting at 100, a footer from
            // 80 to 100 is out of view. Heights of zero never get a view.
            if (r.size.height <= 0 || CGRectGetMaxY(r) <= CGRectGetMinY(b) || CGRectGetMinY(r) >= CGRectGetMaxY(b)) continue;
            shown.insert(section);
            auto it = views.find(section);
            if (it == views.end()) {
                Strong<UIView> view = makeHeaderFooterView(section, footer);
                // Nothing to show for this section. It gets no map entry, so the next pass asks
                // again.
                if (!view) continue;
                it = views.emplace(section, view).first;
                SEL willDisplay = footer ? SEL_("tableView:willDisplayFooterView:forSection:")
                                         : SEL_("tableView:willDisplayHeaderView:forSection:");
                // The frame is in place before the delegate's willDisplay call, and the view joins
                // the table after it.
                view->setFrame(r);
                if (uikit::responds(dg.get(), willDisplay)) objc::send<void>(dg.get(), willDisplay, this, view.get(), section);
            }
            UIView* view = it->second.get();
            if (!(view->frame() == r)) view->setFrame(r);
            // A plain header is raised again on each pass, so cells added since the last one don't
            // cover it while rows scroll beneath.
            if (view->superview() != this) addSubview(view);
            else if (!footer && m_style == UITableViewStylePlain) bringSubviewToFront(view);
        }
        for (auto it = views.begin(); it != views.end();) {
            if (shown.count(it->first)) {
                ++it;
                continue;
            }
            // Held before the erase, which drops the map's own reference. The erase also returns
            // the next valid position for the loop.
            Strong<UIView> view = it->second;
            it = views.erase(it);
            retireHeaderFooter(view);
        }
    }
    // Cells and headers added during this pass would otherwise lie above the open swipe buttons.
    if (m_swipeContainer && m_swipeContainer->superview() == this) bringSubviewToFront(m_swipeContainer);

    // Adding our own subviews marks the table again; that is not a reason for another pass.
    if (!wasMarked) m_needsLayout = false;
}

std::vector<UITableViewCell*> UITableView::visibleCellList() const {
    // Runs a pass if one is due, so the list matches the current offset and not that of the last
    // layout. The pointers are borrowed, and a later pass may retire their cells.
    updateVisibleViewsIfNeeded();
    return uikit::cellsIn(m_visibleCells);
}

Strong<NSArray> UITableView::indexPathsForVisibleRows() const {
    updateVisibleViewsIfNeeded();
    NSArray::Storage out;
    for (const auto& [key, cell] : m_visibleCells) out.emplace_back(key.path());
    return NSArray::arrayWithVector(std::move(out));
}

Strong<NSArray> UITableView::sectionIndexTitles() const {
    Strong<NSObject> ds = currentDataSource();
    // The cast is needed because the message passes the table as a non-const argument.
    return uikit::sendForObject<NSArray>(ds.get(), SEL_("sectionIndexTitlesForTableView:"), const_cast<UITableView*>(this));
}

// ---------------------------------------------------------------------------
// Reuse

void UITableView::registerClassForCellReuseIdentifier(Class cls, NSStringArg identifier) {
    // Sent as a message instead of touching the map here, so a subclass that registers its own
    // method is reached from C++ calls too. The other wrappers in this part work the same way.
    objc::send<void>(this, SEL_("registerClass:forCellReuseIdentifier:"), cls, NSStr(identifier.view()));
}

void UITableView::registerClassForHeaderFooterViewReuseIdentifier(Class cls, NSStringArg identifier) {
    objc::send<void>(this, SEL_("registerClass:forHeaderFooterViewReuseIdentifier:"), cls, NSStr(identifier.view()));
}

Strong<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(NSStringArg identifier) {
    return objc::send<Strong<UITableViewCell>>(this, SEL_("dequeueReusableCellWithIdentifier:"),
                                               NSStr(identifier.view()));
}

Strong<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(NSStringArg identifier, Arg<const NSIndexPath> path) {
    // Differs from the form without a path: it raises when no cell can be made, and sizes the cell
    // for the row.
    return objc::send<Strong<UITableViewCell>>(this, SEL_("dequeueReusableCellWithIdentifier:forIndexPath:"),
                                               NSStr(identifier.view()), const_cast<NSIndexPath*>(path.get()));
}

Strong<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterViewWithIdentifier(NSStringArg identifier) {
    return objc::send<Strong<UITableViewHeaderFooterView>>(this, SEL_("dequeueReusableHeaderFooterViewWithIdentifier:"),
                                                           NSStr(identifier.view()));
}

size_t UITableView::reuseQueueCount(NSStringArg identifier) const {
    // Looks up without inserting, so asking about an unknown identifier leaves no empty queue
    // behind.
    auto it = m_cellQueue.find(identifier.str());
    return it == m_cellQueue.end() ? 0 : it->second.size();
}

// ---------------------------------------------------------------------------
// Selection

Strong<NSIndexPath> UITableView::indexPathForSelectedRow() const {
    if (m_selected.empty()) return nullptr;
    // With several rows selected this is the first in the set's order, not the one tapped last.
    return m_selected.begin()->path();
}

Strong<NSArray> UITableView::indexPathsForSelectedRows() const {
    // Null rather than an empty array when nothing is selected, as in UIKit.
    if (m_selected.empty()) return nullptr;
    NSArray::Storage out;
    for (const auto& k : m_selected) out.emplace_back(k.path());
    return NSArray::arrayWithVector(std::move(out));
}

// ---------------------------------------------------------------------------
// Updates

void UITableView::insertSections(const NSArray* sections, UITableViewRowAnimation animation) {
    // Sections are given as an array of NSNumber. The animation value is passed along, but the
    // method registered here does not use it.
    objc::send<void>(this, SEL_("insertSections:withRowAnimation:"), const_cast<NSArray*>(sections),
                     static_cast<NSInteger>(animation));
}

void UITableView::deleteSections(const NSArray* sections, UITableViewRowAnimation animation) {
    objc::send<void>(this, SEL_("deleteSections:withRowAnimation:"), const_cast<NSArray*>(sections),
                     static_cast<NSInteger>(animation));
}

void UITableView::performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completion) {
    beginUpdates();
    try {
        if (updates) updates();
    } catch (...) {
        // An exception inside the block abandons the whole batch: the depth goes to zero even when
        // batches are nested, and recorded changes are dropped, so a later update starts from a
        // fresh snapshot.
        m_updateDepth = 0;
        m_pending.clear();
        throw;
    }
    endUpdates();
    // Runs synchronously and reports true, as there is no animation to wait for. In a nested call
    // it runs before the outer batch has been committed.
    if (completion) completion(true);
}

void UITableView::commitUpdates() {
    // Taken into locals and cleared before any callback runs, so changes recorded by the data
    // source or delegate from here on start a list of their own.
    std::vector<PendingUpdate> pending = std::move(m_pending);
    m_pending.clear();
    std::vector<NSInteger> before = std::move(m_countsBeforeUpdate);
    m_countsBeforeUpdate.clear();

    std::set<NSInteger> insertedSections, deletedSections, reloadedSections;
    std::map<NSInteger, std::set<NSInteger>> insertedRows, deletedRows, reloadedRows;  // inserts: new indexes; others: old
    // The sets drop duplicates, so deleting the same row twice counts as one deletion in the
    // checks below.
    for (const PendingUpdate& u : pending) {
        switch (u.kind) {
        case PendingUpdate::InsertSection: insertedSections.insert(u.section); break;
        case PendingUpdate::DeleteSection: deletedSections.insert(u.section); break;
        case PendingUpdate::ReloadSection: reloadedSections.insert(u.section); break;
        case PendingUpdate::InsertRow: insertedRows[u.section].insert(u.row); break;
        case PendingUpdate::DeleteRow: deletedRows[u.section].insert(u.row); break;
        case PendingUpdate::ReloadRow: reloadedRows[u.section].insert(u.row); break;
        }
    }

    // The data source's new answers.
    m_geometryValid = false;
    ensureGeometry();
    NSInteger oldCount = static_cast<NSInteger>(before.size());
    NSInteger newCount = static_cast<NSInteger>(m_sections.size());
    NSInteger ins = static_cast<NSInteger>(insertedSections.size()), del = static_cast<NSInteger>(deletedSections.size());
    // The new count must be explained by the recorded changes: three sections with two inserted
    // and one deleted have to give four.
    if (newCount != oldCount + ins - del) raiseSectionUpdate(newCount, oldCount, ins, del);

    // Old section → new section (-1: deleted), in order around the insertions.
    std::vector<NSInteger> sectionMap(static_cast<size_t>(oldCount), -1);
    {
        NSInteger next = 0;
        for (NSInteger o = 0; o < oldCount; ++o) {
            // Example with three old sections, section 0 deleted and one inserted at 1: old 1
            // takes new 0; for old 2, index 1 is taken by the insertion, so it gets 2. The map is
            // -1, 0, 2.
            if (deletedSections.count(o)) continue;
            while (insertedSections.count(next)) ++next;
            sectionMap[static_cast<size_t>(o)] = next++;
        }
    }
    // Row maps per surviving section.
    std::map<NSInteger, std::vector<NSInteger>> rowMaps;
    for (NSInteger o = 0; o < oldCount; ++o) {
        NSInteger n = sectionMap[static_cast<size_t>(o)];
        if (n < 0) continue;
        NSInteger oldRows = before[static_cast<size_t>(o)];
        NSInteger newRows = m_sections[static_cast<size_t>(n)].rows;
        // Insertions are looked up by the section's new number and deletions by its old one,
        // because that is how callers give them.
        const auto& insSet = insertedRows[n];
        const auto& delSet = deletedRows[o];
        // A reloaded section may change its row count freely, so it is exempt from the check.
        if (!reloadedSections.count(o)) {
            NSInteger i = static_cast<NSInteger>(insSet.size()), d = static_cast<NSInteger>(delSet.size());
            if (newRows != oldRows + i - d) raiseRowUpdate(n, newRows, oldRows, i, d);
        }
        std::vector<NSInteger> map(static_cast<size_t>(oldRows), -1);
        NSInteger next = 0;
        for (NSInteger r = 0; r < oldRows; ++r) {
            // The same walk as for sections. Four old rows with row 1 deleted and one inserted at
            // 0 give the map 1, -1, 2, 3.
            if (delSet.count(r)) continue;
            while (insSet.count(next)) ++next;
            // A reloaded section is not checked for its count and may have shrunk, so old rows
            // beyond its new end are treated as gone.
            map[static_cast<size_t>(r)] = next < newRows ? next : -1;
            ++next;
        }
        rowMaps[o] = std::move(map);
    }

    // Visible cells follow their rows; cells of removed and reloaded rows leave.
    std::map<LSIndexPathKey, Strong<UITableViewCell>> moved;
    std::vector<std::pair<Strong<UITableViewCell>, LSIndexPathKey>> leaving;
    for (auto& [key, cell] : m_visibleCells) {
        // The negative section marks a cell that has no place in the new layout.
        LSIndexPathKey to{-1, -1};
        // Cells of reloaded rows and sections leave even though the row still exists; that makes
        // the coming pass ask the data source for new ones.
        if (key.section < oldCount && !reloadedSections.count(key.section) && !reloadedRows[key.section].count(key.row)) {
            NSInteger n = sectionMap[static_cast<size_t>(key.section)];
            const auto& map = rowMaps[key.section];
            if (n >= 0 && key.row < static_cast<NSInteger>(map.size()) && map[static_cast<size_t>(key.row)] >= 0) {
                to = LSIndexPathKey{n, map[static_cast<size_t>(key.row)]};
            }
        }
        // Kept cells are not asked for again, so they show their old content in the new place.
        if (to.section >= 0) moved[to] = cell;
        else leaving.emplace_back(cell, key);
    }
    m_visibleCells = std::move(moved);
    // Done after m_visibleCells has its new content, because enqueueCell calls the delegate, which
    // may query the table.
    for (auto& [cell, key] : leaving) enqueueCell(cell, key);

    std::set<LSIndexPathKey> selected;
    // Selection moves with its rows. Reloaded rows are not left out here, so they stay selected
    // and their new cells are marked in the pass below.
    for (const auto& key : m_selected) {
        if (key.section >= oldCount) continue;
        NSInteger n = sectionMap[static_cast<size_t>(key.section)];
        const auto& map = rowMaps[key.section];
        if (n < 0 || key.row >= static_cast<NSInteger>(map.size()) || map[static_cast<size_t>(key.row)] < 0) continue;
        selected.insert(LSIndexPathKey{n, map[static_cast<size_t>(key.row)]});
    }
    m_selected = std::move(selected);

    for (auto* views : {&m_headerViews, &m_footerViews}) {
        std::map<NSInteger, Strong<UIView>> kept;
        for (auto& [section, view] : *views) {
            NSInteger n = section < oldCount ? sectionMap[static_cast<size_t>(section)] : -1;
            // Surviving headers and footers move to their section's new number. Those of deleted
            // and reloaded sections are retired, and the pass below makes new ones where needed.
            if (n >= 0 && !reloadedSections.count(section)) kept[n] = view;
            else retireHeaderFooter(view);
        }
        *views = std::move(kept);
    }
    m_visibleDirty = true;
    // Runs at once instead of waiting for layout, so cells and frames match the new data when the
    // update call returns.
    updateVisibleViews();
}

// ---------------------------------------------------------------------------
// Scrolling

void UITableView::scrollRectToVisibleContent(const CGRect& rect, UITableViewScrollPosition position) {
    CGRect b = bounds();
    UIEdgeInsets inset = adjustedContentInset();
    CGFloat viewTop = b.origin.y + inset.top;
    // The area between the insets, where content is not covered by bars.
    CGFloat viewHeight = b.size.height - inset.top - inset.bottom;
    CGFloat y = b.origin.y;
    switch (position) {
    case UITableViewScrollPositionTop: y = rect.origin.y - inset.top; break;
    case UITableViewScrollPositionMiddle: y = CGRectGetMidY(rect) - inset.top - viewHeight / 2; break;
    case UITableViewScrollPositionBottom: y = CGRectGetMaxY(rect) - inset.top - viewHeight; break;
    case UITableViewScrollPositionNone:
        // Moves just as far as needed, and not at all for a row in full view. With a height of
        // 600, insets of 100 and 50 and an offset of 0, the visible part runs from 100 to 550. A
        // row from 800 to 844 then gives 844 - 100 - 450 = 294, which puts its bottom edge at the
        // lower inset.
        if (rect.origin.y < viewTop) y = rect.origin.y - inset.top;
        else if (CGRectGetMaxY(rect) > viewTop + viewHeight) y = CGRectGetMaxY(rect) - inset.top - viewHeight;
        break;
    }
    CGFloat minY = -inset.top;
    // The max keeps the upper limit from falling below the lower one, which std::clamp requires.
    // Content shorter than the table therefore stays at the top.
    CGFloat maxY = std::max(minY, m_contentHeight + inset.bottom - b.size.height);
    y = std::clamp(y, minY, maxY);
    if (y != b.origin.y) setContentOffset(CGPoint{contentOffset().x, y});
}

// ---------------------------------------------------------------------------
// Test helpers

bool UITableView::simulateTapRow(Arg<const NSIndexPath> pathIn) {
    if (!validPath(pathIn)) return false;
    Strong<NSIndexPath> path(const_cast<NSIndexPath*>(pathIn.get()));
    // An open swipe sets m_editing too, so it is exempt from the rule that blocks selection while
    // editing.
    if (!m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing && !m_pullView)) return false;
    // Scrolls the row into view and lays out before the tap, so that there is a cell to highlight.
    scrollRectToVisibleContent(rectForRowAtIndexPath(path), UITableViewScrollPositionNone);
    updateVisibleViewsIfNeeded();
    Strong<NSObject> dg = currentDelegate();
    if (uikit::responds(dg.get(), SEL_("tableView:shouldHighlightRowAtIndexPath:")) &&
        !objc::send<bool>(dg.get(), SEL_("tableView:shouldHighlightRowAtIndexPath:"), this, path.get())) {
        return false;
    }
    // Held through the delegate calls, any of which may reload the table and release the cell.
    Strong<UITableViewCell> cell(cellForRowAtIndexPath(path));
    if (cell) cell->setHighlighted(true, false);
    if (uikit::responds(dg.get(), SEL_("tableView:didHighlightRowAtIndexPath:"))) {
        objc::send<void>(dg.get(), SEL_("tableView:didHighlightRowAtIndexPath:"), this, path.get());
    }
    if (cell) cell->setHighlighted(false, false);
    if (uikit::responds(dg.get(), SEL_("tableView:didUnhighlightRowAtIndexPath:"))) {
        objc::send<void>(dg.get(), SEL_("tableView:didUnhighlightRowAtIndexPath:"), this, path.get());
    }
    Strong<NSIndexPath> target = path;
    if (uikit::responds(dg.get(), SEL_("tableView:willSelectRowAtIndexPath:"))) {
        target = uikit::sendForObject<NSIndexPath>(dg.get(), SEL_("tableView:willSelectRowAtIndexPath:"), this, path.get());
        // The delegate may refuse with null or name another row. From here on `target` counts, not
        // the tapped path.
        if (!target || !validPath(target)) return false;
    }
    auto deselect = [&](const LSIndexPathKey& key) {
        Strong<NSIndexPath> p = key.path();
        if (uikit::responds(dg.get(), SEL_("tableView:willDeselectRowAtIndexPath:"))) {
            Strong<NSIndexPath> w = uikit::sendForObject<NSIndexPath>(dg.get(), SEL_("tableView:willDeselectRowAtIndexPath:"), this, p.get());
            // A null answer keeps the row selected and skips the didDeselect call as well.
            if (!w) return;
        }
        m_selected.erase(key);
        if (auto it = m_visibleCells.find(key); it != m_visibleCells.end()) it->second->setSelected(false, false);
        if (uikit::responds(dg.get(), SEL_("tableView:didDeselectRowAtIndexPath:"))) {
            objc::send<void>(dg.get(), SEL_("tableView:didDeselectRowAtIndexPath:"), this, p.get());
        }
    };
    LSIndexPathKey targetKey = LSIndexPathKey::of(target);
    // With multiple selection a second tap on a row takes it out again, and the answer is false
    // because it ends up unselected.
    if (m_allowsMultipleSelection && m_selected.count(targetKey)) {
        deselect(targetKey);
        return false;
    }
    if (!m_allowsMultipleSelection) {
        // Collected first, because deselect erases from m_selected and would disturb a loop over
        // it.
        std::vector<LSIndexPathKey> others;
        for (const auto& k : m_selected) {
            if (!(k == targetKey)) others.push_back(k);
        }
        // The old rows are deselected, with their delegate calls, before the new one is selected.
        for (const auto& k : others) deselect(k);
    }
    m_selected.insert(targetKey);
    if (auto it = m_visibleCells.find(targetKey); it != m_visibleCells.end()) it->second->setSelected(true, false);
    if (uikit::responds(dg.get(), SEL_("tableView:didSelectRowAtIndexPath:"))) {
        objc::send<void>(dg.get(), SEL_("tableView:didSelectRowAtIndexPath:"), this, target.get());
    }
    // Read again instead of answering true, as the delegate may have deselected the row or
    // reloaded the table in didSelect.
    return m_selected.count(targetKey) > 0;
}

UIView* UITableView::simulateSwipeRow(Arg<const NSIndexPath> pathIn, bool leading) {
    // One swipe at a time: an open one is closed, and its delegate told, before the new row is
    // even checked.
    if (m_pullView) endSwipe();
    if (!validPath(pathIn)) return nullptr;
    Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(pathIn->row(), pathIn->section());
    Strong<NSObject> ds = currentDataSource();
    Strong<NSObject> dg = currentDelegate();
    if (uikit::responds(ds.get(), SEL_("tableView:canEditRowAtIndexPath:")) &&
        !objc::send<bool>(ds.get(), SEL_("tableView:canEditRowAtIndexPath:"), this, path.get())) {
        return nullptr;
    }
    SEL configSel = leading ? SEL_("tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:")
                            : SEL_("tableView:trailingSwipeActionsConfigurationForRowAtIndexPath:");
    Strong<UISwipeActionsConfiguration> config;
    bool answered = uikit::responds(dg.get(), configSel);
    if (answered) config = uikit::sendForObject<UISwipeActionsConfiguration>(dg.get(), configSel, this, path.get());
    // Fallback for trailing swipes: when the delegate gives no configuration, a data source that
    // can commit edits gets a single Delete button, unless the delegate's editing style for the
    // row is something other than delete.
    if (!config && !leading && uikit::responds(ds.get(), SEL_("tableView:commitEditingStyle:forRowAtIndexPath:"))) {
        NSInteger style = UITableViewCellEditingStyleDelete;
        if (uikit::responds(dg.get(), SEL_("tableView:editingStyleForRowAtIndexPath:"))) {
            style = objc::send<NSInteger>(dg.get(), SEL_("tableView:editingStyleForRowAtIndexPath:"), this, path.get());
        }
        if (style == UITableViewCellEditingStyleDelete) {
            // The handler holds the table weakly and looks up the data source when it runs, so a
            // kept action does not keep the table alive and uses the current source.
            Weak<UITableView> weakSelf(this);
            auto action = UIContextualAction::contextualActionWithStyle(
                UIContextualActionStyleDestructive, "Delete",
                [weakSelf, path](UIContextualAction*, UIView*, UIContextualActionCompletion* completion) {
                    Strong<UITableView> table = weakSelf.lock();
                    if (table) {
                        Strong<NSObject> source = table->currentDataSource();
                        if (uikit::responds(source.get(), SEL_("tableView:commitEditingStyle:forRowAtIndexPath:"))) {
                            objc::send<void>(source.get(), SEL_("tableView:commitEditingStyle:forRowAtIndexPath:"),
                                             table.get(), static_cast<NSInteger>(UITableViewCellEditingStyleDelete),
                                             path.get());
                        }
                    }
                    if (completion) (*completion)(true);
                });
            config = UISwipeActionsConfiguration::configurationWithActions({action});
        }
    }
    // Up to here no swipe state has changed, so a refused swipe leaves nothing to undo.
    if (!config || config->actionList().empty()) return nullptr;

    if (uikit::responds(dg.get(), SEL_("tableView:willBeginEditingRowAtIndexPath:"))) {
        objc::send<void>(dg.get(), SEL_("tableView:willBeginEditingRowAtIndexPath:"), this, path.get());
    }
    m_editing = true;
    m_swipePath = path;
    m_swipeConfiguration = config;
    m_swipeLeading = leading;

    // Brings the row into view before its frame is used and the container is added.
    scrollRectToVisibleContent(rectForRowAtIndexPath(path), UITableViewScrollPositionNone);
    updateVisibleViewsIfNeeded();
    CGRect rowFrame = cellFrameForRow(path->section(), path->row());
    m_swipeContainer = UIView::make<UITableViewCellSwipeContainerView>(rowFrame);
    // The container has the row's frame and clips, so the buttons cannot show outside the row.
    m_swipeContainer->setClipsToBounds(true);
    addSubview(m_swipeContainer);

    const auto& actions = config->actionList();
    CGFloat width = kSwipeButtonWidth * static_cast<CGFloat>(actions.size());
    CGFloat h = rowFrame.size.height;
    // Leading buttons start at the left edge and trailing ones end at the right: two actions on a
    // row 375 wide take 148 points and start at x = 227.
    CGFloat x = leading ? 0 : rowFrame.size.width - width;
    Strong<UISwipeActionPullView> pull = UIView::make<UISwipeActionPullView>(CGRect{{x, 0}, {width, h}});
    for (size_t i = 0; i < actions.size(); ++i) {
        // The first action lies nearest the edge on either side. With two trailing actions, action
        // 0 sits at x = 74 within the pull view and action 1 at 0.
        UIContextualAction* action = actions[i].get();
        CGFloat bx = leading ? kSwipeButtonWidth * static_cast<CGFloat>(i)
                             : width - kSwipeButtonWidth * static_cast<CGFloat>(i + 1);
        Strong<UISwipeActionStandardButton> button =
            UIView::make<UISwipeActionStandardButton>(CGRect{{bx, 0}, {kSwipeButtonWidth, h}});
        button->configureWithAction(action);
        pull->addSubview(button);
        pull->addButton(button);
    }
    pull->setBackgroundColor(actions.front()->backgroundColor());
    m_swipeContainer->addSubview(pull);
    m_pullView = pull;
    return m_pullView.get();
}

bool UITableView::tapSwipeAction(NSUInteger index) {
    auto* pull = dynamic_cast<UISwipeActionPullView*>(m_pullView.get());
    // The configuration is checked along with the pull view; an index past the last action is
    // refused.
    if (!pull || !m_swipeConfiguration || index >= m_swipeConfiguration->actionList().size()) return false;
    // Held strongly, because performing the action may end the swipe, which drops the
    // configuration that owns it.
    Strong<UIContextualAction> action = m_swipeConfiguration->actionList()[index];
    Strong<UIView> button(index < pull->buttons().size() ? pull->buttons()[index].get() : nullptr);
    Weak<UITableView> weakSelf(this);
    Strong<UIView> pullKeep(pull);
    // The completion may arrive late. The comparison makes sure that it closes its own swipe and
    // not a newer one, and holding the old pull view keeps its address from being reused in the
    // meantime.
    action->perform(button, [weakSelf, pullKeep](bool) {
        Strong<UITableView> table = weakSelf.lock();
        if (table && table->m_pullView == pullKeep) table->endSwipe();
    });
    return true;
}

void UITableView::endSwipe() {
    // Makes repeated calls harmless; callers such as reloadData don't check for an open swipe
    // first.
    if (!m_pullView) return;
    Strong<UIView> pull = m_pullView;
    // The path is saved for the delegate call because the member is cleared first. By the time
    // didEndEditing arrives the swipe is fully closed, so the delegate may reload or start another
    // one.
    Strong<NSIndexPath> path = m_swipePath;
    pull->setBackgroundColor(UIColor::clearColor());
    if (m_swipeContainer) m_swipeContainer->removeFromSuperview();
    m_swipeContainer = nullptr;
    m_pullView = nullptr;
    m_swipeConfiguration = nullptr;
    m_swipePath = nullptr;
    m_editing = false;
    Strong<NSObject> dg = currentDelegate();
    if (uikit::responds(dg.get(), SEL_("tableView:didEndEditingRowAtIndexPath:"))) {
        objc::send<void>(dg.get(), SEL_("tableView:didEndEditingRowAtIndexPath:"), this, path.get());
    }
}

// ---------------------------------------------------------------------------
// Registered methods

struct UITableViewImpl {
    static void UITableView_setupClass(Class cls);

static Strong<UITableView> Table_initWithFrameStyle(UITableView* self, SEL, CGRect frame, NSInteger style) {
    // Set before the base initializer, so code that runs during it sees the right style. Values
    // outside 0 to 2 are clamped: 7 becomes 2.
    self->m_style = static_cast<UITableViewStyle>(std::clamp<NSInteger>(style, 0, 2));
    Strong<UIView> base = objc::sendSuper<Strong<UIView>>(self, UITableView::class_(), SEL_("initWithFrame:"), frame);
    if (!base) return nullptr;
    self->setBackgroundColor(self->m_style == UITableViewStylePlain ? UIColor::systemBackgroundColor()
                                                                    : UIColor::systemGroupedBackgroundColor());
    self->m_visibleDirty = true;
    return Strong<UITableView>(self);
}

static Strong<UIView> Table_initWithFrame(UITableView* self, SEL, CGRect frame) {
    // Goes through the two-argument form, so both initializers share one path.
    return self->initWithFrame(frame, UITableViewStylePlain);
}

static NSInteger Table_style(UITableView* self, SEL) { return self->m_style; }
static NSObject* Table_dataSource(UITableView* self, SEL) { return self->m_dataSource.borrow(); }
static void Table_setDataSource(UITableView* self, SEL, NSObject* dataSource) {
    self->m_dataSource = dataSource;
    // Counts, titles and cells come from this object, so what was cached from the old one no
    // longer holds.
    self->invalidateGeometry();
}
static void Table_setDelegate(UITableView* self, SEL, NSObject* delegate) {
    // The base class stores the delegate; the table adds that heights and header views may now
    // differ.
    objc::sendSuper<void>(self, UITableView::class_(), SEL_("setDelegate:"), delegate);
    self->invalidateGeometry();
}

static void Table_layoutSubviews(UITableView* self, SEL) {
    objc::sendSuper<void>(self, UITableView::class_(), SEL_("layoutSubviews"));
    // Runs a full pass without testing whether one is needed, since a layout request can come from
    // changes the dirty flag does not record.
    self->updateVisibleViews();
}

static void Table_reloadData(UITableView* self, SEL) {
    // A swipe refers to a row by its index path, which may mean another row after the reload.
    self->endSwipe();
    std::vector<std::pair<Strong<UITableViewCell>, LSIndexPathKey>> cells;
    // The map is emptied before the cells are retired, because enqueueCell calls the delegate, and
    // a query from there must not meet a map that is being walked.
    for (auto& [key, cell] : self->m_visibleCells) cells.emplace_back(cell, key);
    self->m_visibleCells.clear();
    for (auto& [cell, key] : cells) self->enqueueCell(cell, key);
    for (auto* views : {&self->m_headerViews, &self->m_footerViews}) {
        std::map<NSInteger, Strong<UIView>> old = std::move(*views);
        views->clear();
        for (auto& [section, view] : old) self->retireHeaderFooter(view);
    }
    // A reload forgets the selection without deselect calls to the delegate. The data source
    // itself is asked at the next layout or query, not here.
    self->m_selected.clear();
    self->m_visibleDirty = true;
    self->invalidateGeometry();
}

static NSInteger Table_numberOfSections(UITableView* self, SEL) {
    self->ensureGeometry();
    // Answers from the cache; the data source is asked just when the geometry is stale.
    return static_cast<NSInteger>(self->m_sections.size());
}

static NSInteger Table_numberOfRowsInSection(UITableView* self, SEL, NSInteger section) {
    self->ensureGeometry();
    if (section < 0 || section >= static_cast<NSInteger>(self->m_sections.size())) return 0;
    return self->m_sections[static_cast<size_t>(section)].rows;
}

static Strong<NSArray> Table_visibleCells(UITableView* self, SEL) {
    NSArray::Storage out;
    // The array holds the cells strongly, unlike the borrowed pointers it is built from.
    for (UITableViewCell* c : self->visibleCellList()) out.emplace_back(c);
    return NSArray::arrayWithVector(std::move(out));
}

static UITableViewCell* Table_cellForRowAtIndexPath(UITableView* self, SEL, NSIndexPath* path) {
    if (!path) return nullptr;
    self->updateVisibleViewsIfNeeded();
    auto it = self->m_visibleCells.find(LSIndexPathKey::of(path));
    // Null for a row that is out of view, even if it exists.
    return it == self->m_visibleCells.end() ? nullptr : it->second.get();
}

static Strong<NSIndexPath> Table_indexPathForCell(UITableView* self, SEL, UITableViewCell* cell) {
    if (!cell) return nullptr;
    // Searches the cells tracked now and runs no pass first, so the answer is the path under which
    // the cell is currently shown.
    for (const auto& [key, c] : self->m_visibleCells) {
        if (c.get() == cell) return key.path();
    }
    return nullptr;
}

static UIView* Table_headerViewForSection(UITableView* self, SEL, NSInteger section) {
    self->updateVisibleViewsIfNeeded();
    auto it = self->m_headerViews.find(section);
    return it == self->m_headerViews.end() ? nullptr : it->second.get();
}

static UIView* Table_footerViewForSection(UITableView* self, SEL, NSInteger section) {
    self->updateVisibleViewsIfNeeded();
    auto it = self->m_footerViews.find(section);
    return it == self->m_footerViews.end() ? nullptr : it->second.get();
}

static UIView* Table_backgroundView(UITableView* self, SEL) { return self->m_backgroundView.get(); }
static void Table_setBackgroundView(UITableView* self, SEL, UIView* view) {
    if (self->m_backgroundView == view) return;
    if (self->m_backgroundView && self->m_backgroundView->superview() == self) self->m_backgroundView->removeFromSuperview();
    self->m_backgroundView = view;
    if (view) {
        view->setFrame(self->bounds());
        // Index 0 puts it behind the rows and headers.
        self->insertSubview(view, 0);
    }
}

static UIView* Table_tableHeaderView(UITableView* self, SEL) { return self->m_tableHeaderView.get(); }
static void Table_setTableHeaderView(UITableView* self, SEL, UIView* view) {
    if (self->m_tableHeaderView == view) return;
    if (self->m_tableHeaderView && self->m_tableHeaderView->superview() == self) self->m_tableHeaderView->removeFromSuperview();
    self->m_tableHeaderView = view;
    if (view) {
        // The caller sets the height through the view's frame; the width is replaced by the
        // table's.
        view->setFrame(CGRect{{0, 0}, {self->bounds().size.width, view->frame().size.height}});
        self->addSubview(view);
    }
    // Marking the views dirty is enough, since each pass recomputes positions from the outer
    // views' heights; row heights need not be asked for again.
    self->m_visibleDirty = true;
    self->setNeedsLayout();
}

static UIView* Table_tableFooterView(UITableView* self, SEL) { return self->m_tableFooterView.get(); }
static void Table_setTableFooterView(UITableView* self, SEL, UIView* view) {
    if (self->m_tableFooterView == view) return;
    if (self->m_tableFooterView && self->m_tableFooterView->superview() == self) self->m_tableFooterView->removeFromSuperview();
    self->m_tableFooterView = view;
    // Its place depends on where the last section ends, so the next pass sets the frame.
    if (view) self->addSubview(view);
    self->m_visibleDirty = true;
    self->setNeedsLayout();
}

static CGFloat Table_sectionHeaderTopPadding(UITableView* self, SEL) { return self->m_sectionHeaderTopPadding; }
static void Table_setSectionHeaderTopPadding(UITableView* self, SEL, CGFloat padding) {
    self->m_sectionHeaderTopPadding = padding;
    self->m_visibleDirty = true;
    self->setNeedsLayout();
}

static bool Table_isEditing(UITableView* self, SEL) { return self->m_editing; }
static void Table_setEditingAnimated(UITableView* self, SEL, bool editing, bool animated) {
    if (!editing && self->m_pullView) {
        // Ending editing closes a row's swipe actions, as UIKit does.
        self->endSwipe();
        // endSwipe has already reset m_editing, and a swipe does not put the cells in editing
        // mode, so there is nothing left to change.
        return;
    }
    if (self->m_editing == editing) return;
    self->m_editing = editing;
    // Reaches the cells on screen; rows that come into view later get the state in
    // updateVisibleViews.
    for (auto& [key, cell] : self->m_visibleCells) cell->setEditing(editing, animated);
}
static void Table_setEditing(UITableView* self, SEL, bool editing) { self->setEditing(editing, false); }

static void Table_selectRow(UITableView* self, SEL, NSIndexPath* path, bool animated, NSInteger position) {
    if (!path) {
        // A null path clears the selection. The loop runs over a copy, because deselecting erases
        // from the set.
        for (const auto& key : std::set<LSIndexPathKey>(self->m_selected)) self->deselectRowAtIndexPath(key.path(), animated);
        return;
    }
    if (!self->validPath(path)) return;
    LSIndexPathKey key = LSIndexPathKey::of(path);
    if (!self->m_allowsMultipleSelection) {
        for (const auto& other : std::set<LSIndexPathKey>(self->m_selected)) {
            if (!(other == key)) self->deselectRowAtIndexPath(other.path(), animated);
        }
    }
    // Selecting from code sends no will or did messages, in contrast to simulateTapRow.
    self->m_selected.insert(key);
    if (position != UITableViewScrollPositionNone) {
        self->scrollRectToVisibleContent(self->rectForRowAtIndexPath(path), static_cast<UITableViewScrollPosition>(position));
    }
    // A row that is out of view has no cell yet; it is marked selected when its cell is prepared
    // for display.
    if (auto it = self->m_visibleCells.find(key); it != self->m_visibleCells.end()) it->second->setSelected(true, animated);
}

static void Table_deselectRow(UITableView* self, SEL, NSIndexPath* path, bool animated) {
    if (!path) return;
    LSIndexPathKey key = LSIndexPathKey::of(path);
    // The path is not checked against the data, so a selection left on an outdated path can still
    // be removed. The delegate is not told.
    self->m_selected.erase(key);
    if (auto it = self->m_visibleCells.find(key); it != self->m_visibleCells.end()) it->second->setSelected(false, animated);
}

static void Table_scrollToRow(UITableView* self, SEL, NSIndexPath* path, NSInteger position, bool) {
    if (!self->validPath(path)) {
        // An out-of-range path raises here, whereas selecting such a row is ignored. A null path
        // does nothing.
        if (path) NSException::raise(NSRangeException, "Attempted to scroll the table view to an out-of-bounds row");
        return;
    }
    self->scrollRectToVisibleContent(self->rectForRowAtIndexPath(path), static_cast<UITableViewScrollPosition>(position));
}

static void Table_registerCellClass(UITableView* self, SEL, Class cls, NSString* identifier) {
    if (!identifier) return;
    // Registering again replaces the class. A null class has the same effect as none, because
    // dequeuing tests for it.
    self->m_cellClasses[std::string(identifier->view())] = cls;
}

static void Table_registerHeaderFooterClass(UITableView* self, SEL, Class cls, NSString* identifier) {
    if (!identifier) return;
    self->m_headerFooterClasses[std::string(identifier->view())] = cls;
}

static Strong<UITableViewCell> Table_dequeueCell(UITableView* self, SEL, NSString* identifier) {
    if (!identifier) return nullptr;
    std::string key(identifier->view());
    auto& queue = self->m_cellQueue[key];
    if (!queue.empty()) {
        // The cell retired last is reused first. It is taken out of the queue before
        // prepareForReuse runs, so a nested dequeue cannot hand out the same cell.
        Strong<UITableViewCell> cell = queue.back();
        queue.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto it = self->m_cellClasses.find(key);
    // Null tells the caller to make a cell itself; just the form with an index path treats this as
    // an error.
    if (it == self->m_cellClasses.end() || !it->second) return nullptr;
    return UITableViewCell::makeOfClass(it->second, UITableViewCellStyleDefault, identifier);
}

static Strong<UITableViewCell> Table_dequeueCellForIndexPath(UITableView* self, SEL, NSString* identifier, NSIndexPath* path) {
    Strong<UITableViewCell> cell = Table_dequeueCell(self, nullptr, identifier);
    if (!cell) {
        NSException::raise(NSInternalInconsistencyException,
                           "unable to dequeue a cell with identifier " +
                               (identifier ? std::string(identifier->view()) : std::string("(null)")) +
                               " - must register a nib or a class for the identifier or connect a prototype cell in a "
                               "storyboard");
    }
    // Gives the cell its final size before the data source fills it, so content that depends on
    // the width can be laid out at once. An invalid path leaves the frame as it is.
    if (self->validPath(path)) cell->setFrame(self->cellFrameForRow(path->section(), path->row()));
    return cell;
}

static Strong<UITableViewHeaderFooterView> Table_dequeueHeaderFooter(UITableView* self, SEL, NSString* identifier) {
    if (!identifier) return nullptr;
    std::string key(identifier->view());
    auto& queue = self->m_headerFooterQueue[key];
    if (!queue.empty()) {
        Strong<UITableViewHeaderFooterView> view = queue.back();
        queue.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto it = self->m_headerFooterClasses.find(key);
    // Null is an expected result: makeHeaderFooterView then creates its own title view.
    if (it == self->m_headerFooterClasses.end() || !it->second) return nullptr;
    return UITableViewHeaderFooterView::makeOfClass(it->second, identifier);
}

static void Table_beginUpdates(UITableView* self, SEL) {
    // Nested calls just count; the snapshot belongs to the outermost one.
    if (self->m_updateDepth++ > 0) return;
    // Takes the row counts from the cached geometry, and asks for them now if that is stale. So
    // the data should still be in its old state when a batch begins, or the old counts would
    // already include the changes.
    self->ensureGeometry();
    self->m_countsBeforeUpdate.clear();
    for (const auto& sd : self->m_sections) self->m_countsBeforeUpdate.push_back(sd.rows);
    self->m_pending.clear();
}

static void Table_endUpdates(UITableView* self, SEL) {
    // An end without a begin is ignored.
    if (self->m_updateDepth <= 0) return;
    if (--self->m_updateDepth > 0) return;
    self->commitUpdates();
}

static void recordUpdates(UITableView* self, std::vector<UITableView::PendingUpdate> updates) {
    // A single insert or delete outside a batch forms a batch of its own and commits before it
    // returns, so the data source must already give the new counts by then. Inside a batch the
    // change is just recorded.
    bool own = self->m_updateDepth == 0;
    if (own) self->beginUpdates();
    for (auto& u : updates) self->m_pending.push_back(u);
    if (own) self->endUpdates();
}

static std::vector<UITableView::PendingUpdate> rowUpdates(const NSArray* paths, UITableView::PendingUpdate::Kind kind) {
    std::vector<UITableView::PendingUpdate> out;
    for (const auto& k : pathsIn(paths)) out.push_back({kind, k.section, k.row});
    return out;
}

static std::vector<UITableView::PendingUpdate> sectionUpdates(const NSArray* sections, UITableView::PendingUpdate::Kind kind) {
    std::vector<UITableView::PendingUpdate> out;
    // The row is a filler; commitUpdates reads just the section for these kinds.
    for (NSInteger s : numbersIn(sections)) out.push_back({kind, s, 0});
    return out;
}

static void Table_insertRows(UITableView* self, SEL, NSArray* paths, NSInteger) {
    recordUpdates(self, rowUpdates(paths, UITableView::PendingUpdate::InsertRow));
}
static void Table_deleteRows(UITableView* self, SEL, NSArray* paths, NSInteger) {
    recordUpdates(self, rowUpdates(paths, UITableView::PendingUpdate::DeleteRow));
}
static void Table_reloadRows(UITableView* self, SEL, NSArray* paths, NSInteger) {
    recordUpdates(self, rowUpdates(paths, UITableView::PendingUpdate::ReloadRow));
}
static void Table_insertSections(UITableView* self, SEL, NSArray* sections, NSInteger) {
    recordUpdates(self, sectionUpdates(sections, UITableView::PendingUpdate::InsertSection));
}
static void Table_deleteSections(UITableView* self, SEL, NSArray* sections, NSInteger) {
    recordUpdates(self, sectionUpdates(sections, UITableView::PendingUpdate::DeleteSection));
}
static void Table_reloadSections(UITableView* self, SEL, NSArray* sections, NSInteger) {
    recordUpdates(self, sectionUpdates(sections, UITableView::PendingUpdate::ReloadSection));
}

};

// Connects the selectors that the C++ wrappers and other callers send to the functions above. A
// wrapper's selector has to match its entry here exactly, colons included. The ivars at the end
// expose fields by their underscore names.
OBJC_CLASS_IMPL_WITH(UITableView, UIScrollView, UITableViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:style:"), &Table_initWithFrameStyle);
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Table_initWithFrame);
    objc::class_addMethod(cls, SEL_("style"), &Table_style);
    objc::class_addMethod(cls, SEL_("dataSource"), &Table_dataSource);
    objc::class_addMethod(cls, SEL_("setDataSource:"), &Table_setDataSource);
    objc::class_addMethod(cls, SEL_("setDelegate:"), &Table_setDelegate);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Table_layoutSubviews);
    objc::class_addMethod(cls, SEL_("reloadData"), &Table_reloadData);
    objc::class_addMethod(cls, SEL_("numberOfSections"), &Table_numberOfSections);
    objc::class_addMethod(cls, SEL_("numberOfRowsInSection:"), &Table_numberOfRowsInSection);
    objc::class_addMethod(cls, SEL_("visibleCells"), &Table_visibleCells);
    objc::class_addMethod(cls, SEL_("cellForRowAtIndexPath:"), &Table_cellForRowAtIndexPath);
    objc::class_addMethod(cls, SEL_("indexPathForCell:"), &Table_indexPathForCell);
    objc::class_addMethod(cls, SEL_("headerViewForSection:"), &Table_headerViewForSection);
    objc::class_addMethod(cls, SEL_("footerViewForSection:"), &Table_footerViewForSection);
    objc::class_addMethod(cls, SEL_("backgroundView"), &Table_backgroundView);
    objc::class_addMethod(cls, SEL_("setBackgroundView:"), &Table_setBackgroundView);
    objc::class_addMethod(cls, SEL_("tableHeaderView"), &Table_tableHeaderView);
    objc::class_addMethod(cls, SEL_("setTableHeaderView:"), &Table_setTableHeaderView);
    objc::class_addMethod(cls, SEL_("tableFooterView"), &Table_tableFooterView);
    objc::class_addMethod(cls, SEL_("setTableFooterView:"), &Table_setTableFooterView);
    objc::class_addMethod(cls, SEL_("sectionHeaderTopPadding"), &Table_sectionHeaderTopPadding);
    objc::class_addMethod(cls, SEL_("setSectionHeaderTopPadding:"), &Table_setSectionHeaderTopPadding);
    objc::class_addMethod(cls, SEL_("isEditing"), &Table_isEditing);
    objc::class_addMethod(cls, SEL_("setEditing:"), &Table_setEditing);
    objc::class_addMethod(cls, SEL_("setEditing:animated:"), &Table_setEditingAnimated);
    objc::class_addMethod(cls, SEL_("selectRowAtIndexPath:animated:scrollPosition:"), &Table_selectRow);
    objc::class_addMethod(cls, SEL_("deselectRowAtIndexPath:animated:"), &Table_deselectRow);
    objc::class_addMethod(cls, SEL_("scrollToRowAtIndexPath:atScrollPosition:animated:"), &Table_scrollToRow);
    objc::class_addMethod(cls, SEL_("registerClass:forCellReuseIdentifier:"), &Table_registerCellClass);
    objc::class_addMethod(cls, SEL_("registerClass:forHeaderFooterViewReuseIdentifier:"), &Table_registerHeaderFooterClass);
    objc::class_addMethod(cls, SEL_("dequeueReusableCellWithIdentifier:"), &Table_dequeueCell);
    objc::class_addMethod(cls, SEL_("dequeueReusableCellWithIdentifier:forIndexPath:"), &Table_dequeueCellForIndexPath);
    objc::class_addMethod(cls, SEL_("dequeueReusableHeaderFooterViewWithIdentifier:"), &Table_dequeueHeaderFooter);
    objc::class_addMethod(cls, SEL_("beginUpdates"), &Table_beginUpdates);
    objc::class_addMethod(cls, SEL_("endUpdates"), &Table_endUpdates);
    objc::class_addMethod(cls, SEL_("insertRowsAtIndexPaths:withRowAnimation:"), &Table_insertRows);
    objc::class_addMethod(cls, SEL_("deleteRowsAtIndexPaths:withRowAnimation:"), &Table_deleteRows);
    objc::class_addMethod(cls, SEL_("reloadRowsAtIndexPaths:withRowAnimation:"), &Table_reloadRows);
    objc::class_addMethod(cls, SEL_("insertSections:withRowAnimation:"), &Table_insertSections);
    objc::class_addMethod(cls, SEL_("deleteSections:withRowAnimation:"), &Table_deleteSections);
    objc::class_addMethod(cls, SEL_("reloadSections:withRowAnimation:"), &Table_reloadSections);
    objc::class_addIvar(cls, "_dataSource", &UITableView::m_dataSource);
    objc::class_addIvar(cls, "_tableHeaderView", &UITableView::m_tableHeaderView);
    objc::class_addIvar(cls, "_tableFooterView", &UITableView::m_tableFooterView);
    objc::class_addIvar(cls, "_backgroundView", &UITableView::m_backgroundView);
    objc::class_addIvar(cls, "_rowHeight", &UITableView::m_rowHeight);
}

Strong<UITableView> UITableView::makeOfClass(Class cls, const CGRect& frame, UITableViewStyle style) {
    // A null class means UITableView itself.
    Strong<NSObject> obj = objc::class_createInstance(cls ? cls : class_());
    auto* table = dynamic_cast<UITableView*>(obj.get());
    // A class that does not derive from UITableView gives null; the object just created is
    // released with `obj`.
    if (!table) return nullptr;
    return table->initWithFrame(frame, style);
}
