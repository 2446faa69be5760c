#pragma once
// The host's pop-up menus: the long-press menu of a chat message (a dark
// strip of MMMenuItemView items over the message) and the "+" menu of the
// chats page (a panel of MMPlusMenuItemButton rows under the bar's "+").
// Each shows in a controller presented over the whole screen, so that the
// page stays visible around it; a tap outside the menu closes it.

#include "host/views/HostViews.h"

#include <string>
#include <vector>

/// One entry of a menu: its title and the host glyph beside it.
struct HostMenuEntry {
    std::string title;
    std::string icon;
};

/// The long-press menu: its items side by side on a dark rounded strip.
HOST_VIEW(MMMenuView, UIView)
    /// Makes one item per entry, each configured with "updateWithItem:".
    void setEntries(const std::vector<HostMenuEntry>& entries);
    const std::vector<Strong<MMMenuItemView>>& itemViews() const { return m_items; }
    /// The strip's size for its items.
    CGSize fittingSize() const;

private:
    friend struct MMMenuViewImpl;
    std::vector<Strong<MMMenuItemView>> m_items;
};

/// The "+" menu: one button per entry, icon and title, on a rounded panel.
HOST_VIEW(MMPlusMenuView, UIView)
    void setEntries(const std::vector<HostMenuEntry>& entries);
    const std::vector<Strong<MMPlusMenuItemButton>>& itemButtons() const { return m_items; }
    CGSize fittingSize() const;

private:
    friend struct MMPlusMenuViewImpl;
    std::vector<Strong<MMPlusMenuItemButton>> m_items;
};

/// The controller a menu shows in: clear, over the full screen, the menu at
/// `m_menuFrame` (window coordinates). A tap beside the menu dismisses it.
class MMMenuPresentationViewController : public UIViewController {
    OBJC_CLASS(MMMenuPresentationViewController)
public:
    MMMenuPresentationViewController() = default;
    /// The menu it shows.
    UIView* menuView() const { return m_menuView.get(); }

private:
    friend struct MMMenuPresentationImpl;
    friend bool HostPresentMenu(UIViewController*, Strong<UIView>, CGRect);
    Strong<UIView> m_menuView;
    CGRect m_menuFrame = CGRectZero;
};

/// Presents `menu` at `frame` (window coordinates) over the screen of
/// `presenter`, without animation; false when a menu or another screen is
/// presented there already.
bool HostPresentMenu(UIViewController* presenter, Strong<UIView> menu, CGRect frame);

/// The "+" menu's entries: 发起群聊, 添加朋友, 扫一扫, 收付款.
const std::vector<HostMenuEntry>& HostPlusMenuEntries();
/// The long-press menu's entries for a text message.
const std::vector<HostMenuEntry>& HostMessageMenuEntries();

/// Opens the "+" menu of `page` under the right end of its bar, as a tap on
/// the bar's "+" does.
bool HostShowPlusMenu(UIViewController* page);
/// Opens the long-press menu over `messageView` (a message of a chat row),
/// as holding a finger on it does.
bool HostShowMessageMenu(UIViewController* chat, UIView* messageView);
/// The menu shown over `presenter`'s screen, or null.
UIView* HostVisibleMenu(UIViewController* presenter);
