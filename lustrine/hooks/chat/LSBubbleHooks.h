#pragma once
// Hooks of bubbles and chat colours: the voice bubble, the host's colour
// file, the input tool bar's style, the bubble images and chat backgrounds.

#include "lustrine/hooks/loader/LSHookSupport.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIColor.h"

/// The bubble variant that bubble rotation gives the message of chat
/// section `index` among `count` variants, in 0 ..< count: mode 1 takes
/// turns, mode 2 scatters by a hash of the section (the same section always
/// gets the same variant), mode 3 follows `order`, variant numbers separated
/// by ",". Any other mode, and a count below 1, gives 0.
NSInteger LSBubbleVariantIndex(NSInteger mode, NSInteger index, NSInteger count, NSStringArg order);
