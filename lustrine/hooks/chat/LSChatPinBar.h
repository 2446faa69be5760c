#pragma once
// The pin bar in the chat's navigation bar: a pill of up to five round
// buttons for the user's pinned chats, with the current chat's name below
// it, and the tap that opens one of those chats; and the chat's avatar
// header, which takes the title's place after it when the user turned it
// on. The buttons show the
// contacts' avatars once they arrive: fetched off the main thread, only over
// http or https, within a time-out and a byte cap, and decoded before they
// reach the main queue.

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIViewController.h"

#include <functional>

/// Key of the associated object (copied) that holds a pin button's chat id.
extern const char lsPinWxidKey[];

/// Tag of the pin bar's container, the title view it becomes.
inline constexpr NSInteger kLSPinBarTag = 92210;

/// How many pins the bar shows at most.
inline constexpr NSUInteger kLSPinBarMaxButtons = 5;
/// The longest an avatar download may take, answer included.
inline constexpr double kLSPinAvatarDeadline = 10.0;
/// The most bytes an avatar picture may bring.
inline constexpr int64_t kLSPinAvatarMaxBytes = 2 << 20;

/// Builds the pin bar and makes it the chat controller's title view; nothing
/// when the bar is off or no chat is pinned.
void LSBuildPinBar(UIViewController* chat);
/// Opens the chat whose id `button` carries, from `chat`.
void LSOpenPinnedChat(UIViewController* chat, NSObject* button);

/// The chat's avatar header as its title view, over the pin bar: the
/// contact's avatar (the picture the user chose for it, else its head image
/// from the web), its name and a group's member count. Nothing unless the
/// header is on for chats and the chat has a contact; a host that raises
/// leaves the title as it was.
void LSApplyChatAvatarHeader(UIViewController* chat);

/// The chat id a pin button carries; nil for any other object.
Strong<NSString> LSPinButtonWxid(const NSObject* button);

/// Fetches the picture at `address` and hands it, decoded, to `completion`
/// on the main queue; nil when the address is not http or https, the reply
/// is no 2xx, brings more than kLSPinAvatarMaxBytes, takes longer than
/// kLSPinAvatarDeadline or does not decode. Nothing runs on the main
/// thread but the completion.
void LSLoadPinAvatar(NSStringArg address, std::function<void(UIImage* image)> completion);
