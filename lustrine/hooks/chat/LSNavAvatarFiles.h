#pragma once
// The navigation avatar's files: the material pictures, the copy of the one
// chosen for oneself ("self_avatar.png"), and the choices for contacts
// ("contacts.plist": account id → material file name). A stored file name
// reaches the disk only as one name inside the materials folder, and a
// remote avatar only over http or https. A choice is saved so that a failure
// leaves what was there: the own picture is copied beside the old one and
// then put in its place, and a contacts file that cannot be read is never
// written over.

#include "platform/foundation/Foundation.h"

/// Error codes of kLSErrorDomain made here.
enum : NSInteger {
    /// The file name is no plain name inside the materials folder.
    kLSErrorBadMaterialName = 1301,
    /// contacts.plist exists but cannot be read as a dictionary of names.
    kLSErrorContactsUnreadable = 1302,
    /// The material could not be copied or put in place.
    kLSErrorAvatarCopyFailed = 1303,
    /// contacts.plist could not be written.
    kLSErrorContactsWriteFailed = 1304,
};

/// User-defaults key of the material chosen for oneself.
inline constexpr const char* kLSSelfAvatarChoiceKey = "com.vantrell.nav.selfMaterial";

/// The material's path: nil unless `name` is one plain file name (not empty,
/// no "/", not "." or "..") whose path stays inside the materials folder.
Strong<NSString> LSMaterialFilePath(NSStringArg name);
/// YES for an address that a remote avatar may be loaded from: http or https.
BOOL LSIsLoadableAvatarAddress(NSStringArg address);

/// What contacts.plist holds: YES with the dictionary (empty when the file
/// is missing); NO when the file is there but cannot be read or is no
/// dictionary, with the error.
BOOL LSReadContactAvatarChoices(Strong<NSDictionary>* choices, Strong<NSError>* error = nullptr);
/// The contact's material file name, or nil.
Strong<NSString> LSContactAvatarChoice(NSStringArg wxid);
/// Stores `name` for `wxid` in contacts.plist, written whole and atomically;
/// refused (NO, file unchanged) for a bad name or an unreadable file.
BOOL LSStoreContactAvatarChoice(NSStringArg wxid, NSStringArg name, Strong<NSError>* error = nullptr);
/// Copies the material to self_avatar.png (beside it first, then in its
/// place), stores the name and empties the image cache; on any failure the
/// old picture and name stay.
BOOL LSStoreSelfAvatarChoice(NSStringArg name, Strong<NSError>* error = nullptr);
