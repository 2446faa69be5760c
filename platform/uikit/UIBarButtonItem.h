#pragma once
// Bar button items: a title, an image, a system item or a custom view, with
// a target and an action. Navigation bars show them in their button stacks.

#include "platform/uikit/UIBarItem.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

#include <functional>


enum UIBarButtonItemStyle : NSInteger {
    UIBarButtonItemStylePlain = 0,
    UIBarButtonItemStyleBordered = 1,
    UIBarButtonItemStyleDone = 2,
};

enum UIBarButtonSystemItem : NSInteger {
    UIBarButtonSystemItemDone = 0,
    UIBarButtonSystemItemCancel = 1,
    UIBarButtonSystemItemEdit = 2,
    UIBarButtonSystemItemSave = 3,
    UIBarButtonSystemItemAdd = 4,
    UIBarButtonSystemItemFlexibleSpace = 5,
    UIBarButtonSystemItemFixedSpace = 6,
    UIBarButtonSystemItemCompose = 7,
    UIBarButtonSystemItemReply = 8,
    UIBarButtonSystemItemAction = 9,
    UIBarButtonSystemItemOrganize = 10,
    UIBarButtonSystemItemBookmarks = 11,
    UIBarButtonSystemItemSearch = 12,
    UIBarButtonSystemItemRefresh = 13,
    UIBarButtonSystemItemStop = 14,
    UIBarButtonSystemItemCamera = 15,
    UIBarButtonSystemItemTrash = 16,
    UIBarButtonSystemItemPlay = 17,
    UIBarButtonSystemItemPause = 18,
    UIBarButtonSystemItemRewind = 19,
    UIBarButtonSystemItemFastForward = 20,
    UIBarButtonSystemItemUndo = 21,
    UIBarButtonSystemItemRedo = 22,
    UIBarButtonSystemItemClose = 24,
};

class UIBarButtonItem : public UIBarItem {
    OBJC_CLASS(UIBarButtonItem)
public:
    UIBarButtonItem() = default;

    static Strong<UIBarButtonItem> initWithTitle(NSStringArg title, UIBarButtonItemStyle style, id target, SEL action);
    static Strong<UIBarButtonItem> initWithImage(Arg<UIImage> image, UIBarButtonItemStyle style, id target, SEL action);
    /// The title is the system item's English title ("Done", "Cancel"…);
    /// "Add" and the other symbol items carry the symbol's name instead.
    static Strong<UIBarButtonItem> initWithBarButtonSystemItem(UIBarButtonSystemItem item, id target, SEL action);
    static Strong<UIBarButtonItem> initWithCustomView(UIView* view);

    UIBarButtonItemStyle style() const { return m_style; }
    void setStyle(UIBarButtonItemStyle s) { m_style = s; itemDidChange(); }
    /// Held weakly, as UIKit does.
    NSObject* target() const { return objc::send<NSObject*>(this, SEL_("target")); }
    void setTarget(NSObject* target) { objc::send<void>(this, SEL_("setTarget:"), target); }
    SEL action() const { return objc::send<SEL>(this, SEL_("action")); }
    void setAction(SEL action) { objc::send<void>(this, SEL_("setAction:"), action); }
    UIView* customView() const { return objc::send<UIView*>(this, SEL_("customView")); }
    void setCustomView(UIView* view) { objc::send<void>(this, SEL_("setCustomView:"), view); }
    UIColor* tintColor() const { return objc::send<UIColor*>(this, SEL_("tintColor")); }
    void setTintColor(UIColor* color) { objc::send<void>(this, SEL_("setTintColor:"), color); }
    CGFloat width() const { return m_width; }
    void setWidth(CGFloat w) { m_width = w; itemDidChange(); }
    bool isSystemItem() const { return m_systemItem >= 0; }
    UIBarButtonSystemItem systemItem() const { return static_cast<UIBarButtonSystemItem>(m_systemItem); }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool h) { m_hidden = h; itemDidChange(); }

    /// Test API: what a tap on the item does. Nothing when disabled; sends the
    /// action through the runtime to the target with the item as argument
    /// when the selector takes one. Answers whether an action was sent.
    bool LSTap();

    /// The bar that shows the item is told of changes through this.
    void itemDidChange() override;

private:
    friend struct UIBarButtonItemImpl;

    std::function<void()> m_onChange;

    UIBarButtonItemStyle m_style = UIBarButtonItemStylePlain;
    Weak<NSObject> m_target;
    SEL m_action = nullptr;
    Strong<UIView> m_customView;
    Strong<UIColor> m_tintColor;
    CGFloat m_width = 0;
    NSInteger m_systemItem = -1;
    bool m_hidden = false;
};
