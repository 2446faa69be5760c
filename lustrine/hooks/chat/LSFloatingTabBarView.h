#pragma once
// The floating glass tab bar of the glass chat style: a rounded glass body
// that hovers above the host's own tab bar with four slots (icon, title,
// badge) and a pill behind the selected one. It never owns the tab state: it
// mirrors the host bar's titles, selected item and badges, and a tap selects
// the tab through the host's tab bar controller (or the host bar itself).
//
// The tab bar hooks make it on the host bar's first layout while the style
// is on, give it its frame and keep it in front of the hidden host content.

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <array>

/// The blur material of every glass surface, from the liquidBlurStyle
/// setting: 0 ultra thin, 1 thin, 2 regular, 3 thick; anything else thin.
extern "C" UIBlurEffectStyle LSLiquidBlurEffectStyle();

/// Number of slots, whatever number of items the host bar carries.
inline constexpr size_t kLSFloatingTabSlots = 4;
/// Tag of the button of slot 0; the others follow.
inline constexpr NSInteger kLSFloatingTabFirstTag = 8001;

class LSFloatingTabBarView : public UIView {
    OBJC_CLASS(LSFloatingTabBarView)
    friend struct LSFloatingTabBarViewImpl;

public:
    LSFloatingTabBarView() = default;

    /// A bar mirroring `bar` ("initWithOriginalTabBar:"), with a zero frame;
    /// the caller sets the frame and calls layoutButtons.
    static Strong<LSFloatingTabBarView> makeForTabBar(UITabBar* bar);

    UITabBar* originalTabBar() const { return m_originalTabBar.borrow(); }
    UIVisualEffectView* glass() const { return m_glass.get(); }
    UIView* selectedPill() const { return m_selectedPill.get(); }
    UIButton* iconButton(size_t slot) const { return slot < kLSFloatingTabSlots ? m_iconButtons[slot].get() : nullptr; }
    UILabel* titleLabel(size_t slot) const { return slot < kLSFloatingTabSlots ? m_titleLabels[slot].get() : nullptr; }
    UILabel* badgeLabel(size_t slot) const { return slot < kLSFloatingTabSlots ? m_badgeLabels[slot].get() : nullptr; }
    NSInteger currentIndex() const { return m_currentIndex; }

    void syncTitlesFromBar() { objc::send<void>(this, SEL_("syncTitlesFromBar")); }
    void syncBadgesFromBar() { objc::send<void>(this, SEL_("syncBadgesFromBar")); }
    CGRect pillFrameForIndex(NSInteger index) const { return objc::send<CGRect>(this, SEL_("pillFrameForIndex:"), index); }
    void layoutSelectedPill() { objc::send<void>(this, SEL_("layoutSelectedPill")); }
    void layoutButtons() { objc::send<void>(this, SEL_("layoutButtons")); }
    void updateIconsAnimated(bool animated) { objc::send<void>(this, SEL_("updateIconsAnimated:"), animated); }

private:
    Weak<UITabBar> m_originalTabBar;
    Strong<UIVisualEffectView> m_glass;
    Strong<UIView> m_selectedPill;
    std::array<Strong<UIButton>, kLSFloatingTabSlots> m_iconButtons;
    std::array<Strong<UILabel>, kLSFloatingTabSlots> m_titleLabels;
    std::array<Strong<UILabel>, kLSFloatingTabSlots> m_badgeLabels;
    NSInteger m_currentIndex = 0;
};
