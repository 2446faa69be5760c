#pragma once
// The pasteboard model: the general pasteboard and named ones, holding a
// list of items (each a dictionary from a type identifier to a value).
// Every write replaces all items and increments changeCount, then posts
// UIPasteboardChangedNotification with the pasteboard as object; tests read
// the items back or reset the general pasteboard.
//
// Typed accessors read the first item that holds the type and write one
// item (or one item per element for the plural forms):
//   string  "public.utf8-plain-text"  NSString
//   URL     "public.url"              NSURL
//   image   "public.png"              UIImage
//   color   "com.apple.uikit.color"   UIColor

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"

#include <string>
#include <vector>

class UIImage;
class UIColor;

inline const char* const UIPasteboardNameGeneral = "com.apple.UIKit.pboard.general";
inline const char* const UIPasteboardChangedNotification = "UIPasteboardChangedNotification";
inline const char* const UIPasteboardTypeString = "public.utf8-plain-text";
inline const char* const UIPasteboardTypeURL = "public.url";
inline const char* const UIPasteboardTypeImage = "public.png";
inline const char* const UIPasteboardTypeColor = "com.apple.uikit.color";

class UIPasteboard : public NSObject {
    OBJC_CLASS(UIPasteboard)
public:
    UIPasteboard() = default;

    static UIPasteboard* generalPasteboard();
    /// The named pasteboard; made when `create` is set, else nil when unknown.
    static UIPasteboard* pasteboardWithName(NSStringArg name, bool create);
    /// A new pasteboard with a unique name.
    static UIPasteboard* pasteboardWithUniqueName();
    static void removePasteboardWithName(NSStringArg name);

    const std::string& name() const { return m_name; }
    NSInteger changeCount() const { return m_changeCount; }

    // --- typed values (sent through the runtime, so hooks can watch them)
    Strong<NSString> string() const { return objc::send<Strong<NSString>>(this, SEL_("string")); }
    void setString(NSString* s) { objc::send<void>(this, SEL_("setString:"), s); }
    void setString(NSStringArg s) { setString(s.isNil() ? nullptr : NSStr(s.view())); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setString(const Strong<S>& s) { setString(static_cast<NSString*>(s.get())); }
    Strong<NSArray> strings() const;
    void setStrings(Arg<const NSArray> strings);
    Strong<NSURL> URL() const;
    void setURL(Arg<NSURL> url);
    Strong<NSArray> URLs() const;
    void setURLs(const NSArray* urls);
    Strong<UIImage> image() const { return objc::send<Strong<UIImage>>(this, SEL_("image")); }
    void setImage(UIImage* image) { objc::send<void>(this, SEL_("setImage:"), image); }
    Strong<NSArray> images() const;
    void setImages(const NSArray* images);
    Strong<UIColor> color() const;
    void setColor(UIColor* color);

    bool hasStrings() const { return hasType(UIPasteboardTypeString); }
    bool hasURLs() const { return hasType(UIPasteboardTypeURL); }
    bool hasImages() const { return hasType(UIPasteboardTypeImage); }
    bool hasColors() const { return hasType(UIPasteboardTypeColor); }

    // --- items
    NSInteger numberOfItems() const { return static_cast<NSInteger>(m_items.size()); }
    /// An array of dictionaries (type → value), in order.
    Strong<NSArray> items() const;
    /// Replaces every item; non-dictionary elements are skipped.
    void setItems(const NSArray* items);
    void addItems(const NSArray* items);
    /// The value of `type` in the first item holding it, or nil.
    NSObject* valueForPasteboardType(NSStringArg type) const;
    /// Replaces the items with one item holding only this value.
    void setValueForPasteboardType(Arg<NSObject> value, NSStringArg type);
    /// The type identifiers of the first item.
    std::vector<std::string> pasteboardTypes() const;

    /// Empties the pasteboard (counts as a change).
    void clear() { replaceItems({}); }

    using Item = std::vector<std::pair<std::string, Strong<NSObject>>>;
    const std::vector<Item>& rawItems() const { return m_items; }
    void replaceItems(std::vector<Item> items);
    /// All values of a type, one per item that holds it.
    std::vector<Strong<NSObject>> valuesOfType(const std::string& type) const;

private:
    std::string m_name;

private:
    bool hasType(const char* type) const;
    std::vector<Item> m_items;
    NSInteger m_changeCount = 0;
};
