#pragma once
// UITableView: rows in sections, driven by a data source and a delegate.
//
// Talking to the data source and delegate. Both are held weakly (the
// delegate is the scroll view's). Every call is sent by selector through the
// runtime, only when the object responds to it; otherwise UIKit's default
// applies. The signatures the table sends (objects as pointers; enums as
// NSInteger; methods answering an object may return Strong<T> or T*):
//
//   data source
//   "numberOfSectionsInTableView:"                     NSInteger(UITableView*)         default 1
//   "tableView:numberOfRowsInSection:"                 NSInteger(UITableView*, NSInteger) required (0 without)
//   "tableView:cellForRowAtIndexPath:"                 UITableViewCell(UITableView*, NSIndexPath*)
//   "tableView:titleForHeaderInSection:"               NSString(UITableView*, NSInteger)
//   "tableView:titleForFooterInSection:"               NSString(UITableView*, NSInteger)
//   "tableView:canEditRowAtIndexPath:"                 bool(UITableView*, NSIndexPath*)  default YES
//   "tableView:commitEditingStyle:forRowAtIndexPath:"  void(UITableView*, NSInteger, NSIndexPath*)
//   "sectionIndexTitlesForTableView:"                  NSArray(UITableView*)
//   delegate
//   "tableView:heightForRowAtIndexPath:"               CGFloat(UITableView*, NSIndexPath*)
//   "tableView:heightForHeaderInSection:"              CGFloat(UITableView*, NSInteger)
//   "tableView:heightForFooterInSection:"              CGFloat(UITableView*, NSInteger)
//   "tableView:viewForHeaderInSection:"                UIView(UITableView*, NSInteger)
//   "tableView:viewForFooterInSection:"                UIView(UITableView*, NSInteger)
//   "tableView:willDisplayCell:forRowAtIndexPath:"     void(UITableView*, UITableViewCell*, NSIndexPath*)
//   "tableView:didEndDisplayingCell:forRowAtIndexPath:" void(UITableView*, UITableViewCell*, NSIndexPath*)
//   "tableView:willDisplayHeaderView:forSection:"      void(UITableView*, UIView*, NSInteger)
//   "tableView:willDisplayFooterView:forSection:"      void(UITableView*, UIView*, NSInteger)
//   "tableView:shouldHighlightRowAtIndexPath:"         bool(UITableView*, NSIndexPath*)  default YES
//   "tableView:didHighlightRowAtIndexPath:", "tableView:didUnhighlightRowAtIndexPath:" void(UITableView*, NSIndexPath*)
//   "tableView:willSelectRowAtIndexPath:"              NSIndexPath(UITableView*, NSIndexPath*)  nil cancels
//   "tableView:didSelectRowAtIndexPath:"               void(UITableView*, NSIndexPath*)
//   "tableView:willDeselectRowAtIndexPath:"            NSIndexPath(UITableView*, NSIndexPath*)
//   "tableView:didDeselectRowAtIndexPath:"             void(UITableView*, NSIndexPath*)
//   "tableView:editingStyleForRowAtIndexPath:"         NSInteger(UITableView*, NSIndexPath*) default delete
//   "tableView:willBeginEditingRowAtIndexPath:"        void(UITableView*, NSIndexPath*)
//   "tableView:didEndEditingRowAtIndexPath:"           void(UITableView*, NSIndexPath*)
//   "tableView:leadingSwipeActionsConfigurationForRowAtIndexPath:"  UISwipeActionsConfiguration(UITableView*, NSIndexPath*)
//   "tableView:trailingSwipeActionsConfigurationForRowAtIndexPath:" UISwipeActionsConfiguration(UITableView*, NSIndexPath*)
//
// When they are asked. Counts, heights, titles of every section and row are
// asked when the table first lays out, after reloadData, after an update
// and when its width changes (and counts whenever numberOfRowsInSection: is
// called with stale data). Cells, header and footer views are asked only for
// what intersects the visible rect (the bounds), when it comes into view.
//
// Heights (points):
// - Rows: the delegate's answer, else rowHeight (44 until set).
//   UITableViewAutomaticDimension from either is 44: the stand-in does not
//   size cells to their content.
// - Headers and footers: the delegate's answer; UITableViewAutomaticDimension,
//   no answer, or in grouped styles exactly 0 (as UIKit treats 0 there) fall
//   back to the default: sectionHeaderHeight / sectionFooterHeight when set;
//   otherwise, with a view from the delegate, that view's frame height when
//   positive; otherwise plain style: 28 with a title or view, 0 without;
//   grouped and inset-grouped: 38 with a title, 18 without.
// - sectionHeaderTopPadding: UITableViewAutomaticDimension until set, which
//   is 22 in plain style and 0 in grouped styles; it is added above every
//   header whose height is positive.
//
// Layout in content coordinates: tableHeaderView at y 0 (its width set to
// the table's, its height kept); then per section: padding, header, rows,
// footer; then tableFooterView. contentSize = (width, the sum). Rows span the
// width, except in inset-grouped style where they are inset by the layout
// margin m on both sides (m = 16 pt, 20 pt when the table is at least 414 pt
// wide) and the first and last rows of a section round their outer corners
// (cornerRadius 10). Headers and footers span the width; in plain style a
// header sticks to the top of the visible rect while its section is in view.
// backgroundView is kept at index 0 with the bounds as its frame. Cells,
// header and footer views are direct subviews of the table.
//
// Defaults: backgroundColor systemBackgroundColor (plain) or
// systemGroupedBackgroundColor (grouped styles); separatorStyle single line,
// separatorColor nil (UIColor separatorColor), separatorInset (0, m, 0, 0).
//
// Reuse: cells that scroll out of view, and every visible cell on
// reloadData, go back to the queue of their reuse identifier (removed from
// the table); dequeueReusableCellWithIdentifier: answers a queued cell (sent
// prepareForReuse) or, for a registered class, a new one made through the
// runtime with "initWithStyle:reuseIdentifier:" (default style), else nil.
// Header and footer views work the same way with their own registry.
//
// Updates: insertRows/deleteRows/insertSections/deleteSections (inside
// beginUpdates/endUpdates or performBatchUpdates, or alone) ask the data
// source again and raise NSInternalInconsistencyException, as UIKit does,
// when the new counts do not equal the old ones plus insertions minus
// deletions. Cells of rows that survive an update keep their cell.
//
// Runtime-dispatched (hooks replace them): "initWithFrame:style:",
// "initWithFrame:", "layoutSubviews", "reloadData", "setDataSource:",
// "dataSource", "setEditing:animated:", "setBackgroundView:",
// "backgroundView", "setTableHeaderView:", "tableHeaderView",
// "setTableFooterView:", "tableFooterView", "cellForRowAtIndexPath:",
// "indexPathForCell:", "visibleCells", "headerViewForSection:",
// "footerViewForSection:", "numberOfSections", "numberOfRowsInSection:",
// "style", "isEditing", "deselectRowAtIndexPath:animated:",
// "selectRowAtIndexPath:animated:scrollPosition:", "reloadRowsAtIndexPaths:withRowAnimation:",
// "reloadSections:withRowAnimation:", "insertRowsAtIndexPaths:withRowAnimation:",
// "deleteRowsAtIndexPaths:withRowAnimation:", "beginUpdates", "endUpdates",
// "dequeueReusableCellWithIdentifier:", "dequeueReusableCellWithIdentifier:forIndexPath:",
// "dequeueReusableHeaderFooterViewWithIdentifier:", "registerClass:forCellReuseIdentifier:",
// "registerClass:forHeaderFooterViewReuseIdentifier:", "scrollToRowAtIndexPath:atScrollPosition:animated:",
// "sectionHeaderTopPadding", "setSectionHeaderTopPadding:".
//
// Test helpers: simulateTapRow (touch down and up on a row: highlight,
// unhighlight, select, didSelect), simulateSwipeRow (the swipe actions of one
// side shown in a "UISwipeActionPullView"), tapSwipeAction, endSwipe.

