/*
 * Keeps the views of a sectioned collection in step with its data source, layout and bounds. A new
 * data source, delegate or layout, or a reload, marks state as stale; the next layout pass or
 * query then counts the items, prepares the layout and compares the elements it places in the
 * bounds with the views on display. Views that drop out wait in queues, from which dequeue hands
 * them back to the data source. Many public methods just send a selector, and the static functions
 * registered at the end do the work on the shared private state. Batches compare counts before and
 * after, then refresh at once.
 */
#include "platform/uikit/UICollectionView.h"

#include "platform/foundation/NSValue.h"
#include "platform/uikit/UIKitDelegateCall.h"
#include "platform/uikit/UIVisibleCellReconciler.h"

#include <algorithm>

namespace {

// Stands for cells wherever a kind is expected, so cells and supplementary views can share
// enqueue, dequeue and the key format.
const char* const kCellKind = "";

// Builds the key used for both m_queue and m_classes, so a view is queued under the same key its
// class was registered with: kind "Header" and identifier "title" give "Header/title".
std::string queueKey(std::string_view kind, std::string_view identifier) {
    return std::string(kind) + "/" + std::string(identifier);
}

// A null array gives an empty list and elements that are not index paths are skipped. Duplicates
// stay in, so a path listed twice counts as two insertions or deletions.
std::vector<LSIndexPathKey> pathsIn(const NSArray* array) {
    std::vector<LSIndexPathKey> out;
    if (!array) return out;
    for (const auto& o : *array) {
        if (auto* p = dynamic_cast<NSIndexPath*>(o.get())) out.push_back(LSIndexPathKey::of(p));
    }
    return out;
}

std::vector<NSInteger> numbersIn(const NSArray* array) {
    std::vector<NSInteger> out;
    if (!array) return out;
    for (const auto& o : *array) {
        if (auto* n = dynamic_cast<NSNumber*>(o.get())) out.push_back(n->integerValue());
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Data and layout

void UICollectionView::ensureCounts() const {
    // The cached counts stand until invalidateData or endBatch clears the flag; data source
    // changes that are not announced go unnoticed.
    if (m_countsValid) return;
    auto* self = const_cast<UICollectionView*>(this);
    // Set before the data source is asked, so that a data source which asks this view for its
    // counts while answering returns at the check above instead of recursing. Until the answers
    // are in, it sees the previous counts.
    self->m_countsValid = true;
    self->m_visibleDirty = true;
    Strong<NSObject> ds = currentDataSource();
    NSInteger sections = ds ? 1 : 0;
    if (uikit::responds(ds.get(), SEL_("numberOfSectionsInCollectionView:"))) {
        // Negative answers become 0, both here and for the items; a negative section count would
        // otherwise turn into a huge size in the cast below.
        sections = std::max<NSInteger>(0, objc::send<NSInteger>(ds.get(), SEL_("numberOfSectionsInCollectionView:"), self));
    }
    self->m_counts.assign(static_cast<size_t>(sections), 0);
    if (!uikit::responds(ds.get(), SEL_("collectionView:numberOfItemsInSection:"))) return;
    for (NSInteger s = 0; s < sections; ++s) {
        self->m_counts[static_cast<size_t>(s)] =
            std::max<NSInteger>(0, objc::send<NSInteger>(ds.get(), SEL_("collectionView:numberOfItemsInSection:"), self, s));
    }
}

// Counts come first because a layout may need them while it prepares. The layout is prepared again
// only when it was marked invalid or the size changed; a mere move of the bounds origin reuses it.
void UICollectionView::ensureLayout() const {
    ensureCounts();
    if (!m_layout) return;
    CGSize size = bounds().size;
    if (m_layout->m_valid && size == m_layoutSize) return;
    auto* self = const_cast<UICollectionView*>(this);
    self->m_layoutSize = size;
    self->m_visibleDirty = true;
    m_layout->prepareLayout();
    // Set only once prepareLayout has returned, so a preparation that throws is repeated on the
    // next call.
    m_layout->m_valid = true;
}

// Asks nothing itself: it marks counts, layout and visible views as stale, and the data source is
// consulted when something next needs them.
void UICollectionView::invalidateData() {
    m_countsValid = false;
    m_visibleDirty = true;
    if (m_layout) m_layout->m_valid = false;
    setNeedsLayout();
}

// Checks against the current counts, asking for them if needed. With counts {3, 0}, item 2 of
// section 0 is valid, while item 3 of section 0 and item 0 of section 1 are not.
bool UICollectionView::validPath(const NSIndexPath* path) const {
    if (!path) return false;
    ensureCounts();
    if (path->section() < 0 || path->section() >= static_cast<NSInteger>(m_counts.size())) return false;
    return path->item() >= 0 && path->item() < m_counts[static_cast<size_t>(path->section())];
}

Strong<UICollectionViewLayoutAttributes> UICollectionView::layoutAttributesForItemAtIndexPath(Arg<const NSIndexPath> path) const {
    ensureLayout();
    return m_layout ? m_layout->layoutAttributesForItemAtIndexPath(path) : nullptr;
}

Strong<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint p) const {
    ensureLayout();
    if (!m_layout) return nullptr;
    // The layout is queried with a 1 by 1 rect at the point, which can also touch a neighbour: for
    // x = 49.5 it reaches 50.5 and so meets an item starting at 50. The exact test on each frame
    // below rules that item out. If cells overlap, the first one the layout lists wins.
    Strong<NSArray> attrs = m_layout->layoutAttributesForElementsInRect(CGRect{p, {1, 1}});
    for (const auto& o : *attrs) {
        auto* a = dynamic_cast<UICollectionViewLayoutAttributes*>(o.get());
        if (a && a->representedElementCategory() == UICollectionElementCategoryCell && CGRectContainsPoint(a->frame(), p)) {
            return Strong<NSIndexPath>(a->indexPath());
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Visible views

void UICollectionView::enqueue(UICollectionReusableView* view, const std::string& kind) {
    // Holds the view through the removal from its superview, which may give up another reference
    // to it.
    Strong<UICollectionReusableView> keep(view);
    if (view->superview() == this) view->removeFromSuperview();
    NSString* identifier = view->reuseIdentifier();
    // A view without an identifier is taken off screen but not queued, since no dequeue could ask
    // for it by name.
    if (identifier && identifier->length() > 0) m_queue[queueKey(kind, identifier->view())].push_back(keep);
}

void UICollectionView::updateVisibleViewsIfNeeded() const {
    // While a pass is running, a query made from a data source or delegate callback reads the
    // visible maps as they stand instead of starting a second pass.
    if (m_updatingVisible) return;
    // The whole bounds are compared as well as the size, because scrolling moves the origin and
    // brings other elements into view without making counts or layout stale.
    if (m_countsValid && m_layout && m_layout->m_valid && bounds().size == m_layoutSize && !m_visibleDirty &&
        bounds() == m_lastVisibleBounds) {
        return;
    }
    const_cast<UICollectionView*>(this)->updateVisibleViews();
}

// One full pass: settle counts and layout, collect the wanted elements, reconcile the cells, then
// retire and add supplementary views. It runs without checking whether anything changed;
// updateVisibleViewsIfNeeded is the cheaper entry.
void UICollectionView::updateVisibleViews() {
    if (m_updatingVisible) return;
    uikit::VisibleViewsPass pass(this, m_updatingVisible);
    // Remembers whether a layout was already pending, for the last line of the pass.
    bool wasMarked = m_needsLayout;
    ensureLayout();
    CGRect b = bounds();
    m_lastVisibleBounds = b;
    // Cleared after ensureLayout, which may itself set the flag, and before any cell is requested,
    // so that a callback which makes the data stale marks it again for a later pass.
    m_visibleDirty = false;
    uikit::placeBackgroundView(this, m_backgroundView.get(), b);
    if (!m_layout) return;
    CGSize size = m_layout->collectionViewContentSize();
    if (!(contentSize() == size)) setContentSize(size);

    Strong<NSArray> attrs = m_layout->layoutAttributesForElementsInRect(b);
    // These maps hold plain pointers into attrs, so attrs must stay alive until the last use of
    // cells and supplementary below.
    std::map<LSIndexPathKey, UICollectionViewLayoutAttributes*> cells;
    std::map<std::string, std::map<LSIndexPathKey, UICollectionViewLayoutAttributes*>> supplementary;
    for (const auto& o : *attrs) {
        auto* a = dynamic_cast<UICollectionViewLayoutAttributes*>(o.get());
        if (!a || !a->indexPath()) continue;
        LSIndexPathKey key = LSIndexPathKey::of(a->indexPath());
        if (a->representedElementCategory() == UICollectionElementCategoryCell) {
            // Cell attributes for items outside the current counts are dropped, so the data source
            // is not asked for an item it did not report. Supplementary elements are not checked
            // this way and may belong to an empty section.
            if (validPath(a->indexPath())) cells[key] = a;
        } else if (a->representedElementKind()) {
            supplementary[std::string(a->representedElementKind()->view())][key] = a;
        }
    }

    // Both objects are held for the whole pass, as the view itself keeps only a weak reference to
    // the data source.
    Strong<NSObject> ds = currentDataSource();
    Strong<NSObject> dg = currentDelegate();
    uikit::VisibleCellReconciler<UICollectionViewCell> items;
    // The delegate hears of the end of display before enqueue removes the cell from this view, so
    // it can still inspect the cell in place.
    items.retire = [this, &dg](UICollectionViewCell* cell, const LSIndexPathKey& key) {
        Strong<NSIndexPath> path = key.path();
        if (uikit::responds(dg.get(), SEL_("collectionView:didEndDisplayingCell:forItemAtIndexPath:"))) {
            objc::send<void>(dg.get(), SEL_("collectionView:didEndDisplayingCell:forItemAtIndexPath:"), this, cell, path.get());
        }
        enqueue(cell, kCellKind);
    };
    // The key must be among the wanted cells: at() throws for one that is not.
    items.refresh = [&cells](UICollectionViewCell* cell, const LSIndexPathKey& key) { cell->applyLayoutAttributes(cells.at(key)); };
    // A missing cell is an error, unlike a missing supplementary view. For item 4 of section 0 the
    // message ends in "0-4".
    items.obtain = [this, &ds](const LSIndexPathKey& key, NSIndexPath* path) {
        Strong<UICollectionViewCell> cell =
            uikit::sendForObject<UICollectionViewCell>(ds.get(), SEL_("collectionView:cellForItemAtIndexPath:"), this, path);
        if (!cell) {
            NSException::raise(NSInternalInconsistencyException,
                               "the collection view's data source did not return a valid cell from "
                               "-collectionView:cellForItemAtIndexPath: for index path " +
                                   std::to_string(key.section) + "-" + std::to_string(key.row));
        }
        return cell;
    };
    items.prepare = [this, &dg, &cells](UICollectionViewCell* cell, const LSIndexPathKey& key, NSIndexPath* path) {
        cell->applyLayoutAttributes(cells.at(key));
        // The selected state comes from m_selected, not from the cell: a reused cell may carry the
        // state of another item, and an item may have been selected while it had no cell. It is
        // settled before the delegate gets willDisplayCell.
        bool selected = m_selected.count(key) > 0;
        if (cell->isSelected() != selected) cell->setSelected(selected);
        if (uikit::responds(dg.get(), SEL_("collectionView:willDisplayCell:forItemAtIndexPath:"))) {
            objc::send<void>(dg.get(), SEL_("collectionView:willDisplayCell:forItemAtIndexPath:"), this, cell, path);
        }
    };
    items.reconcile(this, m_backgroundView.get(), m_visibleCells, cells);

    for (auto& [kind, views] : m_visibleSupplementary) {
        // Indexing creates an empty entry for a kind the layout no longer places here, so every
        // view of that kind is retired by the loop below.
        auto& wanted = supplementary[kind];
        for (auto it = views.begin(); it != views.end();) {
            if (wanted.count(it->first)) {
                ++it;
                continue;
            }
            // Takes a reference before the erase, which would otherwise drop the map's hold on the
            // view before it is queued. The iterator returned by erase carries the loop on.
            Strong<UICollectionReusableView> view = it->second;
            it = views.erase(it);
            enqueue(view, kind);
        }
    }
    SEL supplementarySel = SEL_("collectionView:viewForSupplementaryElementOfKind:atIndexPath:");
    for (const auto& [kind, wanted] : supplementary) {
        auto& views = m_visibleSupplementary[kind];
        for (const auto& [key, a] : wanted) {
            auto found = views.find(key);
            if (found != views.end()) {
                // A view still wanted at the same kind and path is kept and only gets its new
                // attributes; the data source is not asked for it again.
                found->second->applyLayoutAttributes(a);
                continue;
            }
            if (!uikit::responds(ds.get(), supplementarySel)) continue;
            Strong<NSIndexPath> path = key.path();
            Strong<NSString> kindString = NSStr(kind);
            Strong<UICollectionReusableView> view =
                uikit::sendForObject<UICollectionReusableView>(ds.get(), supplementarySel, this, kindString.get(), path.get());
            // Nothing is stored when no view comes back, so the data source is asked again on the
            // next pass that wants this element.
            if (!view) continue;
            views[key] = view;
            view->applyLayoutAttributes(a);
            if (view->superview() != this) addSubview(view);
        }
    }
    // Adding subviews or changing the content size may mark the view for layout. That mark is
    // dropped unless one was pending on entry, so a pass does not cause another by its own
    // changes. m_visibleDirty is left alone and still records data made stale during the pass.
    if (!wasMarked) m_needsLayout = false;
}

// The pointers are borrowed from m_visibleCells and can go stale as soon as a pass, a reload or a
// batch retires the cells.
std::vector<UICollectionViewCell*> UICollectionView::visibleCellList() const {
    updateVisibleViewsIfNeeded();
    return uikit::cellsIn(m_visibleCells);
}

Strong<NSArray> UICollectionView::indexPathsForVisibleItems() const {
    updateVisibleViewsIfNeeded();
    NSArray::Storage out;
    for (const auto& [key, cell] : m_visibleCells) out.emplace_back(NSIndexPath::indexPathForItem(key.row, key.section));
    return NSArray::arrayWithVector(std::move(out));
}

// Answers a borrowed pointer owned by m_visibleSupplementary. Elements outside the bounds have no
// view and give null, even if the layout knows them.
UICollectionReusableView* UICollectionView::supplementaryViewForElementKind(NSStringArg kind, Arg<const NSIndexPath> path) const {
    updateVisibleViewsIfNeeded();
    auto k = m_visibleSupplementary.find(kind.str());
    if (k == m_visibleSupplementary.end() || !path) return nullptr;
    auto it = k->second.find(LSIndexPathKey::of(path));
    return it == k->second.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------
// Reuse

void UICollectionView::registerClassForCellWithReuseIdentifier(Class cls, NSStringArg identifier) {
    objc::send<void>(this, SEL_("registerClass:forCellWithReuseIdentifier:"), cls, NSStr(identifier.view()));
}

void UICollectionView::registerClassForSupplementaryView(Class cls, NSStringArg kind, NSStringArg identifier) {
    objc::send<void>(this, SEL_("registerClass:forSupplementaryViewOfKind:withReuseIdentifier:"), cls,
                     NSStr(kind.view()), NSStr(identifier.view()));
}

Strong<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(NSStringArg identifier,
                                                                                      Arg<const NSIndexPath> path) {
    return objc::send<Strong<UICollectionViewCell>>(this, SEL_("dequeueReusableCellWithReuseIdentifier:forIndexPath:"),
                                                    NSStr(identifier.view()), const_cast<NSIndexPath*>(path.get()));
}

Strong<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryView(NSStringArg kind, NSStringArg identifier,
                                                                                   const NSIndexPath* path) {
    return objc::send<Strong<UICollectionReusableView>>(
        this, SEL_("dequeueReusableSupplementaryViewOfKind:withReuseIdentifier:forIndexPath:"), NSStr(kind.view()),
        NSStr(identifier.view()), const_cast<NSIndexPath*>(path));
}

// ---------------------------------------------------------------------------
// Selection

Strong<NSArray> UICollectionView::indexPathsForSelectedItems() const {
    NSArray::Storage out;
    for (const auto& k : m_selected) out.emplace_back(NSIndexPath::indexPathForItem(k.row, k.section));
    return NSArray::arrayWithVector(std::move(out));
}

// An invalid path or disabled selection answers false before any delegate call. The delegate can
// change this view in each callback, so state is looked up again where it matters rather than
// assumed from the start.
bool UICollectionView::simulateTapItem(Arg<const NSIndexPath> pathIn) {
    if (!validPath(pathIn) || !m_allowsSelection) return false;
    Strong<NSIndexPath> path = NSIndexPath::indexPathForItem(pathIn->item(), pathIn->section());
    updateVisibleViewsIfNeeded();
    Strong<NSObject> dg = currentDelegate();
    auto asks = [&](const char* sel) {
        SEL s = objc::sel_registerName(sel);
        // A delegate that does not implement the question counts as answering yes.
        return !uikit::responds(dg.get(), s) || objc::send<bool>(dg.get(), s, this, path.get());
    };
    auto tell = [&](const char* sel, NSIndexPath* p) {
        SEL s = objc::sel_registerName(sel);
        if (uikit::responds(dg.get(), s)) objc::send<void>(dg.get(), s, this, p);
    };
    if (!asks("collectionView:shouldHighlightItemAtIndexPath:")) return false;
    LSIndexPathKey key = LSIndexPathKey::of(path);
    // Held strongly because a callback may reload and drop the cell from m_visibleCells. It is
    // null when the item is not on screen; the tap then still changes m_selected and informs the
    // delegate.
    Strong<UICollectionViewCell> cell(cellForItemAtIndexPath(path));
    if (cell) cell->setHighlighted(true);
    tell("collectionView:didHighlightItemAtIndexPath:", path);
    if (cell) cell->setHighlighted(false);
    tell("collectionView:didUnhighlightItemAtIndexPath:", path);
    if (m_allowsMultipleSelection && m_selected.count(key)) {
        // Refusing the deselection answers true, because the item is still selected.
        if (!asks("collectionView:shouldDeselectItemAtIndexPath:")) return true;
        m_selected.erase(key);
        if (cell) cell->setSelected(false);
        tell("collectionView:didDeselectItemAtIndexPath:", path);
        return false;
    }
    if (!asks("collectionView:shouldSelectItemAtIndexPath:")) return false;
    if (!m_allowsMultipleSelection) {
        // Walks a copy, since the loop erases from m_selected and the delegate may change it too.
        // With 0-1 selected, a tap on 0-2 deselects 0-1 and reports it before 0-2 is selected. The
        // tapped item is skipped, so tapping it again keeps it selected and sends didSelect once
        // more.
        for (const auto& other : std::set<LSIndexPathKey>(m_selected)) {
            if (other == key) continue;
            m_selected.erase(other);
            if (auto it = m_visibleCells.find(other); it != m_visibleCells.end()) it->second->setSelected(false);
            Strong<NSIndexPath> p = NSIndexPath::indexPathForItem(other.row, other.section);
            tell("collectionView:didDeselectItemAtIndexPath:", p);
        }
    }
    m_selected.insert(key);
    if (cell) cell->setSelected(true);
    tell("collectionView:didSelectItemAtIndexPath:", path);
    // Read afresh, because the delegate may have deselected the item during didSelect.
    return m_selected.count(key) > 0;
}

// ---------------------------------------------------------------------------
// Updates

void UICollectionView::beginBatch() {
    if (m_updateDepth++ > 0) return;
    ensureCounts();
    m_countsBefore = m_counts;
    m_itemChanges.clear();
    m_sectionsInserted = m_sectionsDeleted = 0;
}

// Only the outermost call does the work; inner ones lower the depth, and a call with no open batch
// is ignored. It checks the new counts against the recorded changes, queues the views on display,
// trims the selection and runs a pass before returning.
void UICollectionView::endBatch() {
    if (m_updateDepth <= 0 || --m_updateDepth > 0) return;
    // The recorded changes move into locals and the members are reset before the data source is
    // asked or anything is raised, so a failed update leaves none of its changes behind.
    std::vector<NSInteger> before = std::move(m_countsBefore);
    auto changes = std::move(m_itemChanges);
    NSInteger insertedSections = m_sectionsInserted, deletedSections = m_sectionsDeleted;
    m_countsBefore.clear();
    m_itemChanges.clear();
    m_sectionsInserted = m_sectionsDeleted = 0;
    m_countsValid = false;
    ensureCounts();
    NSInteger oldCount = static_cast<NSInteger>(before.size()), newCount = static_cast<NSInteger>(m_counts.size());
    // With 2 sections before, 1 inserted and none deleted, the data source must now report 3.
    if (newCount != oldCount + insertedSections - deletedSections) {
        NSException::raise(NSInternalInconsistencyException,
                           "Invalid update: invalid number of sections. The number of sections contained in the "
                           "collection view after the update (" + std::to_string(newCount) +
                               ") must be equal to the number of sections contained in the collection view before the "
                               "update (" + std::to_string(oldCount) + "), plus or minus the number of sections inserted or "
                               "deleted (" + std::to_string(insertedSections) + " inserted, " +
                               std::to_string(deletedSections) + " deleted).");
    }
    // Items are compared only when no section was inserted or deleted, since otherwise index s can
    // mean different sections before and after.
    if (insertedSections == 0 && deletedSections == 0) {
        for (NSInteger s = 0; s < newCount; ++s) {
            // A section without recorded changes gets (0, 0) and must keep its count. With 5 items
            // before, 2 inserted and 1 deleted, the new count must be 6.
            auto [ins, del] = changes[s];
            NSInteger oldItems = before[static_cast<size_t>(s)], newItems = m_counts[static_cast<size_t>(s)];
            if (newItems != oldItems + ins - del) {
                NSException::raise(NSInternalInconsistencyException,
                                   "Invalid update: invalid number of items in section " + std::to_string(s) +
                                       ". The number of items contained in an existing section after the update (" +
                                       std::to_string(newItems) + ") must be equal to the number of items contained in "
                                       "that section before the update (" + std::to_string(oldItems) +
                                       "), plus or minus the number of items inserted or deleted from that section (" +
                                       std::to_string(ins) + " inserted, " + std::to_string(del) +
                                       " deleted) and plus or minus the number of items moved into or out of that "
                                       "section (0 moved in, 0 moved out).");
            }
        }
    }
    // The visible views are asked for again.
    auto cells = std::move(m_visibleCells);
    // A moved-from map is only guaranteed to be in some valid state, so it is cleared explicitly.
    // The cells go straight to the queue here, without didEndDisplayingCell.
    m_visibleCells.clear();
    for (auto& [key, cell] : cells) enqueue(cell, kCellKind);
    for (auto& [kind, views] : m_visibleSupplementary) {
        auto old = std::move(views);
        views.clear();
        for (auto& [key, view] : old) enqueue(view, kind);
    }
    std::set<LSIndexPathKey> selected;
    // Selection is kept by position, and paths past the new counts are dropped: with 4 items left
    // in section 0, item 3 stays selected and item 4 does not.
    for (const auto& k : m_selected) {
        if (k.section < newCount && k.row < m_counts[static_cast<size_t>(k.section)]) selected.insert(k);
    }
    m_selected = std::move(selected);
    // The counts are valid again by now, so the layout has to be marked separately or it would
    // keep the positions of the old items.
    if (m_layout) m_layout->m_valid = false;
    m_visibleDirty = true;
    updateVisibleViews();
}

void UICollectionView::insertSections(const NSArray* sections) {
    beginBatch();
    // Only how many sections are listed is used, not which ones, as every visible view is
    // requested again anyway. Called alone this is a complete batch; inside performBatchUpdates
    // the check waits for the outermost end.
    m_sectionsInserted += static_cast<NSInteger>(numbersIn(sections).size());
    endBatch();
}

void UICollectionView::deleteSections(const NSArray* sections) {
    beginBatch();
    m_sectionsDeleted += static_cast<NSInteger>(numbersIn(sections).size());
    endBatch();
}

void UICollectionView::performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completion) {
    beginBatch();
    try {
        if (updates) updates();
    } catch (...) {
        // Abandons all open batches, not just this one; left above zero, the depth would keep
        // later updates from ever reaching the check. The recorded changes are cleared by the next
        // outermost beginBatch.
        m_updateDepth = 0;
        throw;
    }
    endBatch();
    // Runs synchronously, after the counts were accepted and the visible views refreshed.
    if (completion) completion(true);
}

// ---------------------------------------------------------------------------
// Registered methods

struct UICollectionViewImpl {
    static void UICollectionView_setupClass(Class cls);

// Shared by cells and supplementary views: takes a queued view if there is one, otherwise makes
// one of the registered class, then applies the layout's attributes for the path, if any.
static Strong<UICollectionReusableView> dequeue(UICollectionView* self, std::string_view kind, NSString* identifier,
                                         NSIndexPath* path) {
    std::string id = identifier ? std::string(identifier->view()) : std::string();
    std::string key = queueKey(kind, id);
    Strong<UICollectionReusableView> view;
    auto& queue = self->m_queue[key];
    if (!queue.empty()) {
        // The view queued last is taken first, and is referenced here before the queue lets go of
        // it.
        view = queue.back();
        queue.pop_back();
        view->prepareForReuse();
    } else {
        auto it = self->m_classes.find(key);
        // A null class counts as unregistered. Because the queue is tried first, views already
        // waiting under the key are still handed out without consulting m_classes.
        if (it == self->m_classes.end() || !it->second) {
            NSException::raise(NSInternalInconsistencyException,
                               "could not dequeue a view of kind: " + std::string(kind.empty() ? "UICollectionElementKindCell" : kind) +
                                   " with identifier " + id + " - must register a nib or a class for the identifier or "
                                   "connect a prototype cell in a storyboard");
        }
        view = objc::as<UICollectionReusableView>(UIView::makeOfClass(it->second, CGRectZero));
        if (!view) return nullptr;
        // Without the identifier enqueue would not keep this view once it leaves the screen, and
        // each appearance would need a new one.
        view->m_reuseIdentifier = NSStr(id);
    }
    if (Strong<UICollectionViewLayoutAttributes> a =
            kind.empty() ? self->layoutAttributesForItemAtIndexPath(path)
                         : (self->m_layout ? self->m_layout->layoutAttributesForSupplementaryView(NSStr(kind), path) : nullptr)) {
        view->applyLayoutAttributes(a);
    }
    return view;
}

using CV = UICollectionView;

static Strong<UICollectionView> CV_initWithFrameLayout(CV* self, SEL, CGRect frame, UICollectionViewLayout* layout) {
    // Must go to the superclass: this class's own initWithFrame: calls
    // initWithFrame:collectionViewLayout:, so sending it to self would recurse without end.
    Strong<UIView> base = objc::sendSuper<Strong<UIView>>(self, CV::class_(), SEL_("initWithFrame:"), frame);
    if (!base) return nullptr;
    self->setCollectionViewLayout(layout);
    self->setBackgroundColor(UIColor::systemBackgroundColor());
    return Strong<UICollectionView>(self);
}
static Strong<UIView> CV_initWithFrame(CV* self, SEL, CGRect frame) {
    Strong<UICollectionViewFlowLayout> layout = objc::make<UICollectionViewFlowLayout>();
    return self->initWithFrame(frame, layout);
}
static NSObject* CV_dataSource(CV* self, SEL) { return self->m_dataSource.borrow(); }
static void CV_setDataSource(CV* self, SEL, NSObject* d) {
    // The reference is weak, so the caller has to keep the data source alive.
    self->m_dataSource = d;
    self->invalidateData();
}
static void CV_setDelegate(CV* self, SEL, NSObject* d) {
    objc::sendSuper<void>(self, CV::class_(), SEL_("setDelegate:"), d);
    // The flow layout takes its answers from the same delegate, so a new one can change sizes and
    // the layout must be prepared again.
    self->invalidateData();
}
static UICollectionViewLayout* CV_layout(CV* self, SEL) { return self->m_layout.get(); }
static void CV_setLayout(CV* self, SEL, UICollectionViewLayout* layout) {
    // Detaches the old layout before attaching the new one; in this order, setting the same layout
    // again still leaves it pointing at this view.
    if (self->m_layout) self->m_layout->m_collectionView = nullptr;
    self->m_layout = layout;
    if (layout) {
        layout->m_collectionView = self;
        // The layout may have been prepared for other data or another size. The counts stay, as
        // they do not depend on the layout.
        layout->m_valid = false;
    }
    self->m_visibleDirty = true;
    self->setNeedsLayout();
}
static UIView* CV_backgroundView(CV* self, SEL) { return self->m_backgroundView.get(); }
static void CV_setBackgroundView(CV* self, SEL, UIView* view) {
    if (self->m_backgroundView == view) return;
    // Removed only if it is still a subview here, so a view that has since moved to another parent
    // is left there.
    if (self->m_backgroundView && self->m_backgroundView->superview() == self) self->m_backgroundView->removeFromSuperview();
    self->m_backgroundView = view;
    if (view) {
        view->setFrame(self->bounds());
        self->insertSubview(view, 0);
    }
}
static void CV_layoutSubviews(CV* self, SEL) {
    objc::sendSuper<void>(self, CV::class_(), SEL_("layoutSubviews"));
    self->updateVisibleViews();
}
// Queues every visible view and forgets the selection without telling the delegate. New cells are
// not requested here but at the next layout or query, whereas endBatch refreshes at once.
static void CV_reloadData(CV* self, SEL) {
    auto cells = std::move(self->m_visibleCells);
    self->m_visibleCells.clear();
    for (auto& [key, cell] : cells) self->enqueue(cell, kCellKind);
    for (auto& [kind, views] : self->m_visibleSupplementary) {
        auto old = std::move(views);
        views.clear();
        for (auto& [key, view] : old) self->enqueue(view, kind);
    }
    self->m_selected.clear();
    self->invalidateData();
}
static NSInteger CV_numberOfSections(CV* self, SEL) {
    self->ensureCounts();
    return static_cast<NSInteger>(self->m_counts.size());
}
// A section out of range has 0 items instead of being an error.
static NSInteger CV_numberOfItems(CV* self, SEL, NSInteger section) {
    self->ensureCounts();
    if (section < 0 || section >= static_cast<NSInteger>(self->m_counts.size())) return 0;
    return self->m_counts[static_cast<size_t>(section)];
}
static Strong<NSArray> CV_visibleCells(CV* self, SEL) {
    NSArray::Storage out;
    for (auto* c : self->visibleCellList()) out.emplace_back(c);
    return NSArray::arrayWithVector(std::move(out));
}
static UICollectionViewCell* CV_cellForItem(CV* self, SEL, NSIndexPath* path) {
    if (!path) return nullptr;
    self->updateVisibleViewsIfNeeded();
    auto it = self->m_visibleCells.find(LSIndexPathKey::of(path));
    return it == self->m_visibleCells.end() ? nullptr : it->second.get();
}
// Searches the cells as last placed, without running a pass first; a cell that has been queued
// again gives null.
static Strong<NSIndexPath> CV_indexPathForCell(CV* self, SEL, UICollectionViewCell* cell) {
    for (const auto& [key, c] : self->m_visibleCells) {
        if (c.get() == cell) return NSIndexPath::indexPathForItem(key.row, key.section);
    }
    return nullptr;
}
static void CV_registerCell(CV* self, SEL, Class cls, NSString* identifier) {
    // Registering an identifier again replaces its class, which affects views made from then on.
    if (identifier) self->m_classes[queueKey(kCellKind, identifier->view())] = cls;
}
static void CV_registerSupplementary(CV* self, SEL, Class cls, NSString* kind, NSString* identifier) {
    if (identifier && kind) self->m_classes[queueKey(kind->view(), identifier->view())] = cls;
}
static Strong<UICollectionViewCell> CV_dequeueCell(CV* self, SEL, NSString* identifier, NSIndexPath* path) {
    return objc::as<UICollectionViewCell>(dequeue(self, kCellKind, identifier, path));
}
static Strong<UICollectionReusableView> CV_dequeueSupplementary(CV* self, SEL, NSString* kind, NSString* identifier, NSIndexPath* path) {
    // A null kind is looked up as "?", so it ends in the unregistered error unless a class was
    // registered under that kind.
    return dequeue(self, kind ? kind->view() : std::string_view("?"), identifier, path);
}
// An item without a cell is just recorded in m_selected; the prepare step of a later pass marks
// its cell when it appears. In single selection all others are cleared first.
static void CV_selectItem(CV* self, SEL, NSIndexPath* path, bool, NSUInteger) {
    if (!self->validPath(path)) return;
    LSIndexPathKey key = LSIndexPathKey::of(path);
    if (!self->m_allowsMultipleSelection) {
        for (const auto& other : std::set<LSIndexPathKey>(self->m_selected)) {
            self->m_selected.erase(other);
            if (auto it = self->m_visibleCells.find(other); it != self->m_visibleCells.end()) it->second->setSelected(false);
        }
    }
    self->m_selected.insert(key);
    if (auto it = self->m_visibleCells.find(key); it != self->m_visibleCells.end()) it->second->setSelected(true);
}
static void CV_deselectItem(CV* self, SEL, NSIndexPath* path, bool) {
    if (!path) return;
    LSIndexPathKey key = LSIndexPathKey::of(path);
    // No range check is needed: erasing a path that is not selected does nothing.
    self->m_selected.erase(key);
    if (auto it = self->m_visibleCells.find(key); it != self->m_visibleCells.end()) it->second->setSelected(false);
}
// Records no count changes, so the item counts must be the same as before. Paths without a visible
// cell are skipped here, and endBatch queues the remaining visible cells too, so all of them are
// requested again, not just those listed.
static void CV_reloadItems(CV* self, SEL, NSArray* paths) {
    self->beginBatch();
    for (const auto& key : pathsIn(paths)) {
        auto it = self->m_visibleCells.find(key);
        if (it == self->m_visibleCells.end()) continue;
        Strong<UICollectionViewCell> cell = it->second;
        self->m_visibleCells.erase(it);
        self->enqueue(cell, kCellKind);
    }
    self->endBatch();
}
static void CV_insertItems(CV* self, SEL, NSArray* paths) {
    self->beginBatch();
    // Only the number per section is recorded: paths 0-1, 0-2 and 1-0 give 2 insertions for
    // section 0 and 1 for section 1.
    for (const auto& key : pathsIn(paths)) ++self->m_itemChanges[key.section].first;
    self->endBatch();
}
static void CV_deleteItems(CV* self, SEL, NSArray* paths) {
    self->beginBatch();
    for (const auto& key : pathsIn(paths)) ++self->m_itemChanges[key.section].second;
    self->endBatch();
}

};

// Ties each selector to its function above. The wrappers in the header send these selectors with
// fixed argument types, so a signature here and its wrapper must change together.
OBJC_CLASS_IMPL_WITH(UICollectionView, UIScrollView, UICollectionViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:collectionViewLayout:"), &CV_initWithFrameLayout);
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &CV_initWithFrame);
    objc::class_addMethod(cls, SEL_("dataSource"), &CV_dataSource);
    objc::class_addMethod(cls, SEL_("setDataSource:"), &CV_setDataSource);
    objc::class_addMethod(cls, SEL_("setDelegate:"), &CV_setDelegate);
    objc::class_addMethod(cls, SEL_("collectionViewLayout"), &CV_layout);
    objc::class_addMethod(cls, SEL_("setCollectionViewLayout:"), &CV_setLayout);
    objc::class_addMethod(cls, SEL_("backgroundView"), &CV_backgroundView);
    objc::class_addMethod(cls, SEL_("setBackgroundView:"), &CV_setBackgroundView);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &CV_layoutSubviews);
    objc::class_addMethod(cls, SEL_("reloadData"), &CV_reloadData);
    objc::class_addMethod(cls, SEL_("numberOfSections"), &CV_numberOfSections);
    objc::class_addMethod(cls, SEL_("numberOfItemsInSection:"), &CV_numberOfItems);
    objc::class_addMethod(cls, SEL_("visibleCells"), &CV_visibleCells);
    objc::class_addMethod(cls, SEL_("cellForItemAtIndexPath:"), &CV_cellForItem);
    objc::class_addMethod(cls, SEL_("indexPathForCell:"), &CV_indexPathForCell);
    objc::class_addMethod(cls, SEL_("registerClass:forCellWithReuseIdentifier:"), &CV_registerCell);
    objc::class_addMethod(cls, SEL_("registerClass:forSupplementaryViewOfKind:withReuseIdentifier:"), &CV_registerSupplementary);
    objc::class_addMethod(cls, SEL_("dequeueReusableCellWithReuseIdentifier:forIndexPath:"), &CV_dequeueCell);
    objc::class_addMethod(cls, SEL_("dequeueReusableSupplementaryViewOfKind:withReuseIdentifier:forIndexPath:"),
                          &CV_dequeueSupplementary);
    objc::class_addMethod(cls, SEL_("selectItemAtIndexPath:animated:scrollPosition:"), &CV_selectItem);
    objc::class_addMethod(cls, SEL_("deselectItemAtIndexPath:animated:"), &CV_deselectItem);
    objc::class_addMethod(cls, SEL_("reloadItemsAtIndexPaths:"), &CV_reloadItems);
    objc::class_addMethod(cls, SEL_("insertItemsAtIndexPaths:"), &CV_insertItems);
    objc::class_addMethod(cls, SEL_("deleteItemsAtIndexPaths:"), &CV_deleteItems);
    objc::class_addIvar(cls, "_dataSource", &UICollectionView::m_dataSource);
    objc::class_addIvar(cls, "_backgroundView", &UICollectionView::m_backgroundView);
    objc::class_addIvar(cls, "_layout", &UICollectionView::m_layout);
}

// A null class means UICollectionView itself. A class whose instances are not collection views
// gives null. Use the object that the initializer returns, since a subclass's initializer may
// answer null.
Strong<UICollectionView> UICollectionView::makeOfClass(Class cls, const CGRect& frame, UICollectionViewLayout* layout) {
    Strong<NSObject> obj = objc::class_createInstance(cls ? cls : class_());
    auto* cv = dynamic_cast<UICollectionView*>(obj.get());
    if (!cv) return nullptr;
    return cv->initWithFrame(frame, layout);
}
