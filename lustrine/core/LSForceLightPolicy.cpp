/*
 * Decides forced light mode by comparing a loaded theme's id with the one remembered in
 * LSSettings; a load writes both settings only when the two differ.
 */
#include "lustrine/core/LSForceLightPolicy.h"

#include "lustrine/core/LSSettings.h"

#include <string_view>

void LSForceLightWithoutTheme() {
    LSSettings* settings = LSSettings::shared();
    if (settings->forceLightModeEnabled()) {
        settings->setForceLightModeEnabled(NO);
        settings->setForceLightLastAutoThemeId("");
    }
}

void LSPickForceLightForLoadedTheme(Arg<NSString> themeId, bool themeHasDarkVariants) {
    LSSettings* settings = LSSettings::shared();
    Strong<NSString> last = settings->forceLightLastAutoThemeId();
    const std::string_view id = themeId ? themeId->view() : std::string_view();
    // A null id and a null remembered value both compare as empty text, so together they change
    // nothing.
    if (id != (last ? last->view() : std::string_view())) {
        settings->setForceLightModeEnabled(!themeHasDarkVariants);
        settings->setForceLightLastAutoThemeId(id);
    }
}
