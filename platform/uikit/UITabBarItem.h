/*
 * Declares a bar item that reports changes to its appearance. The selected image and badge text go
 * through runtime messages, so a method registered by a subclass is honoured, while the badge
 * colour and title offset are plain fields. The appearance setters end in itemDidChange, which
 * calls one stored handler.
 */
#pragma once
// Tab bar items: title, image, selected image, badge.

#include "platform/uikit/UIBarItem.h"

#include <functional>

#include "platform/uikit/UIColor.h"

// The numbers are those of UIKit's own enum, so raw values can be exchanged with it.
enum UITabBarSystemItem : NSInteger {
    UITabBarSystemItemMore = 0,
    UITabBarSystemItemFavorites = 1,
    UITabBarSystemItemFeatured = 2,
    UITabBarSystemItemTopRated = 3,
    UITabBarSystemItemRecents = 4,
    UITabBarSystemItemContacts = 5,
    UITabBarSystemItemHistory = 6,
    UITabBarSystemItemBookmarks = 7,
    UITabBarSystemItemSearch = 8,
    UITabBarSystemItemDownloads = 9,
    UITabBarSystemItemMostRecent = 10,
    UITabBarSystemItemMostViewed = 11,
};

class UITabBarItem : public UIBarItem {
    OBJC_CLASS(UITabBarItem)
public:
    UITabBarItem() = default;
    static Strong<UITabBarItem> initWithTitle(NSStringArg title, Arg<UIImage> image, Arg<UIImage> selectedImage);
    static Strong<UITabBarItem> initWithTitle(NSStringArg title, Arg<UIImage> image, NSInteger tag);

    /// Nil: the image.
    UIImage* selectedImage() const { return objc::send<UIImage*>(this, SEL_("selectedImage")); }
    void setSelectedImage(UIImage* i) { objc::send<void>(this, SEL_("setSelectedImage:"), i); }
    NSString* badgeValue() const { return objc::send<NSString*>(this, SEL_("badgeValue")); }
    void setBadgeValue(NSString* v) { objc::send<void>(this, SEL_("setBadgeValue:"), v); }
    // Goes on to the pointer overload; a nil argument clears the badge.
    void setBadgeValue(NSStringArg v) { setBadgeValue(v.isNil() ? nullptr : NSString::make(v.view())); }
    // Takes a Strong to NSString or to a subclass; the constraint keeps other pointer types out of
    // overload resolution.
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setBadgeValue(const Strong<S>& v) { setBadgeValue(static_cast<NSString*>(v.get())); }
    UIColor* badgeColor() const { return m_badgeColor.get(); }
    void setBadgeColor(UIColor* c);
    UIOffset titlePositionAdjustment() const { return m_titlePositionAdjustment; }
    void setTitlePositionAdjustment(UIOffset o) { m_titlePositionAdjustment = o; itemDidChange(); }

    void itemDidChange() override;
    /// The tab bar showing the item relays out on changes (set by the bar).
    void LSSetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    friend struct UITabBarItemImpl;

    // One handler at a time: setting another replaces it.
    std::function<void()> m_onChange;

    // Null means no image of its own, and the getter answers the normal image.
    Strong<UIImage> m_selectedImage;
    Strong<NSString> m_badgeValue;
    Strong<UIColor> m_badgeColor;
    UIOffset m_titlePositionAdjustment{};
};
