#pragma once
// UICollectionView: items in sections placed by a layout object (usually
// UICollectionViewFlowLayout), driven by a data source and a delegate.
//
// Calls are sent by selector through the runtime, only when the object
// responds (else the default); object answers may be Strong<T> or T*:
//   data source
//   "numberOfSectionsInCollectionView:"                    NSInteger(UICollectionView*)   default 1
//   "collectionView:numberOfItemsInSection:"               NSInteger(UICollectionView*, NSInteger)
//   "collectionView:cellForItemAtIndexPath:"               UICollectionViewCell(UICollectionView*, NSIndexPath*)
//   "collectionView:viewForSupplementaryElementOfKind:atIndexPath:" UICollectionReusableView(UICollectionView*, NSString*, NSIndexPath*)
//   delegate (also the flow layout's delegate, see UICollectionViewFlowLayout.h)
//   "collectionView:shouldHighlightItemAtIndexPath:", "collectionView:shouldSelectItemAtIndexPath:",
//   "collectionView:shouldDeselectItemAtIndexPath:"        bool(UICollectionView*, NSIndexPath*)  default YES
//   "collectionView:didHighlightItemAtIndexPath:", "collectionView:didUnhighlightItemAtIndexPath:",
//   "collectionView:didSelectItemAtIndexPath:", "collectionView:didDeselectItemAtIndexPath:"
//                                                          void(UICollectionView*, NSIndexPath*)
//   "collectionView:willDisplayCell:forItemAtIndexPath:", "collectionView:didEndDisplayingCell:forItemAtIndexPath:"
//                                                          void(UICollectionView*, UICollectionViewCell*, NSIndexPath*)
//
// Counts are asked when the collection first lays out, after reloadData and
// after updates; the layout is prepared then and when the bounds size
// changes; cells and supplementary views are asked only for elements that
// intersect the visible rect (the bounds). contentSize is the layout's
// collectionViewContentSize. Cells and supplementary views are direct
// subviews; backgroundView stays at index 0 with the bounds as its frame.
//
// Reuse: views leaving the visible rect (and all of them on reloadData) go
// to the queue of their identifier; dequeue answers a queued view (sent
// prepareForReuse) or a new one of the registered class, made through the
// runtime with "initWithFrame:"; an unregistered identifier raises
// NSInternalInconsistencyException, as UIKit does.
//
// Updates (insertItems, deleteItems, reloadItems, insertSections,
// deleteSections, inside performBatchUpdates or alone) check the data
// source's new counts like UITableView and raise
// NSInternalInconsistencyException when they don't add up; the visible
// cells are then asked for again.
//
// Runtime-dispatched: "initWithFrame:collectionViewLayout:", "initWithFrame:",
// "layoutSubviews", "reloadData", "dataSource", "setDataSource:",
// "setDelegate:", "collectionViewLayout", "setCollectionViewLayout:",
// "visibleCells", "cellForItemAtIndexPath:", "indexPathForCell:",
// "numberOfSections", "numberOfItemsInSection:", "backgroundView",
// "setBackgroundView:", "registerClass:forCellWithReuseIdentifier:",
// "registerClass:forSupplementaryViewOfKind:withReuseIdentifier:",
// "dequeueReusableCellWithReuseIdentifier:forIndexPath:",
// "dequeueReusableSupplementaryViewOfKind:withReuseIdentifier:forIndexPath:",
// "selectItemAtIndexPath:animated:scrollPosition:", "deselectItemAtIndexPath:animated:",
// "reloadItemsAtIndexPaths:", "insertItemsAtIndexPaths:", "deleteItemsAtIndexPaths:".

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UICollectionViewCell.h"
#include "platform/uikit/UICollectionViewFlowLayout.h"
#include "platform/uikit/UIScrollView.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using UICollectionViewScrollPosition = NSUInteger;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionNone = 0;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionTop = 1 << 0;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionCenteredVertically = 1 << 1;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionBottom = 1 << 2;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionLeft = 1 << 3;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionCenteredHorizontally = 1 << 4;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionRight = 1 << 5;

class UICollectionView : public UIScrollView {
    OBJC_CLASS(UICollectionView)
public:
    UICollectionView() = default;

    static Strong<UICollectionView> makeOfClass(Class cls, const CGRect& frame, UICollectionViewLayout* layout);
    static Strong<UICollectionView> make(const CGRect& frame, UICollectionViewLayout* layout) {
        return makeOfClass(class_(), frame, layout);
    }
    Strong<UICollectionView> initWithFrame(const CGRect& frame, UICollectionViewLayout* layout) {
        return objc::send<Strong<UICollectionView>>(this, SEL_("initWithFrame:collectionViewLayout:"), frame, layout);
    }

    NSObject* dataSource() const { return objc::send<NSObject*>(this, SEL_("dataSource")); }
    void setDataSource(NSObject* d) { objc::send<void>(this, SEL_("setDataSource:"), d); }
    UICollectionViewLayout* collectionViewLayout() const {
        return objc::send<UICollectionViewLayout*>(this, SEL_("collectionViewLayout"));
    }
    void setCollectionViewLayout(UICollectionViewLayout* l) { objc::send<void>(this, SEL_("setCollectionViewLayout:"), l); }
    UIView* backgroundView() const { return objc::send<UIView*>(this, SEL_("backgroundView")); }
    void setBackgroundView(UIView* v) { objc::send<void>(this, SEL_("setBackgroundView:"), v); }

    NSInteger numberOfSections() const { return objc::send<NSInteger>(this, SEL_("numberOfSections")); }
    NSInteger numberOfItemsInSection(NSInteger s) const { return objc::send<NSInteger>(this, SEL_("numberOfItemsInSection:"), s); }

