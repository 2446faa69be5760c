#pragma once
// How deep arrays and dictionaries may nest in what the serialisers read and
// write, and a walk over nested values that takes no stack per level.

#include "platform/foundation/NSDictionary.h"

#include <cstddef>
#include <functional>

/// The deepest nesting of arrays and dictionaries that the JSON and property
/// list readers accept and their writers write; a collection is one level.
/// Files and replies come from outside, and every step that walks a parsed
/// value level by level (freeing aside) is bounded by this.
inline constexpr size_t kLSMaximumNestingDepth = 512;

/// Walks `root` and everything its arrays and dictionaries hold, without
/// recursion, handing every value that is neither to `leaf`. False as soon as
/// `leaf` refuses a value, a dictionary key is not an NSString, or collections
/// nest deeper than `maxDepth`, which also ends a walk through a collection
/// that holds itself. A null root or element is handed to `leaf`.
bool LSWalkNestedValues(const NSObject* root, size_t maxDepth, const std::function<bool(const NSObject*)>& leaf);
