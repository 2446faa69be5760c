#pragma once
// Navigation bar backgrounds: the theme's bar image ("bar_nav") laid in the
// page's root view under the host's navigation bar, with the bar and the
// host's own bar backdrops made see-through so that the image shows, and the
// small tests the bar and blur hooks ask of a view.
//
// All run on the main thread and change only UIKit state of the host's views.

#include "lustrine/hooks/loader/LSHookSupport.h"

class UINavigationBar;

/// Tag of the bar image view in a page's root view. Clearing passes spare it.
inline constexpr NSInteger kLSNavBarImageTag = 91703;
/// Tag of a host backdrop that is always treated as a bar backdrop.
inline constexpr NSInteger kLSHostBarBackdropTag = 100885;

/// Lays the bar image behind the controller's navigation bar, or updates the
/// one it has, and makes the bar transparent. Gated by the theme and
/// themeNavBarEnabled; idempotent.
void LSApplyNavBarBackground(UIViewController* controller);
/// The bar sees through to the page: no background or shadow image, and
/// transparent appearances for every state the bar draws in.
void LSMakeNavigationBarTransparent(UINavigationBar* bar);
/// Hides the host's own bar backdrops among the root view's subviews.
void LSHideHostNavBarEffects(UIView* root);
/// Hides labels of one to four digits narrower than 60 points inside a bar,
/// six levels down from `depth`.
void LSHideBarTitleLabels(UIView* view, NSInteger depth);
/// YES when the view sits in a navigation bar's background view.
BOOL LSIsInThemedNavBar(UIView* view);
/// YES when the theme draws the bar around `view`: themed, themeNavBarEnabled,
/// a "bar_nav" image, and the navigation controller's top (else visible)
/// page is one whose bar lets the image show.
BOOL LSNavBarThemedForView(UIView* view);
/// YES for the pages whose bar is cleared on every layout of the bar and
/// whose bar blur stays hidden: the host's page classes and the chat.
BOOL LSIsClearBarPage(const NSObject* page);
