/*
 * Keeps settings in two in-memory dictionaries, a persistent one mirrored to a property list file
 * and a registered one that only supplies fallbacks. Public methods take the instance mutex and
 * then call the helpers ending in Locked, which expect it to be held and load the file on first
 * need. Reads go through lookupLocked and are coerced by the typed getters. Changes end in
 * writeLocked, and the dirty flag remembers a write that failed so that synchronize can try again.
 * The shared store has its own mutex, taken before an instance's mutex.
 */
#include "platform/foundation/NSUserDefaults.h"

#include "platform/foundation/LSFileFaults.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSValue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <strings.h>
#include <vector>

namespace {

// Guards the shared instance and the retired list. Being function-local, it is constructed on
// first use, whatever the order of static initialisation.
std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

Strong<NSUserDefaults>& sharedInstance() {
    static Strong<NSUserDefaults> s;
    return s;
}

/// Stores that were dropped by a reset: kept alive so that pointers handed
/// out earlier never dangle.
std::vector<Strong<NSUserDefaults>>& retiredInstances() {
    static std::vector<Strong<NSUserDefaults>> v;
    return v;
}

std::string preferencesFile(const std::string& domain) {
    return LSPlatformContainerRoot() + "/Library/Preferences/" + domain + ".plist";
}

// Rebuilds containers recursively, so a caller that later changes a nested mutable array or
// dictionary does not alter the stored value. Other values are duplicated by their own copy
// method.
Strong<NSObject> deepCopy(NSObject* o) {
    if (auto* a = dynamic_cast<NSArray*>(o)) {
        NSArray::Storage items;
        items.reserve(a->count());
        for (const auto& e : *a) items.push_back(deepCopy(e.get()));
        return NSArray::arrayWithVector(std::move(items));
    }
    if (auto* d = dynamic_cast<NSDictionary*>(o)) {
        auto m = NSMutableDictionary::dictionary();
        for (const auto& e : *d) m->setObject(deepCopy(e.value.get()), e.key.get());
        return NSDictionary::dictionaryWithDictionary(m);
    }
    return o->copy();
}

// Accepts strings, numbers, data and dates, and containers holding only such values at every
// depth. Dictionary keys must be strings. One bad element deep inside rejects the whole value.
bool isPropertyList(const NSObject* o) {
    if (!o) return false;
    if (dynamic_cast<const NSString*>(o) || dynamic_cast<const NSNumber*>(o) || dynamic_cast<const NSData*>(o) ||
        dynamic_cast<const NSDate*>(o))
        return true;
    if (auto* a = dynamic_cast<const NSArray*>(o)) {
        for (const auto& e : *a)
            if (!isPropertyList(e.get())) return false;
        return true;
    }
    if (auto* d = dynamic_cast<const NSDictionary*>(o)) {
        for (const auto& e : *d)
            if (!dynamic_cast<const NSString*>(e.key.get()) || !isPropertyList(e.value.get())) return false;
        return true;
    }
    return false;
}

// The words are tested before the number, because text such as "yes" has no digits to read. Other
// text counts by its integer value, so "2" is true and "0" is false.
bool stringBool(const NSString* s) {
    const std::string& t = s->str();
    if (strcasecmp(t.c_str(), "yes") == 0 || strcasecmp(t.c_str(), "true") == 0) return true;
    if (strcasecmp(t.c_str(), "no") == 0 || strcasecmp(t.c_str(), "false") == 0) return false;
    return s->integerValue() != 0;
}

} // namespace

// The path is set under the lock before the pointer is returned, so no caller sees a store without
// one. The result is borrowed; the static reference, or later the retired list, keeps it alive.
NSUserDefaults* NSUserDefaults::standardUserDefaults() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    Strong<NSUserDefaults>& s = sharedInstance();
    if (!s) {
        Strong<NSString> id = NSBundle::mainBundle()->bundleIdentifier();
        s = objc::make<NSUserDefaults>();
        s->m_path = preferencesFile(id && !id->str().empty() ? id->str() : "NSGlobalDomain");
    }
    return s.get();
}

void NSUserDefaults::resetStandardUserDefaults() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    Strong<NSUserDefaults>& s = sharedInstance();
    if (!s) return;
    // Retries a pending write first, since the replacement store will start from the file.
    s->synchronize();
    retiredInstances().push_back(s);
    s.reset();
}

// Each call makes a separate store with its own in-memory copy, even for a name used before.
Strong<NSUserDefaults> NSUserDefaults::initWithSuiteName(NSStringArg suiteName) {
    if (suiteName.view().empty()) return nullptr;
    auto d = objc::make<NSUserDefaults>();
    d->m_path = preferencesFile(suiteName.str());
    return d;
}

