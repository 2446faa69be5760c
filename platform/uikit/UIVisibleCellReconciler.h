#pragma once
// What tables and collections share in keeping their cells on screen: one
// pass at a time over their visible views, the background view behind all of
// them, and bringing the cells shown in line with the index paths in view.

#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIView.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace uikit {

/// Held for one pass over a list's visible views: keeps the list alive while
/// its data source and delegate run, and clears the pass flag however the
/// pass ends, so that a nested request for the visible views sees it running.
class VisibleViewsPass {
public:
    VisibleViewsPass(UIView* owner, bool& updating) : m_keep(owner), m_updating(updating) { m_updating = true; }
    ~VisibleViewsPass() { m_updating = false; }
    VisibleViewsPass(const VisibleViewsPass&) = delete;
    VisibleViewsPass& operator=(const VisibleViewsPass&) = delete;

private:
    Strong<UIView> m_keep;
    bool& m_updating;
};

/// Lays `background` over the list's visible `bounds`, behind every other
/// subview of `owner`. Does nothing without a background view.
void placeBackgroundView(UIView* owner, UIView* background, CGRect bounds);

/// Brings the cells a list shows (`visible`, by index path) in line with the
/// index paths now in view. Cells whose path left the view go first, then
/// the paths in view are walked in order: a cell already shown is refreshed
/// in place, and a missing one is asked of the data source, readied and put
/// in the list just above its background view. A data source that hands out
/// one cell for two paths moves it to the later one.
template <class Cell>
class VisibleCellReconciler {
public:
    using Cells = std::map<LSIndexPathKey, Strong<Cell>>;

    /// Takes a cell whose path left the view; it is no longer in `visible`.
    std::function<void(Cell*, const LSIndexPathKey&)> retire;
    /// Brings a cell that stays in view up to date (geometry, context).
    std::function<void(Cell*, const LSIndexPathKey&)> refresh;
    /// The data source's cell for a path; raises rather than answer nil.
    std::function<Strong<Cell>(const LSIndexPathKey&, NSIndexPath*)> obtain;
    /// Readies a new cell before it is shown: geometry, selection, and the
    /// delegate's willDisplay.
    std::function<void(Cell*, const LSIndexPathKey&, NSIndexPath*)> prepare;

    /// `wanted` is a set of index path keys or a map keyed by them.
    template <class Wanted>
    void reconcile(UIView* owner, UIView* background, Cells& visible, const Wanted& wanted) const {
        for (auto it = visible.begin(); it != visible.end();) {
            if (wanted.count(it->first)) {
                ++it;
                continue;
            }
            Strong<Cell> cell = it->second;
            LSIndexPathKey key = it->first;
            it = visible.erase(it);
            retire(cell.get(), key);
        }
        const NSInteger cellIndex = background && background->superview() == owner ? 1 : 0;
        for (const auto& entry : wanted) {
            const LSIndexPathKey& key = keyOf(entry);
            auto found = visible.find(key);
            if (found != visible.end()) {
                refresh(found->second.get(), key);
                continue;
            }
            Strong<NSIndexPath> path = key.path();
            Strong<Cell> cell = obtain(key, path.get());
            if (auto other = std::find_if(visible.begin(), visible.end(), [&](const auto& e) { return e.second.get() == cell.get(); });
                other != visible.end()) {
                visible.erase(other);
            }
            visible[key] = cell;
            prepare(cell.get(), key, path.get());
            if (cell->superview() != owner) owner->insertSubview(cell.get(), cellIndex);
        }
    }

private:
    static const LSIndexPathKey& keyOf(const LSIndexPathKey& key) { return key; }
    template <class V>
    static const LSIndexPathKey& keyOf(const std::pair<const LSIndexPathKey, V>& entry) { return entry.first; }
};

/// The cells of a visible-cell map, in index path order.
template <class Cell>
std::vector<Cell*> cellsIn(const std::map<LSIndexPathKey, Strong<Cell>>& visible) {
    std::vector<Cell*> out;
    out.reserve(visible.size());
    for (const auto& [key, cell] : visible) out.push_back(cell.get());
    return out;
}

} // namespace uikit
