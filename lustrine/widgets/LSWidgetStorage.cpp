/*
 * Finds the widget's folders, checks names, hashes text and keeps each snippet as one JSON file. A
 * save writes the four keys that fromFile reads back; loadAll runs fromFile over the folder and
 * adds the file name, which is what deleteSnippet takes. The two cached paths share one mutex, and
 * the snippets path is built on the root path.
 */
#include "lustrine/widgets/LSWidgetStorage.h"

#include "lustrine/core/LSHelpers.h"
#include "platform/foundation/CommonDigest.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/NSTypedAccess.h"
#include "platform/foundation/NSValue.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The mutex guards both paths; a path that is not set has not been found yet.
struct Paths {
    std::mutex mutex;
    Strong<NSString> root, snippets;
};

// Never freed, so the mutex and the paths stay usable while static objects are destroyed at exit.
Paths& paths() {
    static Paths* s = new Paths;
    return *s;
}

Strong<NSString> ensured(Strong<NSString> path) {
    // Creation errors surface later as failed reads and writes.
    LSEnsureDirectory(path);
    return path;
}

// Changes only after a successful write; a failed save leaves the earlier name.
std::string s_lastSaved;

} // namespace

Strong<NSString> LSWidgetRootPath() {
    Paths& p = paths();
    std::lock_guard lock(p.mutex);
    if (!p.root) p.root = ensured(LSDocumentsPath()->stringByAppendingPathComponent("Lustrine/Widget"));
    return p.root;
}

Strong<NSString> LSWidgetSnippetsPath() {
    // The root is fetched before locking: LSWidgetRootPath takes the same mutex, which is not
    // recursive, so calling it under the lock would deadlock.
    Strong<NSString> root = LSWidgetRootPath();
    Paths& p = paths();
    std::lock_guard lock(p.mutex);
    if (!p.snippets) p.snippets = ensured(root->stringByAppendingPathComponent("Snippets"));
    return p.snippets;
}

Strong<NSString> LSWidgetAssetsPath() { return LSWidgetRootPath()->stringByAppendingPathComponent("assets"); }

void LSResetWidgetPathsForTesting() {
    Paths& p = paths();
    // Both go together, since the snippets path is derived from the root.
    std::lock_guard lock(p.mutex);
    p.root = nullptr;
    p.snippets = nullptr;
}

bool LSWidgetIsSinglePathComponent(std::string_view name) {
    // The empty test has to come first, because front() on an empty view is undefined.
    if (name.empty() || name == "." || name == ".." || name.front() == '.') return false;
    // The length is given because the set contains a NUL; without it the view would end there and
    // NUL would not be looked for.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string LSWidgetSHA256Hex(std::string_view text) {
    unsigned char digest[CC_SHA256_DIGEST_LENGTH];
    CC_SHA256(text.data(), text.size(), digest);
    return LSHexString(digest, CC_SHA256_DIGEST_LENGTH);
}

OBJC_CLASS_IMPL(LSWidgetSnippet, NSObject) {}

Strong<LSWidgetSnippet> LSWidgetSnippet::fromFile(NSStringArg path) {
    Strong<NSData> data = NSData::dataWithContentsOfFile(path);
    if (!data) return nullptr;
    Strong<NSObject> json = NSJSONSerialization::JSONObjectWithData(data);
    auto* dict = objc::as<NSDictionary>(json.get());
    if (!dict) return nullptr;
    auto snippet = objc::make<LSWidgetSnippet>();
    // A key without a string gives an empty text, so a file that has only some of the keys still
    // loads.
    auto text = [dict](const char* key) {
        NSString* s = NSTyped::stringFor(dict, key);
        return s ? s->str() : std::string();
    };
    snippet->name = text("name");
    snippet->code = text("code");
    snippet->createTime = text("createTime");
    snippet->renderMode = NSTyped::integerFor(dict, "renderMode", 0);
    return snippet;
}

Strong<NSArray> LSWidgetSnippet::loadAll() {
    Strong<NSString> folder = LSWidgetSnippetsPath();
    Strong<NSArray> entries = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(folder);
    std::vector<Strong<LSWidgetSnippet>> found;
    // When the folder cannot be listed the loop is skipped and the caller gets an empty array, not
    // nil.
    for (NSUInteger i = 0; entries && i < entries->count(); ++i) {
        NSString* entry = NSTyped::stringAt(entries, i);
        if (!entry || !entry->str().ends_with(".json")) continue;
        Strong<LSWidgetSnippet> s = fromFile(folder->stringByAppendingPathComponent(entry));
        if (!s) continue;
        s->fileName = entry->str();
        found.push_back(s);
    }
    // The time format makes text order time order; ties keep the folder order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Strong<LSWidgetSnippet>& a, const Strong<LSWidgetSnippet>& b) { return a->createTime > b->createTime; });
    NSArray::Storage items(found.begin(), found.end());
    return NSArray::arrayWithVector(std::move(items));
}

bool LSWidgetSnippet::saveSnippet(NSStringArg name, NSStringArg code, NSInteger renderMode) {
    if (name.isNil() || name.view().empty() || code.isNil() || code.view().empty()) return false;
    Strong<NSDate> now = NSDate::date();
    auto formatter = objc::make<NSDateFormatter>();
    // The fixed locale keeps the user's region and clock settings out of the text. loadAll
    // compares these times as text, which works only while they are zero-padded: "09:05:00" sorts
    // before "10:00:00".
    formatter->setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    formatter->setDateFormat("yyyy-MM-dd HH:mm:ss");
    Strong<NSString> createTime = formatter->stringFromDate(now);

    Strong<NSDictionary> object = NSDictionary::fromPairs({{"name", NSStr(name.view())},
                                                           {"code", NSStr(code.view())},
                                                           {"renderMode", NSNumber::numberWithInteger(renderMode)},
                                                           {"createTime", createTime}});
    Strong<NSData> json = NSJSONSerialization::dataWithJSONObject(object, NSJSONWritingPrettyPrinted);
    if (!json) return false;

    // Only the file name is altered; the JSON keeps the name as given. "a/b" saved at second
    // 1700000000 becomes "a_b_1700000000.json", and a second one in that second
    // "a_b_1700000000_1.json".
    std::string base(name.view());
    std::replace(base.begin(), base.end(), '/', '_');
    std::replace(base.begin(), base.end(), ':', '_');
    base += "_" + std::to_string(static_cast<long long>(std::floor(now->timeIntervalSince1970())));
    Strong<NSString> folder = LSWidgetSnippetsPath();
    NSFileManager* fm = NSFileManager::defaultManager();
    std::string file = base + ".json";
    for (int n = 1; fm->fileExistsAtPath(folder->stringByAppendingPathComponent(file)); ++n)
        file = base + "_" + std::to_string(n) + ".json";
    // The write is atomic, so a reader does not meet a half-written snippet.
    if (!json->writeToFile(folder->stringByAppendingPathComponent(file), true)) return false;
    s_lastSaved = file;
    return true;
}

std::string LSWidgetSnippet::lastSavedFileName() { return s_lastSaved; }

bool LSWidgetSnippet::deleteSnippet(NSStringArg fileName) {
    // Checked before the path is built, so the name cannot lead out of the Snippets folder.
    if (fileName.isNil() || !LSWidgetIsSinglePathComponent(fileName.view())) return false;
    return NSFileManager::defaultManager()->removeItemAtPath(LSWidgetSnippetsPath()->stringByAppendingPathComponent(fileName));
}
