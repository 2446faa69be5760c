#pragma once
// The responder chain and first-responder status.
//
// nextResponder is sent through the runtime: a view answers its owning
// controller when it is that controller's root view, else its superview; a
// window answers its scene, the scene the application. Controllers (added
// later) answer their view's superview or their parent.

#include "platform/objc/Runtime.h"

class UIResponder : public NSObject {
    OBJC_CLASS(UIResponder)
public:
    UIResponder() = default;

    UIResponder* nextResponder() const { return objc::send<UIResponder*>(this, SEL_("nextResponder")); }
    bool canBecomeFirstResponder() const { return objc::send<bool>(this, SEL_("canBecomeFirstResponder")); }
    bool canResignFirstResponder() const { return objc::send<bool>(this, SEL_("canResignFirstResponder")); }
    /// Asks the current first responder to resign first; NO when either refuses.
    bool becomeFirstResponder() { return objc::send<bool>(this, SEL_("becomeFirstResponder")); }
    bool resignFirstResponder() { return objc::send<bool>(this, SEL_("resignFirstResponder")); }
    bool isFirstResponder() const { return objc::send<bool>(this, SEL_("isFirstResponder")); }

    /// The current first responder of the application, or null.
    static UIResponder* currentFirstResponder();

    /// Touch delivery: by default passed on to the next responder.
    void touchesBegan(NSObject* touches, NSObject* event) { objc::send<void>(this, SEL_("touchesBegan:withEvent:"), touches, event); }
    void touchesMoved(NSObject* touches, NSObject* event) { objc::send<void>(this, SEL_("touchesMoved:withEvent:"), touches, event); }
    void touchesEnded(NSObject* touches, NSObject* event) { objc::send<void>(this, SEL_("touchesEnded:withEvent:"), touches, event); }
    void touchesCancelled(NSObject* touches, NSObject* event) { objc::send<void>(this, SEL_("touchesCancelled:withEvent:"), touches, event); }

    /// Sets the first responder without asking anyone (the runtime methods use it).
    static void setCurrentFirstResponder(UIResponder* responder);
};