#include "platform/foundation/NSArray.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UISwipeActionsConfiguration.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

enum UITableViewStyle : NSInteger {
    UITableViewStylePlain = 0,
    UITableViewStyleGrouped = 1,
    UITableViewStyleInsetGrouped = 2,
};

enum UITableViewRowAnimation : NSInteger {
    UITableViewRowAnimationFade = 0,
    UITableViewRowAnimationRight = 1,
    UITableViewRowAnimationLeft = 2,
    UITableViewRowAnimationTop = 3,
    UITableViewRowAnimationBottom = 4,
    UITableViewRowAnimationNone = 5,
    UITableViewRowAnimationMiddle = 6,
    UITableViewRowAnimationAutomatic = 100,
};

enum UITableViewScrollPosition : NSInteger {
    UITableViewScrollPositionNone = 0,
    UITableViewScrollPositionTop = 1,
    UITableViewScrollPositionMiddle = 2,
    UITableViewScrollPositionBottom = 3,
};

enum UITableViewCellSeparatorStyle : NSInteger {
    UITableViewCellSeparatorStyleNone = 0,
    UITableViewCellSeparatorStyleSingleLine = 1,
    UITableViewCellSeparatorStyleSingleLineEtched = 2,
};

/// "Use the default" for heights and the header top padding.
inline constexpr CGFloat UITableViewAutomaticDimension = -1;

