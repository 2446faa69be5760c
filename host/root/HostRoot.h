#pragma once
// The host's root controller: a tab bar controller whose bar is the host's
// MMTabBar, over four tabs, each a navigation controller with the host's
// navigation bar: 微信 (the session list), 通讯录 (contacts), 发现
// (Discover) and 我 (Me).

#include "platform/uikit/UITabBarController.h"

/// Tab indexes of the root.
enum HostTab : NSUInteger { HostTabChats = 0, HostTabContacts = 1, HostTabDiscover = 2, HostTabMe = 3 };

/// Loads the host model (images, colours, services) and builds the root.
Strong<UITabBarController> HostMakeRootViewController();

/// Puts the unread total of the sessions on the 微信 tab (none at 0, "…"
/// past 99) and the new-Moments dot on 发现.
void HostUpdateTabBadges(UITabBarController* root);
