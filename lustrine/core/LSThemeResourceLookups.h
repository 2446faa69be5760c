#pragma once
// Between the two halves of the resource store: loading (LSThemeResourceStore.cpp)
// and lookups (LSThemeResourceLookups.cpp).

#include "lustrine/core/LSZipEntries.h"
#include "platform/objc/Runtime.h"

#include <string>

/// Registers the lookup methods with the store's runtime class.
void LSThemeResourceStoreAddLookupMethods(Class cls);

/// Caps of every read from a theme package: no entry above the entry
/// store's budget, no fill above it in all, and the usual entry count.
LSZipLimits LSThemePackageLimits();

/// Whether a regular file stands at `path` itself. Theme folders come from
/// downloads and imports, and a symbolic link in one could lead anywhere on
/// the device, so links never count.
bool LSIsThemeFile(const std::string& path);
