#include "platform/foundation/NSBundle.h"

#include <unistd.h>

#include <climits>
#include <mutex>

namespace {

struct BundleState {
    std::mutex mutex;
    Strong<NSString> identifier = NSString::make("com.tencent.xin");
    Strong<NSString> path;
    Strong<NSMutableDictionary> info = NSMutableDictionary::fromPairs({
        {"CFBundleExecutable", NSString::make("WeChat")},
        {"CFBundleName", NSString::make("WeChat")},
        {"CFBundleShortVersionString", NSString::make("8.0.50")},
        {"CFBundleVersion", NSString::make("8.0.50")},
    });
};

BundleState& state() {
    static BundleState* s = new BundleState();
    return *s;
}

std::string executableDirectory() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, static_cast<size_t>(n));
    size_t slash = p.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : p.substr(0, slash);
}

} // namespace

NSBundle* NSBundle::mainBundle() {
    static NSBundle* s_bundle = [] {
        auto* b = new NSBundle();
        b->makeImmortal();
        return b;
    }();
    return s_bundle;
}

Strong<NSString> NSBundle::bundleIdentifier() const {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().identifier;
}

Strong<NSString> NSBundle::bundlePath() const {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (!state().path) state().path = NSString::make(executableDirectory());
    return state().path;
}

Strong<NSDictionary> NSBundle::infoDictionary() const {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto d = NSMutableDictionary::dictionaryWithDictionary(state().info);
    if (state().identifier) d->setObject(state().identifier, "CFBundleIdentifier");
    return NSDictionary::dictionaryWithDictionary(d);
}

Strong<NSObject> NSBundle::objectForInfoDictionaryKey(NSStringArg key) const {
    return Strong<NSObject>(infoDictionary()->objectForKey(key.view()));
}

Strong<NSString> NSBundle::pathForResource(NSStringArg name, NSStringArg ext) const {
    std::string file = name.str();
    if (!ext.view().empty()) file += "." + ext.str();
    std::string p = bundlePath()->str() + "/" + file;
    if (::access(p.c_str(), F_OK) != 0) return nullptr;
    return NSString::make(p);
}

void LSPlatformSetMainBundleIdentifier(NSStringArg identifier) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().identifier = identifier.isNil() ? nullptr : NSString::make(identifier.view());
}

void LSPlatformSetMainBundlePath(NSStringArg path) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().path = NSString::make(path.view());
}

void LSPlatformSetMainBundleInfoValue(NSStringArg key, NSObject* value) {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (value) state().info->setObject(value, key.view());
    else state().info->removeObjectForKey(key.view());
}

OBJC_CLASS_IMPL(NSBundle, NSObject) {}
