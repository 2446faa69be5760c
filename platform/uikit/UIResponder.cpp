/*
 * Keeps track of the one responder that is first and supplies the default behaviour of the
 * responder chain. Gaining the status asks the newcomer, then has the present holder resign, and
 * only then writes the shared slot; resigning clears it. Touch messages climb the chain through
 * nextResponder until some responder overrides them or the chain ends.
 */
#include "platform/uikit/UIResponder.h"

namespace {

Weak<UIResponder>& firstResponderSlot() {
    static Weak<UIResponder> s_first;
    return s_first;
}

// These defaults end the chain, refuse first-responder status and permit giving it up; a subclass
// changes them by overriding the runtime method.
UIResponder* Responder_nextResponder(UIResponder*, SEL) { return nullptr; }
bool Responder_canBecome(UIResponder*, SEL) { return false; }
bool Responder_canResign(UIResponder*, SEL) { return true; }
bool Responder_isFirst(UIResponder* self, SEL) { return UIResponder::currentFirstResponder() == self; }

bool Responder_become(UIResponder* self, SEL) {
    UIResponder* current = UIResponder::currentFirstResponder();
    if (current == self) return true;
    // The newcomer is asked before the current holder is disturbed, so a refusal leaves the
    // present state as it was.
    if (!self->canBecomeFirstResponder()) return false;
    if (current) {
        // Resigning can run overriding code that drops the last reference to the holder, so it is
        // retained for the call.
        Strong<UIResponder> keep(current);
        if (!current->resignFirstResponder()) return false;
    }
    UIResponder::setCurrentFirstResponder(self);
    return true;
}

bool Responder_resign(UIResponder* self, SEL) {
    // A responder that isn't first has nothing to give up, which counts as success and leaves
    // another holder's status alone.
    if (UIResponder::currentFirstResponder() != self) return true;
    if (!self->canResignFirstResponder()) return false;
    UIResponder::setCurrentFirstResponder(nullptr);
    return true;
}

// The selector received is sent on unchanged, which lets one function serve all four touch phases.
void forward(UIResponder* self, SEL cmd, NSObject* touches, NSObject* event) {
    if (UIResponder* next = self->nextResponder()) objc::send<void>(next, cmd, touches, event);
}
void Responder_touches(UIResponder* self, SEL cmd, NSObject* touches, NSObject* event) { forward(self, cmd, touches, event); }

} // namespace

OBJC_CLASS_IMPL(UIResponder, NSObject) {
    objc::class_addMethod(cls, SEL_("nextResponder"), &Responder_nextResponder);
    objc::class_addMethod(cls, SEL_("canBecomeFirstResponder"), &Responder_canBecome);
    objc::class_addMethod(cls, SEL_("canResignFirstResponder"), &Responder_canResign);
    objc::class_addMethod(cls, SEL_("isFirstResponder"), &Responder_isFirst);
    objc::class_addMethod(cls, SEL_("becomeFirstResponder"), &Responder_become);
    objc::class_addMethod(cls, SEL_("resignFirstResponder"), &Responder_resign);
    objc::class_addMethod(cls, SEL_("touchesBegan:withEvent:"), &Responder_touches);
    objc::class_addMethod(cls, SEL_("touchesMoved:withEvent:"), &Responder_touches);
    objc::class_addMethod(cls, SEL_("touchesEnded:withEvent:"), &Responder_touches);
    objc::class_addMethod(cls, SEL_("touchesCancelled:withEvent:"), &Responder_touches);
}

UIResponder* UIResponder::currentFirstResponder() {
    // The responder stays alive while it is first: the slot is weak, so a
    // destroyed responder simply stops being first.
    return firstResponderSlot().borrow();
}

void UIResponder::setCurrentFirstResponder(UIResponder* responder) { firstResponderSlot() = responder; }
