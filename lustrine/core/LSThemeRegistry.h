#pragma once
// The themes the extension knows: the built-in theme, the installed ones and
// their child themes, and which of them is active.

#include "platform/foundation/Foundation.h"

class LSThemeRegistry : public NSObject {
    OBJC_CLASS(LSThemeRegistry)
public:
    LSThemeRegistry() = default;

    /// The one registry of the process, made on first use (thread-safe). Also
    /// answered by the class method "shared".
    static LSThemeRegistry* shared();
};