/// "_UITableViewCellSwipeContainerView": holds a row's swipe actions, over the row.
class UITableViewCellSwipeContainerView : public UIView {
    OBJC_CLASS(UITableViewCellSwipeContainerView)
public:
    UITableViewCellSwipeContainerView() = default;
};

class UITableView : public UIScrollView {
    OBJC_CLASS(UITableView)
public:
    UITableView() = default;
    ~UITableView() override;

    /// A new table of `cls` (UITableView or a subclass) sent "initWithFrame:style:".
    static Strong<UITableView> makeOfClass(Class cls, const CGRect& frame, UITableViewStyle style);
    static Strong<UITableView> make(const CGRect& frame, UITableViewStyle style = UITableViewStylePlain) {
        return makeOfClass(class_(), frame, style);
    }
    Strong<UITableView> initWithFrame(const CGRect& frame, UITableViewStyle style) {
        return objc::send<Strong<UITableView>>(this, SEL_("initWithFrame:style:"), frame, static_cast<NSInteger>(style));
    }

    UITableViewStyle style() const { return static_cast<UITableViewStyle>(objc::send<NSInteger>(this, SEL_("style"))); }

    // --- data source and delegate (the delegate is the scroll view's)
    NSObject* dataSource() const { return objc::send<NSObject*>(this, SEL_("dataSource")); }
    void setDataSource(NSObject* d) { objc::send<void>(this, SEL_("setDataSource:"), d); }

    // --- counts and geometry
    NSInteger numberOfSections() const { return objc::send<NSInteger>(this, SEL_("numberOfSections")); }
    NSInteger numberOfRowsInSection(NSInteger section) const {
        return objc::send<NSInteger>(this, SEL_("numberOfRowsInSection:"), section);
    }
    /// In content coordinates; CGRectZero for a path out of range.
    CGRect rectForRowAtIndexPath(Arg<const NSIndexPath> path) const;
    /// Padding, header, rows and footer of the section.
    CGRect rectForSection(NSInteger section) const;
    CGRect rectForHeaderInSection(NSInteger section) const;
    CGRect rectForFooterInSection(NSInteger section) const;
    /// The row under a point in content coordinates, or nil.
    Strong<NSIndexPath> indexPathForRowAtPoint(CGPoint p) const;
    /// The rows intersecting a rect in content coordinates.
    Strong<NSArray> indexPathsForRowsInRect(const CGRect& rect) const;