    void registerClassForCellWithReuseIdentifier(Class cls, NSStringArg identifier);
    void registerClassForSupplementaryView(Class cls, NSStringArg kind, NSStringArg identifier);
    Strong<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(NSStringArg identifier, Arg<const NSIndexPath> path);
    Strong<UICollectionReusableView> dequeueReusableSupplementaryView(NSStringArg kind, NSStringArg identifier,
                                                                      const NSIndexPath* path);

    void reloadData() { objc::send<void>(this, SEL_("reloadData")); }
    void reloadItemsAtIndexPaths(const NSArray* paths) {
        objc::send<void>(this, SEL_("reloadItemsAtIndexPaths:"), const_cast<NSArray*>(paths));
    }
    void insertItemsAtIndexPaths(const NSArray* paths) {
        objc::send<void>(this, SEL_("insertItemsAtIndexPaths:"), const_cast<NSArray*>(paths));
    }
    void deleteItemsAtIndexPaths(Arg<const NSArray> paths) {
        objc::send<void>(this, SEL_("deleteItemsAtIndexPaths:"), const_cast<NSArray*>(paths.get()));
    }
    /// Sections as NSNumbers.
    void insertSections(const NSArray* sections);
    void deleteSections(const NSArray* sections);
    void performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completion = {});

    /// In index path order; brings the visible views up to date first.
    Strong<NSArray> visibleCells() const { return objc::send<Strong<NSArray>>(this, SEL_("visibleCells")); }
    std::vector<UICollectionViewCell*> visibleCellList() const;
    Strong<NSArray> indexPathsForVisibleItems() const;
    UICollectionViewCell* cellForItemAtIndexPath(Arg<const NSIndexPath> path) const {
        return objc::send<UICollectionViewCell*>(this, SEL_("cellForItemAtIndexPath:"), const_cast<NSIndexPath*>(path.get()));
    }
    Strong<NSIndexPath> indexPathForCell(const UICollectionViewCell* cell) const {
        return objc::send<Strong<NSIndexPath>>(this, SEL_("indexPathForCell:"), const_cast<UICollectionViewCell*>(cell));
    }
    Strong<NSIndexPath> indexPathForItemAtPoint(CGPoint p) const;
    Strong<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(Arg<const NSIndexPath> path) const;
    /// The visible supplementary view of a kind at a path, or nil.
    UICollectionReusableView* supplementaryViewForElementKind(NSStringArg kind, Arg<const NSIndexPath> path) const;

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool a) { m_allowsSelection = a; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool a) { m_allowsMultipleSelection = a; }
    /// No delegate calls, as in UIKit.
    void selectItemAtIndexPath(const NSIndexPath* path, bool animated, UICollectionViewScrollPosition position) {
        objc::send<void>(this, SEL_("selectItemAtIndexPath:animated:scrollPosition:"), const_cast<NSIndexPath*>(path),
                         animated, position);
    }
    void deselectItemAtIndexPath(const NSIndexPath* path, bool animated) {
        objc::send<void>(this, SEL_("deselectItemAtIndexPath:animated:"), const_cast<NSIndexPath*>(path), animated);
    }
    /// In index path order; empty when nothing is selected.
    Strong<NSArray> indexPathsForSelectedItems() const;

    /// A tap on the item: shouldHighlight, setHighlighted:YES, didHighlight,
    /// setHighlighted:NO, didUnhighlight; then with multiple selection a
    /// selected item is deselected (shouldDeselect, didDeselect); otherwise
    /// shouldSelect, the other selected items deselected (single selection),
    /// setSelected:YES, didSelect. Answers whether the item ended selected.
    bool simulateTapItem(Arg<const NSIndexPath> path);

private:
    friend struct UICollectionViewImpl;

    // --- state behind the registered methods
    Weak<NSObject> m_dataSource;
    Strong<UICollectionViewLayout> m_layout;
    Strong<UIView> m_backgroundView;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;

    bool m_countsValid = false;
    std::vector<NSInteger> m_counts;
    CGSize m_layoutSize{-1, -1};
    CGRect m_lastVisibleBounds{};
    bool m_visibleDirty = true;
    bool m_updatingVisible = false;

    std::map<LSIndexPathKey, Strong<UICollectionViewCell>> m_visibleCells;
    // Supplementary views by kind, then path.
    std::map<std::string, std::map<LSIndexPathKey, Strong<UICollectionReusableView>>> m_visibleSupplementary;
    std::map<std::string, std::vector<Strong<UICollectionReusableView>>> m_queue;  // key: kind + "/" + identifier
    std::map<std::string, Class> m_classes;                                          // same key
    std::set<LSIndexPathKey> m_selected;

    int m_updateDepth = 0;
    std::vector<NSInteger> m_countsBefore;
    std::map<NSInteger, std::pair<NSInteger, NSInteger>> m_itemChanges;  // section → (inserted, deleted)
    NSInteger m_sectionsInserted = 0, m_sectionsDeleted = 0;

public:
    /// The delegate and the data source, held for the length of a call.
    Strong<NSObject> currentDelegate() const { return m_delegate.lock(); }
    Strong<NSObject> currentDataSource() const { return m_dataSource.lock(); }

private:
    void ensureCounts() const;
    /// Counts, then the layout prepared for the current size.
    void ensureLayout() const;
    void invalidateData();
    void updateVisibleViews();
    void updateVisibleViewsIfNeeded() const;
    void enqueue(UICollectionReusableView* view, const std::string& kind);
    void beginBatch();
    void endBatch();
    bool validPath(const NSIndexPath* path) const;
};
