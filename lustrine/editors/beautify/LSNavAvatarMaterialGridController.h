#pragma once
// The grid of navigation avatar materials: every picture in the materials
// folder as a square tile, the current choice ("selectedName") outlined. A
// tap hands the tile's file name to "onSelect" (a block taking the name) and
// closes the grid. Both are set by key.

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIViewController.h"

#include <string>
#include <vector>

class LSNavAvatarMaterialGridController : public UIViewController {
    OBJC_CLASS(LSNavAvatarMaterialGridController)
public:
    LSNavAvatarMaterialGridController() = default;

    /// The file names shown, in order (after the view loaded).
    const std::vector<std::string>& names() const { return m_names; }
    UIScrollView* grid() const { return m_grid.get(); }
    /// Taps tile `index` (tests).
    void tapTile(size_t index) { objc::send<void>(this, SEL_("lsMaterialTapped:"), m_tiles.at(index).get()); }
    NSString* selectedName() const { return m_selectedName.get(); }

private:
    friend struct LSNavAvatarMaterialGridControllerImpl;

    Strong<NSString> m_selectedName;
    Strong<objc::Object> m_onSelect;
    Strong<UIScrollView> m_grid;
    std::vector<std::string> m_names;
    std::vector<Strong<UIButton>> m_tiles;
};

/// Tile tags start here; a tile's tag is its index plus this.
inline constexpr NSInteger kLSMaterialTileTagBase = 92100;
