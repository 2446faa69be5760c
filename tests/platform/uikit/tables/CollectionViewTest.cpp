/*
 * Checks a collection view and its flow layout against a data source built at run time.
 * makeGridSource creates a fresh runtime subclass of GridSource holding just the chosen callbacks,
 * and makeGrid wires the result in as data source and delegate and runs the first layout. The
 * callbacks read their answers from the source's public fields and record themselves through
 * note(), so a test compares frames and visible cells with the calls that were made. Fields the
 * first layout reads must be set before makeGrid; later changes reach the view through reloadData
 * or an update call.
 */
#include "platform/foundation/NSValue.h"
#include "platform/uikit/UICollectionView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>

namespace {

/// A data source and delegate whose runtime subclass answers only what a test lists.
class GridSource : public NSObject {
    OBJC_CLASS(GridSource)
public:
    GridSource() = default;
    // One entry per section, each the item count of that section. The braces build a list, so the
    // default is one section of ten items, not ten sections.
    std::vector<NSInteger> items{10};
    std::function<CGSize(NSIndexPath*)> size;
    std::map<std::string, int> calls;
    std::vector<std::string> log;
    int made = 0;
    Strong<UICollectionViewCell> shared;  // handed out for every item when set
    // Counts the call under the bare selector and logs it with its path, if there is one. A tap on
    // item 1 of section 0 is logged as "collectionView:didSelectItemAtIndexPath: 0-1", so tests
    // can check both totals and order.
    void note(const char* sel, NSIndexPath* p = nullptr) {
        ++calls[sel];
        log.push_back(std::string(sel) + (p ? " " + std::to_string(p->section()) + "-" + std::to_string(p->item()) : ""));
    }
};

} // namespace

OBJC_CLASS_IMPL_NAMED(GridSource, "TBLGridSource", NSObject) {}

