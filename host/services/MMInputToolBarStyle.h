#pragma once
// Class-side style of the chat input tool bar.

#include "platform/uikit/UIColor.h"

class MMInputToolBarStyle : public NSObject {
    OBJC_CLASS(MMInputToolBarStyle)
public:
    MMInputToolBarStyle() = default;
    /// "+toolBarBackgroundColor" → Strong<UIColor>.
    static Strong<UIColor> toolBarBackgroundColor() {
        return objc::send<Strong<UIColor>>(class_(), SEL_("toolBarBackgroundColor"));
    }
    /// "+toolBarBlur" → Strong<NSObject>: the blur effect behind the bar, or nil.
    static Strong<NSObject> toolBarBlur() { return objc::send<Strong<NSObject>>(class_(), SEL_("toolBarBlur")); }
    /// "+seperatorColor" (sic) → Strong<UIColor>.
    static Strong<UIColor> seperatorColor() { return objc::send<Strong<UIColor>>(class_(), SEL_("seperatorColor")); }
    /// "+cellBackgroundColor" → Strong<UIColor>: the panel cells' colour.
    static Strong<UIColor> cellBackgroundColor() {
        return objc::send<Strong<UIColor>>(class_(), SEL_("cellBackgroundColor"));
    }
};
