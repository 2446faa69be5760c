#pragma once
// Hooks of chat message cells: avatars, message content and text colour, the
// chat tint view, the bubble image view and the time separator.

#include "lustrine/hooks/loader/LSHookSupport.h"

/// The section of the chat message cell laid out last, kept while
/// bubbleRotationEnabled is on; the bubble image hook rotates by it.
NSInteger LSBubbleRotationIndex();
void LSSetBubbleRotationIndex(NSInteger section);