    // --- heights
    CGFloat rowHeight() const { return m_rowHeight; }
    void setRowHeight(CGFloat h) { m_rowHeight = h; invalidateGeometry(); }
    CGFloat estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(CGFloat h) { m_estimatedRowHeight = h; }
    CGFloat sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(CGFloat h) { m_sectionHeaderHeight = h; invalidateGeometry(); }
    CGFloat sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(CGFloat h) { m_sectionFooterHeight = h; invalidateGeometry(); }
    CGFloat estimatedSectionHeaderHeight() const { return m_estimatedSectionHeaderHeight; }
    void setEstimatedSectionHeaderHeight(CGFloat h) { m_estimatedSectionHeaderHeight = h; }
    CGFloat estimatedSectionFooterHeight() const { return m_estimatedSectionFooterHeight; }
    void setEstimatedSectionFooterHeight(CGFloat h) { m_estimatedSectionFooterHeight = h; }
    /// UITableViewAutomaticDimension until set.
    CGFloat sectionHeaderTopPadding() const { return objc::send<CGFloat>(this, SEL_("sectionHeaderTopPadding")); }
    void setSectionHeaderTopPadding(CGFloat p) { objc::send<void>(this, SEL_("setSectionHeaderTopPadding:"), p); }
    /// The padding in effect: automatic resolved for the style.
    CGFloat effectiveSectionHeaderTopPadding() const;
    /// The layout margin rows and headers use (16, or 20 from 414 pt wide).
    CGFloat tableLayoutMargin() const { return LSTableLayoutMargin(bounds().size.width); }