namespace {

// The G_ functions are method bodies in Objective-C form: the receiver and the selector come
// first, then the declared arguments. Their parameter lists must agree with the selectors they are
// bound to in makeGridSource.
NSInteger G_sections(GridSource* self, SEL, UICollectionView*) {
    self->note("numberOfSectionsInCollectionView:");
    return static_cast<NSInteger>(self->items.size());
}
NSInteger G_items(GridSource* self, SEL, UICollectionView*, NSInteger s) {
    self->note("collectionView:numberOfItemsInSection:");
    // The index is not range-checked. A source without the sections callback is asked about
    // section 0 alone, so its list needs at least that one entry.
    return self->items[static_cast<size_t>(s)];
}
Strong<UICollectionViewCell> G_cell(GridSource* self, SEL, UICollectionView* cv, NSIndexPath* p) {
    self->note("collectionView:cellForItemAtIndexPath:", p);
    if (self->shared) return self->shared;
    // The identifier has to match the cell registration in makeGrid, since dequeuing an
    // unregistered one throws.
    return cv->dequeueReusableCellWithReuseIdentifier("grid", p);
}
CGSize G_size(GridSource* self, SEL, UICollectionView*, UICollectionViewLayout*, NSIndexPath* p) {
    self->note("collectionView:layout:sizeForItemAtIndexPath:", p);
    // An empty std::function throws when called, so a source made with sizes set to true needs its
    // size function before makeGrid triggers the layout.
    return self->size(p);
}
Strong<UICollectionReusableView> G_supplementary(GridSource* self, SEL, UICollectionView* cv, NSString* kind, NSIndexPath* p) {
    self->note("collectionView:viewForSupplementaryElementOfKind:atIndexPath:", p);
    return cv->dequeueReusableSupplementaryView(kind, "head", p);
}
void G_didSelect(GridSource* self, SEL, UICollectionView*, NSIndexPath* p) { self->note("collectionView:didSelectItemAtIndexPath:", p); }
void G_didDeselect(GridSource* self, SEL, UICollectionView*, NSIndexPath* p) {
    self->note("collectionView:didDeselectItemAtIndexPath:", p);
}

// Each flag decides whether an optional method exists on the class at all. Leaving it out is
// different from returning zero, because the view then falls back to its own default, such as a
// single section or the layout's itemSize.
Strong<GridSource> makeGridSource(bool sections, bool sizes, bool supplementary) {
    // Runtime class names must be unique within the process, and the counter gives every source
    // its own. Two sources can therefore answer different sets of selectors without affecting each
    // other.
    static std::atomic<int> n{0};
    std::string name = "TBLGridSource_" + std::to_string(++n);
    Class cls = objc::objc_allocateClassPair(GridSource::class_(), name.c_str());
    objc::class_addMethod(cls, SEL_("collectionView:numberOfItemsInSection:"), &G_items);
    objc::class_addMethod(cls, SEL_("collectionView:cellForItemAtIndexPath:"), &G_cell);
    objc::class_addMethod(cls, SEL_("collectionView:didSelectItemAtIndexPath:"), &G_didSelect);
    objc::class_addMethod(cls, SEL_("collectionView:didDeselectItemAtIndexPath:"), &G_didDeselect);
    if (sections) objc::class_addMethod(cls, SEL_("numberOfSectionsInCollectionView:"), &G_sections);
    if (sizes) objc::class_addMethod(cls, SEL_("collectionView:layout:sizeForItemAtIndexPath:"), &G_size);
    if (supplementary) objc::class_addMethod(cls, SEL_("collectionView:viewForSupplementaryElementOfKind:atIndexPath:"), &G_supplementary);
    objc::objc_registerClassPair(cls);
    // The instance belongs to the new subclass but is handed back as GridSource, which gives tests
    // direct access to the C++ fields.
    return objc::as<GridSource>(objc::class_createInstance(cls));
}

// Registration comes before layoutIfNeeded because that call already asks G_cell for cells, which
// dequeues "grid". On return the first screen of cells exists and its calls are counted.
Strong<UICollectionView> makeGrid(GridSource* source, UICollectionViewFlowLayout* layout, CGSize size) {
    auto cv = UICollectionView::make(CGRect{{0, 0}, size}, layout);
    cv->registerClassForCellWithReuseIdentifier(UICollectionViewCell::class_(), "grid");
    cv->registerClassForSupplementaryView(UICollectionReusableView::class_(), UICollectionElementKindSectionHeader, "head");
    cv->setDataSource(source);
    cv->setDelegate(source);
    cv->layoutIfNeeded();
    return cv;
}

CGRect frameOf(UICollectionView* cv, NSInteger item, NSInteger section = 0) {
    auto a = cv->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(item, section));
    // The negative rectangle stands for missing attributes. It matches no expected frame, so a
    // comparison fails with readable values instead of dereferencing null.
    return a ? a->frame() : CGRect{{-1, -1}, {-1, -1}};
}

} // namespace

