/*
 * Keeps a process-wide map of pasteboards by name and, in each pasteboard, an ordered list of
 * items made of type and value pairs. The setters build a fresh item list and pass it to
 * replaceItems, which stores it, raises the change count and posts the notification. The typed
 * getters go through valuesOfType and then filter by the class of the value. The mutex covers the
 * name map and the counter for unique names, not the contents of a pasteboard.
 */
#include "platform/uikit/UIPasteboard.h"

#include "platform/foundation/NSNotification.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

#include <map>
#include <mutex>

namespace {

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

// Callers hold registryMutex while they use the map. It is allocated once and not freed, so it
// stays usable while other statics are destroyed at exit.
std::map<std::string, Strong<UIPasteboard>>& registry() {
    static auto* r = new std::map<std::string, Strong<UIPasteboard>>();
    return *r;
}

// A value filed under the type but of another class is passed over, and the search goes on to the
// next item. The result holds its own reference, because the temporary vector dies on return.
template <class T>
Strong<T> firstOfType(const UIPasteboard* pb, const char* type) {
    for (const Strong<NSObject>& v : pb->valuesOfType(type))
        if (auto* t = dynamic_cast<T*>(v.get())) return Strong<T>(t);
    return nullptr;
}

// Nothing of class T gives nil, not an empty array.
template <class T>
Strong<NSArray> allOfType(const UIPasteboard* pb, const char* type) {
    NSArray::Storage out;
    for (const Strong<NSObject>& v : pb->valuesOfType(type))
        if (dynamic_cast<T*>(v.get())) out.push_back(v);
    if (out.empty()) return nullptr;
    return NSArray::arrayWithVector(std::move(out));
}

// A nil or empty array still reaches replaceItems, so it empties the pasteboard and counts as a
// change.
void writeEach(UIPasteboard* pb, const NSArray* values, const char* type) {
    std::vector<UIPasteboard::Item> items;
    if (values)
        for (const Strong<NSObject>& v : *values) items.push_back({{type, v}});
    pb->replaceItems(std::move(items));
}

Strong<NSString> UIPasteboard_string(UIPasteboard* self, SEL) { return firstOfType<NSString>(self, UIPasteboardTypeString); }
void UIPasteboard_setString(UIPasteboard* self, SEL, NSString* s) {
    // The copy keeps later edits of a mutable string out of the pasteboard. Nil empties it.
    self->setValueForPasteboardType(s ? s->copy() : nullptr, UIPasteboardTypeString);
}
Strong<UIImage> UIPasteboard_image(UIPasteboard* self, SEL) { return firstOfType<UIImage>(self, UIPasteboardTypeImage); }
void UIPasteboard_setImage(UIPasteboard* self, SEL, UIImage* image) {
    self->setValueForPasteboardType(image, UIPasteboardTypeImage);
}

} // namespace

// The inline string and image accessors in the header send these four selectors, so each needs its
// entry here.
OBJC_CLASS_IMPL(UIPasteboard, NSObject) {
    objc::class_addMethod(cls, SEL_("string"), &UIPasteboard_string);
    objc::class_addMethod(cls, SEL_("setString:"), &UIPasteboard_setString);
    objc::class_addMethod(cls, SEL_("image"), &UIPasteboard_image);
    objc::class_addMethod(cls, SEL_("setImage:"), &UIPasteboard_setImage);
}

UIPasteboard* UIPasteboard::generalPasteboard() { return pasteboardWithName(UIPasteboardNameGeneral, true); }

UIPasteboard* UIPasteboard::pasteboardWithName(NSStringArg name, bool create) {
    std::lock_guard lock(registryMutex());
    auto& r = registry();
    auto it = r.find(name.str());
    // The map owns the pasteboard and the caller gets a borrowed pointer.
    if (it != r.end()) return it->second.get();
    if (!create) return nullptr;
    auto pb = objc::make<UIPasteboard>();
    pb->m_name = name.str();
    // Taken before the move, which leaves pb empty.
    UIPasteboard* raw = pb.get();
    r.emplace(name.str(), std::move(pb));
    return raw;
}

UIPasteboard* UIPasteboard::pasteboardWithUniqueName() {
    static int s_counter = 0;
    std::string name;
    {
        // The inner scope releases the mutex before pasteboardWithName locks it again; std::mutex
        // is not recursive, so holding it across that call would deadlock.
        std::lock_guard lock(registryMutex());
        name = "com.apple.UIKit.pboard.unique." + std::to_string(++s_counter);
    }
    return pasteboardWithName(name, true);
}

void UIPasteboard::removePasteboardWithName(NSStringArg name) {
    Strong<UIPasteboard> keep;  // released outside the lock
    // Locals are destroyed in reverse order, so the guard has to be declared after keep for the
    // mutex to be free when the last reference goes.
    std::lock_guard lock(registryMutex());
    auto it = registry().find(name.str());
    // The general pasteboard stays registered whatever the caller asks.
    if (it == registry().end() || it->first == UIPasteboardNameGeneral) return;
    keep = it->second;
    registry().erase(it);
}