// Runs at most once per instance, so changes made to the file from elsewhere afterwards are not
// picked up. Every access to the two dictionaries must come after this call, because it creates
// them.
void NSUserDefaults::loadLocked() const {
    if (m_loaded) return;
    m_loaded = true;
    // Loading happens inside const getters, and m_registration, unlike m_persistent, is not
    // declared mutable.
    auto* self = const_cast<NSUserDefaults*>(this);
    if (!self->m_registration) self->m_registration = NSMutableDictionary::dictionary();
    Strong<NSObject> stored = NSPropertyListSerialization::propertyListWithContentsOfFile(m_path);
    // A missing or unreadable file starts an empty domain.
    auto* dict = dynamic_cast<NSDictionary*>(stored.get());
    m_persistent = dict ? NSMutableDictionary::dictionaryWithDictionary(dict) : NSMutableDictionary::dictionary();
}

// Returns a borrowed pointer that may be null. Callers must retain or convert it before releasing
// the mutex, as another thread could then replace the value.
NSObject* NSUserDefaults::lookupLocked(std::string_view key) const {
    loadLocked();
    if (NSObject* v = m_persistent->objectForKey(key)) return v;
    return m_registration->objectForKey(key);
}

bool NSUserDefaults::writeLocked() {
    // Creates only the last directory level. The result is ignored because the directory usually
    // exists already; if it cannot be made, the file write that follows reports the failure.
    std::string dir = m_path.substr(0, m_path.rfind('/'));
    ::mkdir(dir.c_str(), 0755);
    // A simulated full disk does not block this branch, since deleting a file needs no space;
    // other simulated faults do.
    if (m_persistent->empty()) {
        // An empty domain leaves no file behind.
        if (const int fault = LSSimulatedFileWriteFailure(m_path); fault != 0 && fault != ENOSPC) return false;
        // A file that is already gone counts as success.
        if (::unlink(m_path.c_str()) != 0 && errno != ENOENT) return false;
        m_dirty = false;
        return true;
    }
    bool ok = NSPropertyListSerialization::writePropertyList(m_persistent, m_path, NSPropertyListBinaryFormat_v1_0, true);
    // After a failure the flag stays set, which is what makes a later synchronize write again.
    if (ok) m_dirty = false;
    return ok;
}

// A null value removes the key. The write result is not returned: memory keeps the new value even
// if the file could not be written.
void NSUserDefaults::setLocked(NSObject* value, std::string_view key) {
    loadLocked();
    if (!value) m_persistent->removeObjectForKey(key);
    else m_persistent->setObject(deepCopy(value), key);
    m_dirty = true;
    // Written through at once: an app that is killed keeps what it set.
    writeLocked();
}

// The strong reference is taken while the mutex is still held, so the value outlives a removal on
// another thread.
Strong<NSObject> NSUserDefaults::objectForKey(NSStringArg key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return Strong<NSObject>(lookupLocked(key.view()));
}

// A missing key gives a null pointer, both casts then yield null, and the answer is false. The
// numeric getters reach 0 the same way, so only objectForKey tells a stored zero from a missing
// key.
bool NSUserDefaults::boolForKey(NSStringArg key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    NSObject* v = lookupLocked(key.view());
    if (auto* n = dynamic_cast<NSNumber*>(v)) return n->boolValue();
    if (auto* s = dynamic_cast<NSString*>(v)) return stringBool(s);
    return false;
}

NSInteger NSUserDefaults::integerForKey(NSStringArg key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    NSObject* v = lookupLocked(key.view());
    if (auto* n = dynamic_cast<NSNumber*>(v)) return n->integerValue();
    if (auto* s = dynamic_cast<NSString*>(v)) return s->integerValue();
    return 0;
}

double NSUserDefaults::doubleForKey(NSStringArg key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    NSObject* v = lookupLocked(key.view());
    if (auto* n = dynamic_cast<NSNumber*>(v)) return n->doubleValue();
    if (auto* s = dynamic_cast<NSString*>(v)) return s->doubleValue();
    return 0;
}

// A number is turned into text on each call; the stored value remains a number.
Strong<NSString> NSUserDefaults::stringForKey(NSStringArg key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    NSObject* v = lookupLocked(key.view());
    if (auto* s = dynamic_cast<NSString*>(v)) return Strong<NSString>(s);
    if (auto* n = dynamic_cast<NSNumber*>(v)) return n->stringValue();
    return nullptr;
}

Strong<NSArray> NSUserDefaults::arrayForKey(NSStringArg key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return Strong<NSArray>(dynamic_cast<NSArray*>(lookupLocked(key.view())));
}