TEST(FlowLayoutTest, LinesWrapAndShareTheirSpareWidth) {
    // Items 100 × 50, spacing 10, inset 10 on each side, line spacing 20.
    struct Case {
        CGFloat width;
        NSInteger items;
        std::vector<CGPoint> origins;
        CGFloat contentHeight;
    };
    const Case cases[] = {
        // 300 wide: 280 inside; two fit (210), the spare 70 widens the one gap to 80.
        {300, 3, {{10, 10}, {190, 10}, {100, 80}}, 140},
        // 340: exactly three fit with 10 gaps; the second line holds one item, centred.
        {340, 4, {{10, 10}, {120, 10}, {230, 10}, {120, 80}}, 140},
        // 215: one per line (100 + 10 + 100 > 195), each centred.
        {215, 2, {{57.5, 10}, {57.5, 80}}, 140},
        // 420: three fit in 400 (four need 430), gaps of 50; a last line of two spreads to the edges.
        {420, 5, {{10, 10}, {160, 10}, {310, 10}, {10, 80}, {310, 80}}, 140},
    };
    for (const Case& c : cases) {
        auto layout = objc::make<UICollectionViewFlowLayout>();
        layout->setItemSize({100, 50});
        layout->setMinimumInteritemSpacing(10);
        layout->setMinimumLineSpacing(20);
        layout->setSectionInset({10, 10, 10, 10});
        auto source = makeGridSource(false, false, false);
        // The braces make a one-section list whose single entry is the item count.
        source->items = {c.items};
        auto cv = makeGrid(source, layout, {c.width, 600});
        for (size_t i = 0; i < c.origins.size(); ++i) {
            CGRect f = frameOf(cv, static_cast<NSInteger>(i));
            EXPECT_NEAR(f.origin.x, c.origins[i].x, 1e-9) << "width " << c.width << " item " << i;
            EXPECT_NEAR(f.origin.y, c.origins[i].y, 1e-9) << "width " << c.width << " item " << i;
            EXPECT_EQ(f.size, (CGSize{100, 50}));
        }
        // Both lines count towards the height even where the second is not full: 10 inset + 50 +
        // 20 line spacing + 50 + 10 inset = 140.
        EXPECT_EQ(cv->contentSize(), (CGSize{c.width, c.contentHeight})) << c.width;
    }
}

TEST(FlowLayoutTest, DelegateSizesCentreItemsInTheirLineAndHeadersComeFirst) {
    auto layout = objc::make<UICollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setHeaderReferenceSize({0, 30});
    auto source = makeGridSource(true, true, true);
    source->items = {3, 1};
    // Item 1 of a section is twice as tall as the others and so sets the height of its line. In
    // section 0 the 40-high items move down by (80 - 40) / 2 = 20, from y 30 to y 50.
    source->size = [](NSIndexPath* p) { return CGSize{100, p->item() == 1 ? 80.0 : 40.0}; };
    auto cv = makeGrid(source, layout, {300, 600});
    // Section 0: header 30, one line 80 high; the short items sit in its middle.
    EXPECT_EQ(frameOf(cv, 0), (CGRect{{0, 50}, {100, 40}}));
    EXPECT_EQ(frameOf(cv, 1), (CGRect{{100, 30}, {100, 80}}));
    EXPECT_EQ(frameOf(cv, 2), (CGRect{{200, 50}, {100, 40}}));
    // Section 1 after its own header; a lone item is centred.
    EXPECT_EQ(frameOf(cv, 0, 1), (CGRect{{100, 140}, {100, 40}}));
    // Section 0 ends at 30 + 80 = 110, the second header reaches 140, and its 40-high line ends at
    // 180.
    EXPECT_EQ(cv->contentSize().height, 180);
    auto* header = cv->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, 1));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->frame(), (CGRect{{0, 110}, {300, 30}}));
    EXPECT_EQ(header->superview(), cv.get());
    // Three items plus one make four calls: each size is asked for once, and the frame queries
    // above do not ask again.
    EXPECT_EQ(source->calls["collectionView:layout:sizeForItemAtIndexPath:"], 4);

    // Horizontal scrolling swaps the axes: columns run top to bottom.
    auto flat = objc::make<UICollectionViewFlowLayout>();
    flat->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    flat->setItemSize({60, 40});
    flat->setMinimumInteritemSpacing(10);
    flat->setMinimumLineSpacing(5);
    auto s2 = makeGridSource(false, false, false);
    s2->items = {5};
    // Two items and their gap fill the height exactly, 40 + 10 + 40 = 90, so each column takes
    // two. Columns start every 60 + 5 = 65 points, and the fifth item, alone in its column, is
    // centred at (90 - 40) / 2 = 25.
    auto row = makeGrid(s2, flat, {200, 90});
    EXPECT_EQ(frameOf(row, 0), (CGRect{{0, 0}, {60, 40}}));
    EXPECT_EQ(frameOf(row, 1), (CGRect{{0, 50}, {60, 40}}));
    EXPECT_EQ(frameOf(row, 2), (CGRect{{65, 0}, {60, 40}}));
    EXPECT_EQ(frameOf(row, 4), (CGRect{{130, 25}, {60, 40}}));
    EXPECT_EQ(row->contentSize(), (CGSize{190, 90}));
}

