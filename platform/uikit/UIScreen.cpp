/*
 * Supplies the single main screen object and its runtime methods. Size and scale are constants in
 * the header, so brightness and the captured flag are the only state, and a change of the flag is
 * announced by notification.
 */
#include "platform/uikit/UIScreen.h"

#include "platform/foundation/NSNotification.h"

#include <algorithm>

struct UIScreenImpl {
    static void UIScreen_setupClass(Class cls);

// Reads the field, because the C++ isCaptured() sends this very message and would recurse.
static bool Screen_isCaptured(UIScreen* self, SEL) { return self->m_captured; }
static CGRect Screen_bounds(UIScreen* self, SEL) { return self->bounds(); }
static CGFloat Screen_scale(UIScreen* self, SEL) { return self->scale(); }
static CGFloat Screen_brightness(UIScreen* self, SEL) { return self->brightness(); }
static UIScreen* Screen_main(NSObject*, SEL) { return UIScreen::mainScreen(); }
};

OBJC_CLASS_IMPL_WITH(UIScreen, NSObject, UIScreenImpl) {
    objc::class_addMethod(cls, SEL_("isCaptured"), &Screen_isCaptured);
    objc::class_addMethod(cls, SEL_("bounds"), &Screen_bounds);
    objc::class_addMethod(cls, SEL_("scale"), &Screen_scale);
    objc::class_addMethod(cls, SEL_("nativeScale"), &Screen_scale);
    objc::class_addMethod(cls, SEL_("brightness"), &Screen_brightness);
    // Added to the class of the class object, which makes mainScreen a class method.
    objc::class_addMethod(objc::object_getClass(cls), SEL_("mainScreen"), &Screen_main);
}

UIScreen* UIScreen::mainScreen() {
    static UIScreen* s_main = [] {
        auto* s = new UIScreen();
        // The object is shared for the life of the process, so balanced or stray releases must not
        // destroy it.
        s->makeImmortal();
        return s;
    }();
    return s_main;
}

UIEdgeInsets UIScreen::safeAreaInsetsForRect(const CGRect& rect) const {
    UIEdgeInsets s = safeAreaInsets();
    CGRect b = bounds();
    UIEdgeInsets in;
    // A rect starting at y 20 still lies under 27 of the 47 points; one starting at 100 gives -53,
    // clamped to 0.
    in.top = std::clamp(s.top - (CGRectGetMinY(rect) - b.origin.y), 0.0, s.top);
    // The bottom area starts at 852 - 34 = 818, so a rect ending at 840 reaches 22 points into it.
    in.bottom = std::clamp(CGRectGetMaxY(rect) - (CGRectGetMaxY(b) - s.bottom), 0.0, s.bottom);
    return in;
}

void UIScreen::setBrightness(CGFloat b) { m_brightness = std::clamp(b, 0.0, 1.0); }

void UIScreen::setCaptured(bool captured) {
    if (m_captured == captured) return;
    // Stored before posting, so observers that query the screen see the new value.
    m_captured = captured;
    NSNotificationCenter::defaultCenter()->postNotificationName(UIScreenCapturedDidChangeNotification, this);
}
