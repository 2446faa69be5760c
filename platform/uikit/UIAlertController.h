#pragma once
// Alerts and action sheets, presented like any controller (custom
// presentation: the presenter stays on screen and gets no disappearance
// calls). The alert draws as a simple card over a dimmed screen: title,
// message, text fields, then one row per action (cancel last).
//
// Tests read the alert on screen with UIAlertController::presentedAlert()
// and answer it with LSTriggerAction: the alert is dismissed (without
// animation) and then the action's handler runs with the action, as UIKit
// runs it after the dismissal, so presentedAlert() is nil inside it unless
// the handler presents another alert.

#include "platform/uikit/UIViewController.h"

#include <vector>

enum UIAlertControllerStyle : NSInteger {
    UIAlertControllerStyleActionSheet = 0,
    UIAlertControllerStyleAlert = 1,
};

enum UIAlertActionStyle : NSInteger {
    UIAlertActionStyleDefault = 0,
    UIAlertActionStyleCancel = 1,
    UIAlertActionStyleDestructive = 2,
};

/// The handler block of an action: void(UIAlertAction*), passed as `id`.
using UIAlertActionHandler = objc::Block<void(id)>;

class UIAlertAction : public NSObject {
    OBJC_CLASS(UIAlertAction)
public:
    UIAlertAction() = default;
    /// `handler` may be nil.
    static Strong<UIAlertAction> actionWithTitle(NSStringArg title, UIAlertActionStyle style, id handler);
    /// The same with a C++ callable.
    static Strong<UIAlertAction> actionWithTitle(NSStringArg title, UIAlertActionStyle style,
                                                 std::function<void(UIAlertAction*)> handler);

    NSString* title() const { return m_title.get(); }
    UIAlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return objc::send<bool>(this, SEL_("isEnabled")); }
    void setEnabled(bool e) { objc::send<void>(this, SEL_("setEnabled:"), e); }
    NSObject* handler() const { return m_handler.get(); }

private:
    friend struct UIAlertActionImpl;

    Strong<NSString> m_title;
    UIAlertActionStyle m_style = UIAlertActionStyleDefault;
    Strong<NSObject> m_handler;
    bool m_enabled = true;
};

class UIAlertController : public UIViewController {
    OBJC_CLASS(UIAlertController)
public:
    UIAlertController() = default;
    static Strong<UIAlertController> alertControllerWithTitle(NSStringArg title, NSStringArg message,
                                                              UIAlertControllerStyle style);

    NSString* message() const { return m_message.get(); }
    void setMessage(NSStringArg m) { m_message = m.isNil() ? nullptr : NSString::make(m.view()); }
    UIAlertControllerStyle preferredStyle() const { return m_preferredStyle; }
    /// Raises NSInternalInconsistencyException for a second cancel action.
    void addAction(Arg<UIAlertAction> action) { objc::send<void>(this, SEL_("addAction:"), action); }
    Strong<NSArray> actions() const { return objc::send<Strong<NSArray>>(this, SEL_("actions")); }
    UIAlertAction* preferredAction() const { return m_preferredAction.borrow(); }
    void setPreferredAction(UIAlertAction* a) { m_preferredAction = a; }
    /// Alert style only (an action sheet raises). The handler (may be nil) is
    /// a Block<void(id)> called with the new UITextField.
    void addTextFieldWithConfigurationHandler(Arg<NSObject> handler) {
        objc::send<void>(this, SEL_("addTextFieldWithConfigurationHandler:"), handler);
    }
    /// Nil without text fields.
    Strong<NSArray> textFields() const;

    /// The alert presented now (the most recent one not being dismissed), or nil.
    static UIAlertController* presentedAlert();
    /// Triggers the action at `index` (in the order added). Answers NO for an
    /// index out of range or a disabled action.
    bool LSTriggerAction(NSUInteger index);
    /// The first action with that title.
    bool LSTriggerAction(NSStringArg title);
    bool triggerAction(NSUInteger index) { return LSTriggerAction(index); }
    bool triggerAction(NSStringArg title) { return LSTriggerAction(title); }
    /// The card view (for tests and screenshots); nil until the view loads.
    UIView* cardView() const { return m_card.get(); }

private:
    friend struct UIAlertControllerImpl;

    Strong<NSString> m_message;
    UIAlertControllerStyle m_preferredStyle = UIAlertControllerStyleAlert;
    std::vector<Strong<UIAlertAction>> m_actions;
    Weak<UIAlertAction> m_preferredAction;
    std::vector<Strong<UIView>> m_textFields;
    Strong<UIView> m_card;
};
