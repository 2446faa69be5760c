#pragma once
// The app's bundle. The host sets the identifier (and may set the path and
// Info.plist values) at start.

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSURL.h"

class NSBundle : public NSObject {
    OBJC_CLASS(NSBundle)
public:
    NSBundle() = default;
    static NSBundle* mainBundle();

    /// Nil when the host set none (the extension reads nil as "").
    /// The default is "com.tencent.xin".
    Strong<NSString> bundleIdentifier() const;
    /// The folder the running program is in, unless the host set another.
    Strong<NSString> bundlePath() const;
    Strong<NSString> resourcePath() const { return bundlePath(); }
    Strong<NSURL> bundleURL() const { return NSURL::fileURLWithPath(bundlePath(), true); }
    /// CFBundleIdentifier, CFBundleExecutable, CFBundleName,
    /// CFBundleShortVersionString and CFBundleVersion, plus what the host set.
    Strong<NSDictionary> infoDictionary() const;
    Strong<NSObject> objectForInfoDictionaryKey(NSStringArg key) const;
    /// `name.ext` in the bundle folder if it exists, else nil.
    Strong<NSString> pathForResource(NSStringArg name, NSStringArg ext) const;
};

/// Sets the main bundle's identifier; a nil string (nullptr) makes it nil.
void LSPlatformSetMainBundleIdentifier(NSStringArg identifier);
void LSPlatformSetMainBundlePath(NSStringArg path);
/// Sets (or with nil removes) one Info.plist value.
void LSPlatformSetMainBundleInfoValue(NSStringArg key, NSObject* value);
