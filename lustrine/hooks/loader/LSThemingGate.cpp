#include "lustrine/hooks/loader/LSThemingGate.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIViewController.h"

BOOL LSThemingActive() {
    // Cheapest first: the flag is a load, the setting a read of the store.
    if (!LSStartupReady()) return NO;
    if (!LSSettings::shared()->pluginEnabled()) return NO;
    return LSThemeResourceStore::shared()->hasResources();
}

BOOL LSThemeHasAlias(LSNameArg alias) {
    if (!LSStartupReady()) return NO;
    return LSThemeResourceStore::shared()->hasAlias(alias);
}

Strong<UIImage> LSThemeImageForAlias(LSNameArg alias) {
    if (!LSThemingActive()) return nullptr;
    return LSThemeResourceStore::shared()->imageForAlias(alias);
}

BOOL LSIsDarkAppearance() {
    if (LSSettings::shared()->forceLightModeEnabled()) return NO;
    return UITraitCollection::currentTraitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark;
}

Strong<UIColor> LSColorForAppearance(NSStringArg lightHex, NSStringArg darkHex) {
    const bool useDark = !darkHex.view().empty() && LSIsDarkAppearance();
    NSStringArg chosen = useDark ? darkHex : lightHex;
    if (chosen.view().empty()) return nullptr;
    return LSColorFromHex(chosen);
}

BOOL LSInterfaceStyleChanged(UIViewController* controller, id previousTraits) {
    auto* previous = objc::as<UITraitCollection>(previousTraits);
    if (!previous || !controller) return NO;
    Strong<UITraitCollection> current = controller->traitCollection();
    return current && previous->userInterfaceStyle() != current->userInterfaceStyle();
}