TEST(CollectionViewTest, VisibleCellsReuseAndReload) {
    auto layout = objc::make<UICollectionViewFlowLayout>();
    layout->setItemSize({100, 100});
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    auto source = makeGridSource(false, false, false);
    source->items = {30};  // 10 lines of 3
    auto cv = makeGrid(source, layout, {300, 250});
    // The source does not implement this method, so the view must work out its single section
    // without calling it. Indexing the map with a missing key yields 0.
    EXPECT_EQ(source->calls["numberOfSectionsInCollectionView:"], 0);
    EXPECT_EQ(cv->numberOfSections(), 1);
    // Lines 0 to 2 intersect 0…250.
    EXPECT_EQ(cv->visibleCellList().size(), 9u);
    EXPECT_EQ(source->calls["collectionView:cellForItemAtIndexPath:"], 9);
    // Cells are remembered by address, so the check after scrolling compares identity and not just
    // equal content.
    std::set<UICollectionViewCell*> first;
    for (auto* c : cv->visibleCellList()) first.insert(c);
    UICollectionViewCell* c4 = cv->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(4, 0));
    ASSERT_NE(c4, nullptr);
    EXPECT_EQ(c4->frame(), (CGRect{{100, 100}, {100, 100}}));
    EXPECT_EQ(cv->indexPathForCell(c4)->item(), 4);
    EXPECT_EQ(std::string(c4->reuseIdentifier()->view()), "grid");

    cv->setContentOffset({0, 500});
    cv->layoutIfNeeded();
    Strong<NSArray> paths = cv->indexPathsForVisibleItems();
    EXPECT_EQ(static_cast<NSIndexPath*>(paths->firstObject())->item(), 15);
    EXPECT_EQ(static_cast<NSIndexPath*>(paths->lastObject())->item(), 23);
    size_t recycled = 0;
    for (auto* c : cv->visibleCellList()) recycled += first.count(c);
    EXPECT_EQ(recycled, 9u) << "every cell came back from the queue";

    // The data changes before reloadData, which reads the counts again. The two items fit on one
    // line, hence a content height of 100, and the cells are expected without a separate layout
    // call.
    source->items = {2};
    cv->setContentOffset({0, 0});
    cv->reloadData();
    EXPECT_EQ(cv->visibleCellList().size(), 2u);
    EXPECT_EQ(cv->contentSize().height, 100);

    EXPECT_THROW(cv->dequeueReusableCellWithReuseIdentifier("unregistered", NSIndexPath::indexPathForItem(0, 0)), NSException);
}

TEST(CollectionViewTest, OneCellHandedOutForSeveralItemsIsShownOnceAtTheLast) {
    auto layout = objc::make<UICollectionViewFlowLayout>();
    layout->setItemSize({100, 100});
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    auto source = makeGridSource(false, false, false);
    source->items = {6};  // 2 lines of 3
    // Set before makeGrid, so that every request of the first layout receives this same object.
    source->shared = objc::make<UICollectionViewCell>();
    auto cv = makeGrid(source, layout, {300, 250});
    UICollectionViewCell* cell = source->shared.get();
    // Six items were answered with one view, yet the list must hold it exactly once. Item 5 is the
    // last one asked for, so its path and frame win.
    ASSERT_EQ(cv->visibleCellList(), std::vector<UICollectionViewCell*>{cell});
    EXPECT_EQ(cv->indexPathForCell(cell)->item(), 5);
    EXPECT_EQ(cell->frame(), frameOf(cv, 5));
    EXPECT_EQ(cell->superview(), cv.get());

    // Scrolling the first line away retires no path that still holds the cell.
    cv->setContentOffset({0, 100});
    cv->layoutIfNeeded();
    EXPECT_EQ(cell->superview(), cv.get());
    EXPECT_EQ(cv->visibleCellList(), std::vector<UICollectionViewCell*>{cell});
}

