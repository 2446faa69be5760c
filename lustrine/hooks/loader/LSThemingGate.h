#pragma once
// The questions every hook body asks before it changes a host view: has
// start-up loaded a theme, is the extension switched on, does the theme hold
// an image, is the screen dark. And the colour choice by appearance that all
// skinning code shares.
//
// The ready flag behind the gate is LSStartupReady(): set once start-up has
// loaded the active theme, cleared again only by the device ban notice.

#include "lustrine/core/LSThemeResourceStore.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

/// YES when the ready flag is set, pluginEnabled is on and the shared
/// resource store holds a theme with any resource, tested in that order.
BOOL LSThemingActive();

/// YES when the ready flag is set and the store has a light or dark resource
/// of `alias`. Switching the extension off in the settings does not close
/// it: the theme loaded at start-up still has its aliases.
BOOL LSThemeHasAlias(LSNameArg alias);

/// The store's image for `alias` (its dark variant in the dark appearance)
/// while LSThemingActive holds; nil otherwise.
Strong<UIImage> LSThemeImageForAlias(LSNameArg alias);

/// NO while forceLightModeEnabled is on; otherwise whether the current trait
/// collection is dark.
BOOL LSIsDarkAppearance();

/// The colour of a light/dark pair of hex strings for the current
/// appearance: the dark string when LSIsDarkAppearance holds and it is not
/// empty, else the light one, through LSColorFromHex. Nil when the chosen
/// string is empty or nil.
Strong<UIColor> LSColorForAppearance(NSStringArg lightHex, NSStringArg darkHex);

class UIViewController;
/// YES when a trait change of `controller` switched between light and dark:
/// a previous trait collection is given and its interface style differs
/// from the controller's current one. A first trait collection is no switch.
BOOL LSInterfaceStyleChanged(UIViewController* controller, id previousTraits);
