#pragma once
// The page a person sees in the launched host: the top of the navigation
// stack of the tab the root tab bar controller has selected.

#include "host/launcher/HostLauncher.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

namespace hostpage {

/// The navigation controller of the selected tab; null before the host is
/// up or when the root is no tab bar controller.
inline UINavigationController* visibleNavigation() {
    auto* tabs = objc::as<UITabBarController>(HostKeyWindow()->rootViewController());
    return tabs ? objc::as<UINavigationController>(tabs->selectedViewController()) : nullptr;
}

/// The page on top of the selected tab.
inline UIViewController* visiblePage() {
    UINavigationController* nav = visibleNavigation();
    return nav ? nav->topViewController() : nullptr;
}

} // namespace hostpage