// An empty array passes and is returned as it is; one element of another type turns the whole
// answer into nil.
Strong<NSArray> NSUserDefaults::stringArrayForKey(NSStringArg key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* a = dynamic_cast<NSArray*>(lookupLocked(key.view()));
    if (!a) return nullptr;
    for (const auto& e : *a)
        if (!dynamic_cast<NSString*>(e.get())) return nullptr;
    return Strong<NSArray>(a);
}

Strong<NSDictionary> NSUserDefaults::dictionaryForKey(NSStringArg key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return Strong<NSDictionary>(dynamic_cast<NSDictionary*>(lookupLocked(key.view())));
}

Strong<NSData> NSUserDefaults::dataForKey(NSStringArg key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return Strong<NSData>(dynamic_cast<NSData*>(lookupLocked(key.view())));
}

Strong<NSURL> NSUserDefaults::URLForKey(NSStringArg key) const {
    // Held strongly because the mutex is released before the URL is built; only the lookup needs
    // it.
    Strong<NSString> s;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        s = dynamic_cast<NSString*>(lookupLocked(key.view()));
    }
    if (!s) return nullptr;
    // Matches what setURL stores: a file URL is saved as a bare path such as "/tmp/a", which has
    // no scheme and must become a file URL again. A leading tilde is expanded first.
    if (s->hasPrefix("/") || s->hasPrefix("~")) return NSURL::fileURLWithPath(s->stringByExpandingTildeInPath());
    return NSURL::URLWithString(s);
}

void NSUserDefaults::setObject(Arg<NSObject> value, NSStringArg key) {
    // Checked before the mutex is taken and before anything changes, so a rejected value leaves
    // the store as it was. Null skips the check because it means removal.
    if (value && !isPropertyList(value)) {
        NSException::raise(NSInvalidArgumentException, "Attempt to insert non-property list object " +
                                                           value->description()->str() + " for key " + key.str());
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    setLocked(value, key.view());
}

// The scalar setters box the value and leave locking to setObject. The mutex is not recursive, so
// they must not hold it themselves.
void NSUserDefaults::setBool(bool value, NSStringArg key) { setObject(NSNumber::numberWithBool(value), key); }
void NSUserDefaults::setInteger(NSInteger value, NSStringArg key) { setObject(NSNumber::numberWithInteger(value), key); }
void NSUserDefaults::setDouble(double value, NSStringArg key) { setObject(NSNumber::numberWithDouble(value), key); }
void NSUserDefaults::setFloat(float value, NSStringArg key) { setObject(NSNumber::numberWithFloat(value), key); }

void NSUserDefaults::setURL(const NSURL* url, NSStringArg key) {
    if (!url) {
        removeObjectForKey(key);
        return;
    }
    setObject(url->isFileURL() ? url->path() : Strong<NSString>(url->absoluteString()), key);
}

void NSUserDefaults::removeObjectForKey(NSStringArg key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    loadLocked();
    // An absent key returns early and avoids rewriting the file. A registered default is not
    // touched, so after a removal the getters may still answer with it.
    if (!m_persistent->objectForKey(key.view())) return;
    setLocked(nullptr, key.view());
}

// Entries with the same key replace earlier registrations, and other keys stay. Nothing is marked
// dirty, so this never causes a write.
void NSUserDefaults::registerDefaults(Arg<const NSDictionary> defaults) {
    if (!defaults) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    loadLocked();
    for (const auto& e : *defaults) m_registration->setObject(deepCopy(e.value.get()), e.key.get());
}

Strong<NSDictionary> NSUserDefaults::dictionaryRepresentation() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    loadLocked();
    // The order decides who wins: with "a" registered as 1 and stored as 2, adding the persistent
    // entries last gives 2. The final copy separates the result from later changes to the store.
    auto d = NSMutableDictionary::dictionaryWithDictionary(m_registration);
    d->addEntriesFromDictionary(m_persistent);
    return NSDictionary::dictionaryWithDictionary(d);
}

Strong<NSDictionary> NSUserDefaults::persistentDomain() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    loadLocked();
    return NSDictionary::dictionaryWithDictionary(m_persistent);
}

// Registered defaults survive and become visible again. With the dictionary empty, writeLocked
// deletes the file instead of writing one.
void NSUserDefaults::removePersistentDomain() {
    std::lock_guard<std::mutex> lock(m_mutex);
    loadLocked();
    m_persistent->removeAllObjects();
    m_dirty = true;
    writeLocked();
}

bool NSUserDefaults::synchronize() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A store that was never loaded has nothing to save, so this succeeds without reading the
    // file.
    if (!m_loaded || !m_dirty) return true;
    return writeLocked();
}

OBJC_CLASS_IMPL(NSUserDefaults, NSObject) {}
