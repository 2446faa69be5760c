#pragma once
// Hooks of chat message cells: avatars, message content and text colour, the
// chat tint view, the bubble image view and the time separator.

#include "lustrine/hooks/loader/LSHookSupport.h"

/// The section of the chat message cell laid out last, kept while
/// bubbleRotationEnabled is on; the bubble image hook rotates by it.
NSInteger LSBubbleRotationIndex();
void LSSetBubbleRotationIndex(NSInteger section);

/// The avatar height of the message cell laid out last (40 until one
/// between 30 and 80 points is seen), or the flat layout's avatar size when
/// it applies one; the chat page's row heights read it.
double LSLastChatAvatarSize();
