#pragma once
// The active theme's resources: its configuration, images, icons, colours and
// aliases, loaded from the theme's folder or from its archive in memory.

#include "platform/foundation/Foundation.h"

class LSThemeResourceStore : public NSObject {
    OBJC_CLASS(LSThemeResourceStore)
public:
    LSThemeResourceStore() = default;

    /// The one store of the process, made on first use (thread-safe). Also
    /// answered by the class method "shared".
    static LSThemeResourceStore* shared();

    /// Forgets what was loaded and loads the theme that the settings name as
    /// active. Sent through the runtime ("reloadActiveTheme").
    void reloadActiveTheme() { objc::send<void>(this, SEL_("reloadActiveTheme")); }
};