TEST(CollectionViewTest, UpdatesAreCheckedAndTapsSelect) {
    auto layout = objc::make<UICollectionViewFlowLayout>();
    auto source = makeGridSource(false, false, false);
    source->items = {4};
    auto cv = makeGrid(source, layout, {320, 400});
    auto paths = NSArray::arrayWithObjects({NSIndexPath::indexPathForItem(4, 0)});
    // The source still reports 4 items, but 4 + 1 inserted should give 5, so the mismatch throws.
    // Once the source says 5, the same call is accepted.
    EXPECT_THROW(cv->insertItemsAtIndexPaths(paths), NSException);
    source->items = {5};
    cv->insertItemsAtIndexPaths(paths);
    EXPECT_EQ(cv->visibleCellList().size(), 5u);
    // The source is brought to its final state before the batch: 5 items less the 2 deleted leaves
    // 3.
    source->items = {3};
    cv->performBatchUpdates([&] {
        cv->deleteItemsAtIndexPaths(NSArray::arrayWithObjects({NSIndexPath::indexPathForItem(0, 0), NSIndexPath::indexPathForItem(1, 0)}));
    });
    EXPECT_EQ(cv->numberOfItemsInSection(0), 3);

    EXPECT_TRUE(cv->simulateTapItem(NSIndexPath::indexPathForItem(1, 0)));
    EXPECT_TRUE(cv->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0))->isSelected());
    EXPECT_EQ(source->log.back(), "collectionView:didSelectItemAtIndexPath: 0-1");
    // With single selection, choosing item 2 first drops item 1. That accounts for the one
    // deselect call and the selected count staying at 1.
    cv->simulateTapItem(NSIndexPath::indexPathForItem(2, 0));
    EXPECT_EQ(source->calls["collectionView:didDeselectItemAtIndexPath:"], 1);
    EXPECT_EQ(cv->indexPathsForSelectedItems()->count(), 1u);
    cv->setAllowsMultipleSelection(true);
    cv->simulateTapItem(NSIndexPath::indexPathForItem(0, 0));
    EXPECT_EQ(cv->indexPathsForSelectedItems()->count(), 2u);
    // The result tells whether the item ends up selected, so toggling it off under multiple
    // selection gives false and leaves item 2 alone.
    EXPECT_FALSE(cv->simulateTapItem(NSIndexPath::indexPathForItem(0, 0))) << "a second tap deselects";
    EXPECT_EQ(cv->indexPathsForSelectedItems()->count(), 1u);
}

TEST(CollectionViewTest, CellBackgroundsFollowSelection) {
    Strong<UICollectionViewCell> cell = UIView::make<UICollectionViewCell>(CGRect{{0, 0}, {50, 50}});
    ASSERT_NE(cell->contentView(), nullptr);
    auto bg = UIView::make();
    auto sel = UIView::make();
    cell->setBackgroundView(bg);
    cell->setSelectedBackgroundView(sel);
    EXPECT_EQ(cell->subviews()[0].get(), bg.get());
    // The selected background is attached only while the cell is selected. It then sits above the
    // ordinary background and below the content view.
    EXPECT_EQ(sel->superview(), nullptr);
    cell->setSelected(true);
    EXPECT_EQ(cell->subviews()[1].get(), sel.get());
    EXPECT_EQ(cell->subviews()[2].get(), cell->contentView());
    // Reuse has to clear the selection as well, otherwise a recycled cell would carry its
    // highlight to another item.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(sel->superview(), nullptr);
}
