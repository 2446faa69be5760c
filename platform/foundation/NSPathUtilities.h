#pragma once
// The app container: one directory that stands for the app's sandbox, with
// Documents, Library/Caches, Library/Preferences, Library/SplashBoard/Snapshots
// and tmp inside it.

#include "platform/foundation/NSArray.h"

#include <string>

/// Makes `path` the container root and creates its standard folders. Call it
/// at start (the host runner and tests do); without a call, the first use
/// makes a fresh directory under the system temporary directory.
void LSPlatformSetContainerRoot(const std::string& path);
/// The container root (made on first use when none was set).
std::string LSPlatformContainerRoot();

/// The container root.
Strong<NSString> NSHomeDirectory();
/// The container's tmp folder, with a trailing slash as NSTemporaryDirectory has.
Strong<NSString> NSTemporaryDirectory();

enum NSSearchPathDirectory : NSUInteger {
    NSApplicationDirectory = 1,
    NSLibraryDirectory = 5,
    NSUserDirectory = 7,
    NSDocumentDirectory = 9,
    NSCachesDirectory = 13,
    NSApplicationSupportDirectory = 14,
};

enum NSSearchPathDomainMask : NSUInteger {
    NSUserDomainMask = 1,
    NSLocalDomainMask = 2,
    NSNetworkDomainMask = 4,
    NSSystemDomainMask = 8,
    NSAllDomainsMask = 0x0ffff,
};

/// One path for the user domain (Documents, Library, Library/Caches,
/// Library/Application Support inside the container); empty for other
/// directories and domains. Without `expandTilde` paths start with "~".
Strong<NSArray> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory, NSUInteger domainMask, bool expandTilde);
