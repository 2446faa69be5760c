#pragma once
// Hooks of the chat screen: its header bars, the pinned-message strip and the
// chat page controller (background, pin bar, navigation bar, unread tips).

#include "lustrine/hooks/loader/LSHookSupport.h"
#include "platform/foundation/NSString.h"

/// Marks kept as associated objects (retained); the addresses are the keys.
extern const char lsChatBackgroundKey;  ///< chat controller → its theme background view
extern const char lsInputBarColorKey;   ///< input bar's tool view → the colour view under its content
extern const char lsPinTipsImageKey;    ///< pinned-tips card → its "chat_pin_bg" image view

/// The user name (account id) of the contact of the chat whose view loaded
/// last; a group's ends in "@chatroom". Nil when that chat had no contact.
NSString* LSCurrentChatUserName();
/// YES when LSCurrentChatUserName is a group chat's.
BOOL LSCurrentChatIsGroup();
