#pragma once

#include "platform/objc/Object.h"
// Registering a theme's files under the names that lookups ask for, shared by
// folder and package loading: an image of "res" or "skin" goes under its
// alias, its file name, the host names of its alias and its bubble variant
// place; an icon under its name with and without extension and scale.

#include <string_view>

class LSThemeResourceStore;
class NSString;

/// Registers one image of a theme's "res" or "skin" folder under its alias,
/// its file name, the host names of its alias and its bubble variant place.
/// `file` is the file's name, `reference` where it lies.
void LSRegisterThemeResource(LSThemeResourceStore* store, std::string_view file, Arg<NSString> reference);

/// Registers one icon file under its name with and without extension and
/// scale. Names already taken (by resources, or by an earlier icon) stay.
void LSRegisterThemeIcon(LSThemeResourceStore* store, std::string_view file, Arg<NSString> reference);