// The items and the count are updated before the post, so an observer that reads the pasteboard
// sees the new state.
void UIPasteboard::replaceItems(std::vector<Item> items) {
    m_items = std::move(items);
    ++m_changeCount;
    NSNotificationCenter::defaultCenter()->postNotificationName(UIPasteboardChangedNotification, this);
}

std::vector<Strong<NSObject>> UIPasteboard::valuesOfType(const std::string& type) const {
    std::vector<Strong<NSObject>> out;
    for (const Item& item : m_items)
        for (const auto& [t, v] : item)
            if (t == type) {
                out.push_back(v);
                // One value per item at most: items {string A, URL U} and {string B} give A, B for
                // the string type.
                break;
            }
    return out;
}

// Looks at the type identifier alone; the class of the value is checked only by the typed getters.
bool UIPasteboard::hasType(const char* type) const { return !valuesOfType(type).empty(); }

// The pointer is borrowed from the item, so a caller that keeps it past the next write needs its
// own reference.
NSObject* UIPasteboard::valueForPasteboardType(NSStringArg type) const {
    for (const Item& item : m_items)
        for (const auto& [t, v] : item)
            if (t == type.view()) return v.get();
    return nullptr;
}

void UIPasteboard::setValueForPasteboardType(Arg<NSObject> value, NSStringArg type) {
    std::vector<Item> items;
    if (value) items.push_back({{type.str(), Strong<NSObject>(value)}});
    replaceItems(std::move(items));
}

std::vector<std::string> UIPasteboard::pasteboardTypes() const {
    std::vector<std::string> out;
    // front() on an empty vector is undefined, hence the check.
    if (!m_items.empty())
        for (const auto& entry : m_items.front()) out.push_back(entry.first);
    return out;
}

Strong<NSArray> UIPasteboard::items() const {
    NSArray::Storage out;
    for (const Item& item : m_items) {
        auto dict = NSMutableDictionary::dictionary();
        for (const auto& [t, v] : item) dict->setObject(v.get(), t);
        out.push_back(dict);
    }
    return NSArray::arrayWithVector(std::move(out));
}

// Keys that are not strings are dropped. A dictionary left with no keys still yields an empty
// item, which numberOfItems counts.
static std::vector<UIPasteboard::Item> itemsFromArray(const NSArray* items) {
    std::vector<UIPasteboard::Item> out;
    if (!items) return out;
    for (const Strong<NSObject>& o : *items) {
        auto* dict = dynamic_cast<NSDictionary*>(o.get());
        if (!dict) continue;
        UIPasteboard::Item item;
        Strong<NSArray> keys = dict->allKeys();
        for (const Strong<NSObject>& key : *keys) {
            auto* k = dynamic_cast<NSString*>(key.get());
            if (k) item.emplace_back(k->str(), Strong<NSObject>(dict->objectForKey(key.get())));
        }
        out.push_back(std::move(item));
    }
    return out;
}

void UIPasteboard::setItems(const NSArray* items) { replaceItems(itemsFromArray(items)); }

void UIPasteboard::addItems(const NSArray* items) {
    // Works on a copy and stores it in one go, so adding 3 items to 2 gives 5 items but raises the
    // change count by 1.
    std::vector<Item> all = m_items;
    for (Item& item : itemsFromArray(items)) all.push_back(std::move(item));
    replaceItems(std::move(all));
}

Strong<NSArray> UIPasteboard::strings() const { return allOfType<NSString>(this, UIPasteboardTypeString); }
void UIPasteboard::setStrings(Arg<const NSArray> strings) { writeEach(this, strings, UIPasteboardTypeString); }
Strong<NSURL> UIPasteboard::URL() const { return firstOfType<NSURL>(this, UIPasteboardTypeURL); }
void UIPasteboard::setURL(Arg<NSURL> url) { setValueForPasteboardType(url, UIPasteboardTypeURL); }
Strong<NSArray> UIPasteboard::URLs() const { return allOfType<NSURL>(this, UIPasteboardTypeURL); }
void UIPasteboard::setURLs(const NSArray* urls) { writeEach(this, urls, UIPasteboardTypeURL); }
Strong<NSArray> UIPasteboard::images() const { return allOfType<UIImage>(this, UIPasteboardTypeImage); }
void UIPasteboard::setImages(const NSArray* images) { writeEach(this, images, UIPasteboardTypeImage); }
Strong<UIColor> UIPasteboard::color() const { return firstOfType<UIColor>(this, UIPasteboardTypeColor); }
void UIPasteboard::setColor(UIColor* color) { setValueForPasteboardType(color, UIPasteboardTypeColor); }