    // --- appearance
    UITableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle s) { m_separatorStyle = s; refreshCellContexts(); }
    /// Nil: UIColor separatorColor.
    UIColor* separatorColor() const { return m_separatorColor.get(); }
    void setSeparatorColor(Arg<UIColor> c) { m_separatorColor = c; refreshCellContexts(); }
    /// (0, m, 0, 0) until set.
    UIEdgeInsets separatorInset() const;
    void setSeparatorInset(const UIEdgeInsets& i) { m_separatorInset = i; m_separatorInsetSet = true; refreshCellContexts(); }
    UIView* backgroundView() const { return objc::send<UIView*>(this, SEL_("backgroundView")); }
    void setBackgroundView(Arg<UIView> v) { objc::send<void>(this, SEL_("setBackgroundView:"), v); }
    UIView* tableHeaderView() const { return objc::send<UIView*>(this, SEL_("tableHeaderView")); }
    void setTableHeaderView(Arg<UIView> v) { objc::send<void>(this, SEL_("setTableHeaderView:"), v); }
    UIView* tableFooterView() const { return objc::send<UIView*>(this, SEL_("tableFooterView")); }
    void setTableFooterView(UIView* v) { objc::send<void>(this, SEL_("setTableFooterView:"), v); }
    Strong<NSArray> sectionIndexTitles() const;

    // --- reuse
    void registerClassForCellReuseIdentifier(Class cls, NSStringArg identifier);
    void registerClassForHeaderFooterViewReuseIdentifier(Class cls, NSStringArg identifier);
    /// A queued cell (sent prepareForReuse), a new one of the registered class, or nil.
    Strong<UITableViewCell> dequeueReusableCellWithIdentifier(NSStringArg identifier);
    /// As above, but a missing registration raises NSInternalInconsistencyException.
    Strong<UITableViewCell> dequeueReusableCellWithIdentifier(NSStringArg identifier, Arg<const NSIndexPath> path);
    Strong<UITableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(NSStringArg identifier);
    /// Cells waiting in the queue of an identifier.
    size_t reuseQueueCount(NSStringArg identifier) const;

    // --- reloading and updates
    void reloadData() { objc::send<void>(this, SEL_("reloadData")); }
    void reloadRowsAtIndexPaths(Arg<const NSArray> paths, UITableViewRowAnimation animation) {
        objc::send<void>(this, SEL_("reloadRowsAtIndexPaths:withRowAnimation:"), const_cast<NSArray*>(paths.get()),
                         static_cast<NSInteger>(animation));
    }
    /// Sections as an array of NSNumbers (the stand-in for NSIndexSet).
    void reloadSections(const NSArray* sections, UITableViewRowAnimation animation) {
        objc::send<void>(this, SEL_("reloadSections:withRowAnimation:"), const_cast<NSArray*>(sections),
                         static_cast<NSInteger>(animation));
    }
    void insertRowsAtIndexPaths(Arg<const NSArray> paths, UITableViewRowAnimation animation) {
        objc::send<void>(this, SEL_("insertRowsAtIndexPaths:withRowAnimation:"), const_cast<NSArray*>(paths.get()),
                         static_cast<NSInteger>(animation));
    }
    void deleteRowsAtIndexPaths(Arg<const NSArray> paths, UITableViewRowAnimation animation) {
        objc::send<void>(this, SEL_("deleteRowsAtIndexPaths:withRowAnimation:"), const_cast<NSArray*>(paths.get()),
                         static_cast<NSInteger>(animation));
    }
    void insertSections(const NSArray* sections, UITableViewRowAnimation animation);
    void deleteSections(const NSArray* sections, UITableViewRowAnimation animation);
    void beginUpdates() { objc::send<void>(this, SEL_("beginUpdates")); }
    void endUpdates() { objc::send<void>(this, SEL_("endUpdates")); }
    /// The updates run inside beginUpdates/endUpdates; completion(YES) follows.
    void performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completion = {});

    // --- visible things
    /// Top to bottom. Brings the visible cells up to date first.
    Strong<NSArray> visibleCells() const { return objc::send<Strong<NSArray>>(this, SEL_("visibleCells")); }
    std::vector<UITableViewCell*> visibleCellList() const;
    Strong<NSArray> indexPathsForVisibleRows() const;
    /// The visible cell of the row, or nil.
    UITableViewCell* cellForRowAtIndexPath(Arg<const NSIndexPath> path) const {
        return objc::send<UITableViewCell*>(this, SEL_("cellForRowAtIndexPath:"), const_cast<NSIndexPath*>(path.get()));
    }
    /// Nil for a cell that is not visible in this table.
    Strong<NSIndexPath> indexPathForCell(Arg<const UITableViewCell> cell) const {
        return objc::send<Strong<NSIndexPath>>(this, SEL_("indexPathForCell:"), const_cast<UITableViewCell*>(cell.get()));
    }
    /// The visible header view of the section (any view the delegate gave, or
    /// the title view the table made), or nil.
    UIView* headerViewForSection(NSInteger section) const {
        return objc::send<UIView*>(this, SEL_("headerViewForSection:"), section);
    }
    UIView* footerViewForSection(NSInteger section) const {
        return objc::send<UIView*>(this, SEL_("footerViewForSection:"), section);
    }
    void scrollToRowAtIndexPath(Arg<const NSIndexPath> path, UITableViewScrollPosition position, bool animated) {
        objc::send<void>(this, SEL_("scrollToRowAtIndexPath:atScrollPosition:animated:"), const_cast<NSIndexPath*>(path.get()),
                         static_cast<NSInteger>(position), animated);
    }

    // --- selection
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool a) { m_allowsSelection = a; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool a) { m_allowsMultipleSelection = a; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool a) { m_allowsSelectionDuringEditing = a; }
    /// No delegate calls, as in UIKit.
    void selectRowAtIndexPath(Arg<const NSIndexPath> path, bool animated, UITableViewScrollPosition position) {
        objc::send<void>(this, SEL_("selectRowAtIndexPath:animated:scrollPosition:"), const_cast<NSIndexPath*>(path.get()),
                         animated, static_cast<NSInteger>(position));
    }
    void deselectRowAtIndexPath(Arg<const NSIndexPath> path, bool animated) {
        objc::send<void>(this, SEL_("deselectRowAtIndexPath:animated:"), const_cast<NSIndexPath*>(path.get()), animated);
    }
    /// The first selected row, or nil.
    Strong<NSIndexPath> indexPathForSelectedRow() const;
    Strong<NSArray> indexPathsForSelectedRows() const;

    // --- editing
    bool isEditing() const { return objc::send<bool>(this, SEL_("isEditing")); }
    void setEditing(bool e, bool animated) { objc::send<void>(this, SEL_("setEditing:animated:"), e, animated); }

    // --- test helpers
    /// A tap on the row: unless selection is off (or the delegate refuses to
    /// highlight): setHighlighted:YES animated:NO, didHighlight,
    /// setHighlighted:NO animated:NO, didUnhighlight, willSelect (which may
    /// redirect or cancel), the previous selection deselected (willDeselect,
    /// setSelected:NO animated:NO, didDeselect) unless multiple selection is
    /// on (then a selected row is deselected instead), setSelected:YES
    /// animated:NO, didSelect. The row is scrolled into view first.
    /// Answers whether the row ended up selected.
    bool simulateTapRow(Arg<const NSIndexPath> path);
    /// A swipe on the row revealing the leading (from the left) or trailing
    /// actions. Asks canEditRowAtIndexPath: (default YES) and the delegate's
    /// configuration for that side; without one, the trailing side falls back
    /// to a "Delete" action that commits UITableViewCellEditingStyleDelete when
    /// the data source implements commitEditingStyle:forRowAtIndexPath: and
    /// the editing style is delete. With actions to show: willBeginEditing,
    /// the table enters editing, and a "_UITableViewCellSwipeContainerView"
    /// with the row's frame holds a "UISwipeActionPullView" (sent
    /// setBackgroundColor: with the outermost action's colour) at that edge,
    /// with one "UISwipeActionStandardButton" per action, 74 pt wide each, in
    /// the action's colour; the first action nearest the edge. Answers the
    /// pull view, or nil when nothing is shown. A swipe already open is ended first.
    UIView* simulateSwipeRow(Arg<const NSIndexPath> path, bool leading);
    /// Taps the action at `index` of the open swipe: its handler runs with a
    /// completion; completion(YES) or (NO) closes the swipe. A full swipe is
    /// index 0 when the configuration performs the first action.
    bool tapSwipeAction(NSUInteger index);
    /// Closes the open swipe: the pull view is sent setBackgroundColor: clear
    /// and removed, editing ends, didEndEditingRowAtIndexPath: follows.
    void endSwipe();
    UIView* swipePullView() const { return m_pullView.get(); }
    Strong<NSIndexPath> swipedIndexPath() const { return m_swipePath; }

    // --- state behind the registered methods
    struct SectionData {
        NSInteger rows = 0;
        std::vector<CGFloat> rowHeights;
        std::vector<CGFloat> rowTops;  // content y of each row
        CGFloat top = 0;               // content y where the section starts (padding included)
        CGFloat padding = 0;
        CGFloat headerHeight = 0;
        CGFloat footerHeight = 0;
        Strong<NSString> headerTitle;
        Strong<NSString> footerTitle;
        CGFloat bottom() const;
        CGFloat headerTop() const { return top + padding; }
        CGFloat rowsTop() const { return top + padding + headerHeight; }
        CGFloat rowsBottom() const;
    };

    /// The look that headers and cells follow: plain, grouped or inset grouped.
    LSTableStyleKind styleKind() const;

