#pragma once
// The common part of bar button items and tab bar items: title, image,
// enabled state, tag and per-state title attributes.

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIGeometry.h"
#include "platform/uikit/UIImage.h"

#include <map>


/// Control states, as UIControl.h spells them (the values are UIKit's).
using LSBarItemState = NSUInteger;

class UIBarItem : public NSObject {
    OBJC_CLASS(UIBarItem)
public:
    UIBarItem() = default;

    NSString* title() const { return objc::send<NSString*>(this, SEL_("title")); }
    void setTitle(NSString* title) { objc::send<void>(this, SEL_("setTitle:"), title); }
    void setTitle(NSStringArg title) { setTitle(title.isNil() ? nullptr : NSString::make(title.view())); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setTitle(const Strong<S>& title) { setTitle(static_cast<NSString*>(title.get())); }
    UIImage* image() const { return objc::send<UIImage*>(this, SEL_("image")); }
    void setImage(UIImage* image) { objc::send<void>(this, SEL_("setImage:"), image); }
    bool isEnabled() const { return objc::send<bool>(this, SEL_("isEnabled")); }
    void setEnabled(bool enabled) { objc::send<void>(this, SEL_("setEnabled:"), enabled); }
    NSInteger tag() const { return objc::send<NSInteger>(this, SEL_("tag")); }
    void setTag(NSInteger tag) { objc::send<void>(this, SEL_("setTag:"), tag); }
    UIEdgeInsets imageInsets() const { return m_imageInsets; }
    void setImageInsets(UIEdgeInsets insets) { m_imageInsets = insets; }
    /// Text attributes per control state (0 normal, 1 highlighted, 2 disabled, 4 selected).
    void setTitleTextAttributes(NSDictionary* attributes, LSBarItemState state) {
        objc::send<void>(this, SEL_("setTitleTextAttributes:forState:"), attributes, state);
    }
    NSDictionary* titleTextAttributesForState(LSBarItemState state) const {
        return objc::send<NSDictionary*>(this, SEL_("titleTextAttributesForState:"), state);
    }

    /// Called after a property change that the bar showing the item draws.
    virtual void itemDidChange();

protected:
    friend struct UIBarItemImpl;

    Strong<NSString> m_title;
    Strong<UIImage> m_image;
    UIEdgeInsets m_imageInsets{};
    NSInteger m_tag = 0;
    bool m_enabled = true;
    std::map<LSBarItemState, Strong<NSDictionary>> m_titleAttributes;
};
