#pragma once
// What the settings screens, the theme centre and the server client need of
// the logged-in account and of the app's windows: the host's service context,
// the own account id, nickname and avatar, the key window, and two built-in
// placeholder pictures.
//
// The host's objects are reached by run-time name only, and every step of a
// lookup (class, selector, message, value by key) runs inside one exception
// guard: a host that lacks an object on the way, or raises, gives the function's default
// and never sees the exception. Call these on the main thread.
//
// The account id is private to the user: callers hand it to the theme server
// and to per-contact maps, never to a label or a log.

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIWindow.h"

#include <functional>

/// The host's service context: the context class's current context when the
/// host has one, else the service centre's default centre; nil when neither.
Strong<NSObject> LSHostContext();

/// The own contact's nickname when it is a non-empty string, else "微信用户".
Strong<NSString> LSSelfNickname();

/// The own account id: the context class's current user name when it is a
/// non-empty string, else the own contact's user name, else "".
Strong<NSString> LSCurrentWxid();

/// The account id as the account service reports it: the user name of its
/// current account, "" when the centre, the service, the account or the value
/// is missing. The device ban query sends this one.
Strong<NSString> LSCurrentAccountWxid();

using LSAvatarCompletion = std::function<void(UIImage* avatar)>;

/// Delivers the own avatar, at most twice per request: at once when it is
/// held or the cache file holds one, and once more after a fresh download
/// (at most one per process and address). Without an avatar address it looks
/// again every 2 s until it has an image or a download starts. A download
/// that fails, answers other than 2xx, takes longer than 10 s, brings more
/// than 8 MB or is no image calls nothing and stores nothing.
void LSSelfAvatarImage(LSAvatarCompletion completion);

/// Documents/Lustrine/.avatar_cache.jpg: the bytes of the last downloaded
/// avatar, as they came.
Strong<NSString> LSAvatarCacheFilePath();

/// The first window that is key among the windows of the connected window
/// scenes, in their order; nil when none is (during a scene transition).
UIWindow* LSKeyWindow();

/// A 48 × 48 point picture (96 pixels at scale 2) of a speech bubble over an
/// open book on a rounded square: green for YES, blue for NO. Made once per
/// process; nil only if its data does not decode.
UIImage* LSPlaceholderImage(BOOL green);

/// Forgets the held avatar, its address and the download flag.
void LSResetSelfAvatarForTesting();
