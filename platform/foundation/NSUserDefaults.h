#pragma once
// User defaults: the app's persistent settings domain, stored as a binary
// property list in <container>/Library/Preferences/<bundle id>.plist (the
// main bundle's identifier when the store is made; "NSGlobalDomain" when it
// is nil), read lazily on first use and written through on every change.
// A registration domain (registerDefaults) is consulted after the persistent
// one and never saved. Thread-safe.
//
// Typed getters coerce a stored value of another type as NSUserDefaults does:
//
//   stored value      boolForKey              integerForKey      doubleForKey   stringForKey
//   NSNumber          non-zero -> YES         integerValue       doubleValue    its stringValue
//                                             (3.9 -> 3, YES -> 1)              ("1", "2.5")
//   NSString          "YES"/"true" (any case) integer value of   doubleValue    the string
//                     -> YES; "NO"/"false"    the text ("42" ->  ("2.5" -> 2.5)
//                     -> NO; else the text's  42, "abc" -> 0)
//                     integer value != 0
//                     ("1" -> YES, "0"/"abc" -> NO)
//   anything else     NO                      0                  0              nil
//   missing           NO                      0                  0              nil
//
// floatForKey follows doubleForKey. arrayForKey, dictionaryForKey and
// dataForKey answer nil for a value of another type; stringArrayForKey
// answers nil unless every element is a string.

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSURL.h"

#include <mutex>

class NSUserDefaults : public NSObject {
    OBJC_CLASS(NSUserDefaults)
public:
    NSUserDefaults() = default;

    /// The shared store, made (and its file read) on first use.
    static NSUserDefaults* standardUserDefaults();
    /// Drops the shared store; the next standardUserDefaults reads the file
    /// again, as a restarted app would. Earlier pointers stay valid.
    static void resetStandardUserDefaults();
    static void resetStandardUserDefaultsForTesting() { resetStandardUserDefaults(); }
    /// A separate store in <suite>.plist. Nil for an empty name.
    static Strong<NSUserDefaults> initWithSuiteName(NSStringArg suiteName);

    Strong<NSObject> objectForKey(NSStringArg key) const;
    bool boolForKey(NSStringArg key) const;
    NSInteger integerForKey(NSStringArg key) const;
    double doubleForKey(NSStringArg key) const;
    float floatForKey(NSStringArg key) const { return static_cast<float>(doubleForKey(key)); }
    Strong<NSString> stringForKey(NSStringArg key) const;
    Strong<NSArray> arrayForKey(NSStringArg key) const;
    Strong<NSArray> stringArrayForKey(NSStringArg key) const;
    Strong<NSDictionary> dictionaryForKey(NSStringArg key) const;
    Strong<NSData> dataForKey(NSStringArg key) const;
    /// A stored string read as a URL (an absolute path gives a file URL).
    Strong<NSURL> URLForKey(NSStringArg key) const;

    /// Stores a deep immutable copy; nil removes the key. A value that is not
    /// a property list raises NSInvalidArgumentException.
    void setObject(Arg<NSObject> value, NSStringArg key);
    void setBool(bool value, NSStringArg key);
    void setInteger(NSInteger value, NSStringArg key);
    void setDouble(double value, NSStringArg key);
    void setFloat(float value, NSStringArg key);
    /// Stored as the URL's absolute string (a file URL as its path).
    void setURL(const NSURL* url, NSStringArg key);
    void removeObjectForKey(NSStringArg key);

    /// Merges into the registration domain.
    void registerDefaults(Arg<const NSDictionary> defaults);
    /// Registration values overlaid by the persistent ones.
    Strong<NSDictionary> dictionaryRepresentation() const;
    /// The persistent domain alone.
    Strong<NSDictionary> persistentDomain() const;
    /// Empties the persistent domain (and its file).
    void removePersistentDomain();
    /// Writes the file if a change has not been written yet; YES on success.
    bool synchronize();

    /// The file this store persists to.
    const std::string& filePath() const { return m_path; }

private:
    void loadLocked() const;
    void setLocked(NSObject* value, std::string_view key);
    bool writeLocked();
    NSObject* lookupLocked(std::string_view key) const;

    mutable std::mutex m_mutex;
    std::string m_path;
    mutable bool m_loaded = false;
    bool m_dirty = false;
    mutable Strong<NSMutableDictionary> m_persistent;
    Strong<NSMutableDictionary> m_registration;
};
