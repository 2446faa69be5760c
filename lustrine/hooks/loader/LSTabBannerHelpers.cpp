#include "lustrine/hooks/loader/LSTabBannerHelpers.h"

#include "platform/uikit/UIImageView.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr size_t kTabAliasCount = 4;

struct TabAliases {
    std::array<Strong<NSString>, kTabAliasCount> normal, selected;
};

/// Made on first use and never destroyed: the aliases stay reachable for the
/// process however late a hook asks.
const TabAliases& tabAliases() {
    static const TabAliases* aliases = [] {
        auto* made = new TabAliases;
        const char* names[kTabAliasCount] = {"tab_wechat", "tab_contacts", "tab_discover", "tab_me"};
        for (size_t i = 0; i < kTabAliasCount; ++i) {
            made->normal[i] = NSStr(names[i]);
            made->selected[i] = NSStr(std::string(names[i]) + "_on");
        }
        return made;
    }();
    return *aliases;
}

} // namespace

NSString* LSTabItemIndex(UIView* itemView, bool selected) {
    if (!itemView) return nullptr;
    UIView* superview = itemView->superview();
    if (!superview) return nullptr;
    const Class itemClass = objc::object_getClass(itemView);
    // A copy: the frames are asked through the runtime, where a hook may lay
    // the bar out again.
    const std::vector<Strong<UIView>> siblings = superview->subviews();
    std::vector<UIView*> items;
    for (const Strong<UIView>& sibling : siblings)
        if (objc::object_isKindOfClass(sibling.get(), itemClass)) items.push_back(sibling.get());
    // Stable, so that items at the same x keep their subview order.
    std::stable_sort(items.begin(), items.end(),
                     [](UIView* a, UIView* b) { return a->frame().origin.x < b->frame().origin.x; });
    const auto found = std::find(items.begin(), items.end(), itemView);
    if (found == items.end()) return nullptr;
    const auto index = static_cast<size_t>(found - items.begin());
    if (index >= kTabAliasCount) return nullptr;
    const TabAliases& aliases = tabAliases();
    return (selected ? aliases.selected : aliases.normal)[index].get();
}

UIImage* LSFirstImageInViewTree(UIView* view) {
    if (!view) return nullptr;
    if (objc::object_isKindOfClass(view, UIImageView::class_())) {
        if (UIImage* image = static_cast<UIImageView*>(view)->image()) return image;
    }
    const std::vector<Strong<UIView>> subviews = view->subviews();
    for (const Strong<UIView>& subview : subviews)
        if (UIImage* image = LSFirstImageInViewTree(subview.get())) return image;
    return nullptr;
}