private:
    friend struct UITableViewImpl;

    UITableViewStyle m_style = UITableViewStylePlain;
    Weak<NSObject> m_dataSource;
    CGFloat m_rowHeight = 44;
    CGFloat m_estimatedRowHeight = UITableViewAutomaticDimension;
    CGFloat m_sectionHeaderHeight = UITableViewAutomaticDimension;
    CGFloat m_sectionFooterHeight = UITableViewAutomaticDimension;
    CGFloat m_estimatedSectionHeaderHeight = UITableViewAutomaticDimension;
    CGFloat m_estimatedSectionFooterHeight = UITableViewAutomaticDimension;
    CGFloat m_sectionHeaderTopPadding = UITableViewAutomaticDimension;
    UITableViewCellSeparatorStyle m_separatorStyle = UITableViewCellSeparatorStyleSingleLine;
    Strong<UIColor> m_separatorColor;
    UIEdgeInsets m_separatorInset{0, 16, 0, 0};
    bool m_separatorInsetSet = false;
    Strong<UIView> m_backgroundView;
    Strong<UIView> m_tableHeaderView;
    Strong<UIView> m_tableFooterView;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    bool m_allowsSelectionDuringEditing = false;
    bool m_editing = false;

    bool m_geometryValid = false;
    CGFloat m_geometryWidth = -1;
    std::vector<SectionData> m_sections;
    CGFloat m_sectionsTop = 0;
    CGFloat m_contentHeight = 0;

    std::map<LSIndexPathKey, Strong<UITableViewCell>> m_visibleCells;
    std::map<NSInteger, Strong<UIView>> m_headerViews;
    std::map<NSInteger, Strong<UIView>> m_footerViews;
    // Views the delegate gave while the table sized their sections, shown when in view.
    std::map<NSInteger, Strong<UIView>> m_headerViewsPending;
    std::map<NSInteger, Strong<UIView>> m_footerViewsPending;
    CGRect m_lastVisibleBounds{};
    bool m_visibleDirty = true;
    std::map<std::string, std::vector<Strong<UITableViewCell>>> m_cellQueue;
    std::map<std::string, std::vector<Strong<UITableViewHeaderFooterView>>> m_headerFooterQueue;
    std::map<std::string, Class> m_cellClasses;
    std::map<std::string, Class> m_headerFooterClasses;
    std::set<LSIndexPathKey> m_selected;
    bool m_updatingVisible = false;

    struct PendingUpdate {
        enum Kind { InsertRow, DeleteRow, InsertSection, DeleteSection, ReloadRow, ReloadSection } kind;
        NSInteger section = 0;
        NSInteger row = 0;
    };
    int m_updateDepth = 0;
    std::vector<PendingUpdate> m_pending;
    std::vector<NSInteger> m_countsBeforeUpdate;  // rows per section when the batch began

    Strong<UIView> m_swipeContainer;
    Strong<UIView> m_pullView;
    Strong<NSIndexPath> m_swipePath;
    Strong<UISwipeActionsConfiguration> m_swipeConfiguration;
    bool m_swipeLeading = false;

    /// Asks counts and heights again on next use.
    void invalidateGeometry();
    /// Counts, titles and heights from the data source and delegate.
    void ensureGeometry() const;
    /// Content positions of sections and rows from the known heights.
    void computePositions();
    /// Runs updateVisibleViews when the data or the visible rect changed since the last run.
    void updateVisibleViewsIfNeeded() const;
    CGRect cellFrameForRow(NSInteger section, NSInteger row) const;
    /// Where a header shows now (sticky in plain style).
    CGRect displayedHeaderRect(NSInteger section) const;
    Strong<UIView> makeHeaderFooterView(NSInteger section, bool footer);
    bool validPath(const NSIndexPath* path) const;
    /// Makes the cells, headers and footers of the visible rect, puts them in
    /// place and retires the others.
    void updateVisibleViews();
    /// Re-sends the table's context (separators, corners, margin) to visible cells.
    void refreshCellContexts();
    UITableViewCell::TableContext contextForRow(NSInteger section, NSInteger row) const;
    /// Current delegate (the scroll view's), strongly held for the call.
    Strong<NSObject> currentDelegate() const;
    Strong<NSObject> currentDataSource() const { return m_dataSource.lock(); }
    void enqueueCell(UITableViewCell* cell, const LSIndexPathKey& key);
    void retireHeaderFooter(UIView* view);
    /// Applies a batch of updates after checking the data source's new counts.
    void commitUpdates();
    void scrollRectToVisibleContent(const CGRect& rect, UITableViewScrollPosition position);
};
