/*
 * Builds, configures and duplicates the look objects of navigation and tab bars. The base bar's
 * getters, setters, three configure calls and copy are plain functions registered as runtime
 * methods, and the inline wrappers in the header reach them by selector. Copying starts at
 * Bar_copy, which makes an instance of the receiver's own class and lets the virtual copyValuesTo
 * fill it, base values first and subclass values after. Nested item appearances are cloned on the
 * way, while colours, images, effects and attribute dictionaries are passed on as references. A
 * field added to a class therefore has to be added to its copy code too.
 */
#include "platform/uikit/UIBarAppearance.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKitDelegateCall.h"

Strong<NSObject> LSDefaultBarBlurEffect() {
    // Reached by name: the effect classes live with the controls.
    Class cls = objc::objc_getClass("UIBlurEffect");
    SEL sel = SEL_("effectWithStyle:");
    // Both checks must come before the send: the class may not be registered, and a class under
    // that name may lack the factory method. Callers store the null as "no effect", the same value
    // the opaque and transparent configurations use.
    if (!cls || !objc::respondsToSelector(cls, sel)) return nullptr;
    constexpr NSInteger kSystemChromeMaterial = 10;
    // An NSException from the factory also becomes null, because this runs inside the
    // UIBarAppearance constructor and would otherwise stop the appearance from being made.
    try {
        return uikit::sendForObject<NSObject>(cls, sel, kSystemChromeMaterial);
    } catch (const NSException&) {
        return nullptr;
    }
}

void UIBarButtonItemStateAppearance::setBackgroundImage(UIImage* i) { m_backgroundImage = i; }

// Creates all four states up front, which lets configureWithDefaultForStyle and copyAppearance
// dereference them without null checks.
UIBarButtonItemAppearance::UIBarButtonItemAppearance()
    : m_normal(objc::make<UIBarButtonItemStateAppearance>()),
      m_highlighted(objc::make<UIBarButtonItemStateAppearance>()),
      m_disabled(objc::make<UIBarButtonItemStateAppearance>()),
      m_focused(objc::make<UIBarButtonItemStateAppearance>()) {}

Strong<UIBarButtonItemAppearance> UIBarButtonItemAppearance::initWithStyle(UIBarButtonItemAppearanceStyle style) {
    auto a = objc::make<UIBarButtonItemAppearance>();
    a->configureWithDefaultForStyle(style);
    return a;
}

// Clears the existing state objects in place rather than replacing them, so a pointer obtained
// earlier from normal() stays valid and sees the cleared values.
void UIBarButtonItemAppearance::configureWithDefaultForStyle(UIBarButtonItemAppearanceStyle) {
    for (auto* s : {m_normal.get(), m_highlighted.get(), m_disabled.get(), m_focused.get()}) {
        s->setTitleTextAttributes(nullptr);
        s->setTitlePositionAdjustment(UIOffsetZero);
        s->setBackgroundImage(nullptr);
    }
}

// Clones one level deep: the copy has its own state objects, but they refer to the same
// dictionaries and images. Setting new title attributes on the copy's normal state leaves the
// source as it was.
Strong<UIBarButtonItemAppearance> UIBarButtonItemAppearance::copyAppearance() const {
    auto a = objc::make<UIBarButtonItemAppearance>();
    auto copyState = [](const UIBarButtonItemStateAppearance* from, UIBarButtonItemStateAppearance* to) {
        to->setTitleTextAttributes(from->titleTextAttributes());
        to->setTitlePositionAdjustment(from->titlePositionAdjustment());
        to->setBackgroundImage(from->backgroundImage());
    };
    copyState(m_normal, a->m_normal);
    copyState(m_highlighted, a->m_highlighted);
    copyState(m_disabled, a->m_disabled);
    copyState(m_focused, a->m_focused);
    return a;
}

// ---------------------------------------------------------------------------

UIBarAppearance::UIBarAppearance() {
    // Keep these two values in step with Bar_configureDefault, so that a new appearance equals one
    // reset to the default background. The colour and both images already start null.
    m_backgroundEffect = LSDefaultBarBlurEffect();
    m_shadowColor = UIColor::colorWithWhite(0, 0.3);
}

// Overwrites nulls too: copying a transparent appearance removes the blur and shadow colour that
// the target got from its constructor.
void UIBarAppearance::copyValuesTo(UIBarAppearance* other) const {
    other->m_backgroundColor = m_backgroundColor;
    other->m_backgroundEffect = m_backgroundEffect;
    other->m_backgroundImage = m_backgroundImage;
    other->m_backgroundImageContentMode = m_backgroundImageContentMode;
    other->m_shadowColor = m_shadowColor;
    other->m_shadowImage = m_shadowImage;
}

// Each role gets its own object, so restyling the back button does not restyle the plain or done
// buttons.
UINavigationBarAppearance::UINavigationBarAppearance()
    : m_buttonAppearance(UIBarButtonItemAppearance::initWithStyle(UIBarButtonItemAppearanceStylePlain)),
      m_doneButtonAppearance(UIBarButtonItemAppearance::initWithStyle(UIBarButtonItemAppearanceStyleDone)),
      m_backButtonAppearance(UIBarButtonItemAppearance::initWithStyle(UIBarButtonItemAppearanceStylePlain)) {}

void UINavigationBarAppearance::setBackIndicatorImage(UIImage* image, UIImage* mask) {
    m_backIndicatorImage = image;
    m_backIndicatorTransitionMaskImage = mask;
}

void UINavigationBarAppearance::copyValuesTo(UIBarAppearance* other) const {
    UIBarAppearance::copyValuesTo(other);
    auto* nav = objc::as<UINavigationBarAppearance>(other);
    // If the target is some other bar class, such as a tab bar appearance, the copy ends here with
    // just the shared background and shadow values transferred.
    if (!nav) return;
    nav->m_titleTextAttributes = m_titleTextAttributes;
    nav->m_largeTitleTextAttributes = m_largeTitleTextAttributes;
    nav->m_titlePositionAdjustment = m_titlePositionAdjustment;
    // Button appearances are mutable, so each is cloned; sharing the pointer would let an edit of
    // the copy show up in the original. A null one is carried over as null, replacing the default
    // that the target's constructor made.
    nav->m_buttonAppearance = m_buttonAppearance ? m_buttonAppearance->copyAppearance() : nullptr;
    nav->m_doneButtonAppearance = m_doneButtonAppearance ? m_doneButtonAppearance->copyAppearance() : nullptr;
    nav->m_backButtonAppearance = m_backButtonAppearance ? m_backButtonAppearance->copyAppearance() : nullptr;
    nav->m_backIndicatorImage = m_backIndicatorImage;
    nav->m_backIndicatorTransitionMaskImage = m_backIndicatorTransitionMaskImage;
}

void UITabBarItemStateAppearance::setIconColor(UIColor* c) { m_iconColor = c; }
void UITabBarItemStateAppearance::setBadgeBackgroundColor(UIColor* c) { m_badgeBackgroundColor = c; }

UITabBarItemAppearance::UITabBarItemAppearance()
    : m_normal(objc::make<UITabBarItemStateAppearance>()), m_selected(objc::make<UITabBarItemStateAppearance>()),
      m_disabled(objc::make<UITabBarItemStateAppearance>()), m_focused(objc::make<UITabBarItemStateAppearance>()) {}

// A property added to UITabBarItemStateAppearance must also be added to copyState, or copies lose
// it without any error.
Strong<UITabBarItemAppearance> UITabBarItemAppearance::copyAppearance() const {
    auto a = objc::make<UITabBarItemAppearance>();
    auto copyState = [](const UITabBarItemStateAppearance* from, UITabBarItemStateAppearance* to) {
        to->setTitleTextAttributes(from->titleTextAttributes());
        to->setIconColor(from->iconColor());
        to->setBadgeBackgroundColor(from->badgeBackgroundColor());
    };
    copyState(m_normal, a->m_normal);
    copyState(m_selected, a->m_selected);
    copyState(m_disabled, a->m_disabled);
    copyState(m_focused, a->m_focused);
    return a;
}

// The three layouts start as separate objects, so styling the stacked one leaves inline and
// compact inline unchanged.
UITabBarAppearance::UITabBarAppearance()
    : m_stacked(objc::make<UITabBarItemAppearance>()), m_inline(objc::make<UITabBarItemAppearance>()),
      m_compactInline(objc::make<UITabBarItemAppearance>()) {}

void UITabBarAppearance::setSelectionIndicatorTintColor(UIColor* c) { m_selectionIndicatorTintColor = c; }

void UITabBarAppearance::copyValuesTo(UIBarAppearance* other) const {
    UIBarAppearance::copyValuesTo(other);
    auto* tab = objc::as<UITabBarAppearance>(other);
    if (!tab) return;
    // Layouts are cloned for the same reason as the navigation bar's buttons, and a null layout
    // stays null. The tint colour below is only passed on as a reference.
    tab->m_stacked = m_stacked ? m_stacked->copyAppearance() : nullptr;
    tab->m_inline = m_inline ? m_inline->copyAppearance() : nullptr;
    tab->m_compactInline = m_compactInline ? m_compactInline->copyAppearance() : nullptr;
    tab->m_selectionIndicatorTintColor = m_selectionIndicatorTintColor;
}

// ---------------------------------------------------------------------------

struct UIBarAppearanceImpl {
    // The OBJC_CLASS_IMPL_WITH body further down names this struct's functions unqualified, so it
    // is compiled as a member of the struct. The struct is also a friend of UIBarAppearance, which
    // is what opens the protected fields to these functions.
    static void UIBarAppearance_setupClass(Class cls);

using Bar = UIBarAppearance;

// Like the other two configure functions, this assigns all five fields, so the result does not
// depend on which configuration ran before. Colours and images set earlier are lost: configure
// first, then customise.
static void Bar_configureDefault(Bar* self, SEL) {
    self->m_backgroundColor = nullptr;
    // Looked up again on each call, so an appearance made before the blur class was registered
    // gains the effect when it is configured again.
    self->m_backgroundEffect = LSDefaultBarBlurEffect();
    self->m_backgroundImage = nullptr;
    self->m_shadowColor = UIColor::colorWithWhite(0, 0.3);
    self->m_shadowImage = nullptr;
}
static void Bar_configureOpaque(Bar* self, SEL) {
    self->m_backgroundColor = UIColor::systemBackgroundColor();
    // Has to be cleared explicitly, since the constructor already installed the default blur if
    // one was available.
    self->m_backgroundEffect = nullptr;
    self->m_backgroundImage = nullptr;
    self->m_shadowColor = UIColor::colorWithWhite(0, 0.3);
    self->m_shadowImage = nullptr;
}
static void Bar_configureTransparent(Bar* self, SEL) {
    self->m_backgroundColor = nullptr;
    self->m_backgroundEffect = nullptr;
    self->m_backgroundImage = nullptr;
    self->m_shadowColor = nullptr;
    self->m_shadowImage = nullptr;
}
static UIColor* Bar_backgroundColor(Bar* self, SEL) { return self->m_backgroundColor.get(); }
static void Bar_setBackgroundColor(Bar* self, SEL, UIColor* c) { self->m_backgroundColor = c; }
static NSObject* Bar_backgroundEffect(Bar* self, SEL) { return self->m_backgroundEffect.get(); }
static void Bar_setBackgroundEffect(Bar* self, SEL, NSObject* e) { self->m_backgroundEffect = e; }
static UIImage* Bar_backgroundImage(Bar* self, SEL) { return self->m_backgroundImage.get(); }
static void Bar_setBackgroundImage(Bar* self, SEL, UIImage* i) { self->m_backgroundImage = i; }
static UIColor* Bar_shadowColor(Bar* self, SEL) { return self->m_shadowColor.get(); }
static void Bar_setShadowColor(Bar* self, SEL, UIColor* c) { self->m_shadowColor = c; }
static UIImage* Bar_shadowImage(Bar* self, SEL) { return self->m_shadowImage.get(); }
static void Bar_setShadowImage(Bar* self, SEL, UIImage* i) { self->m_shadowImage = i; }
static Strong<NSObject> Bar_copy(Bar* self, SEL) {
    // Uses the receiver's runtime class, so a UITabBarAppearance copied through a UIBarAppearance
    // pointer still gives a tab bar appearance.
    Strong<NSObject> made = objc::class_createInstance(self->isa());
    auto* copy = objc::as<Bar>(made.get());
    if (!copy) return nullptr;
    // The virtual call picks the subclass version, which runs the base copy first and then adds
    // its own fields.
    self->copyValuesTo(copy);
    return made;
}
};

OBJC_CLASS_IMPL(UIBarButtonItemStateAppearance, NSObject) {}
OBJC_CLASS_IMPL(UIBarButtonItemAppearance, NSObject) {}
OBJC_CLASS_IMPL_WITH(UIBarAppearance, NSObject, UIBarAppearanceImpl) {
    objc::class_addMethod(cls, SEL_("configureWithDefaultBackground"), &Bar_configureDefault);
    objc::class_addMethod(cls, SEL_("configureWithOpaqueBackground"), &Bar_configureOpaque);
    objc::class_addMethod(cls, SEL_("configureWithTransparentBackground"), &Bar_configureTransparent);
    objc::class_addMethod(cls, SEL_("backgroundColor"), &Bar_backgroundColor);
    objc::class_addMethod(cls, SEL_("setBackgroundColor:"), &Bar_setBackgroundColor);
    objc::class_addMethod(cls, SEL_("backgroundEffect"), &Bar_backgroundEffect);
    objc::class_addMethod(cls, SEL_("setBackgroundEffect:"), &Bar_setBackgroundEffect);
    objc::class_addMethod(cls, SEL_("backgroundImage"), &Bar_backgroundImage);
    objc::class_addMethod(cls, SEL_("setBackgroundImage:"), &Bar_setBackgroundImage);
    objc::class_addMethod(cls, SEL_("shadowColor"), &Bar_shadowColor);
    objc::class_addMethod(cls, SEL_("setShadowColor:"), &Bar_setShadowColor);
    objc::class_addMethod(cls, SEL_("shadowImage"), &Bar_shadowImage);
    objc::class_addMethod(cls, SEL_("setShadowImage:"), &Bar_setShadowImage);
    // Registered once on the base class. Subclasses inherit it and need no copy method of their
    // own, just a copyValuesTo override.
    objc::class_addMethod(cls, SEL_("copy"), &Bar_copy);
}

struct UINavigationBarAppearanceImpl {
    static void UINavigationBarAppearance_setupClass(Class cls);

using NavAppearance = UINavigationBarAppearance;
// These two dictionaries are the navigation fields reached by selector; the title offset, button
// appearances and back indicator are read and written directly in C++.
static NSDictionary* NavAppearance_title(NavAppearance* self, SEL) { return self->m_titleTextAttributes.get(); }
static void NavAppearance_setTitle(NavAppearance* self, SEL, NSDictionary* a) { self->m_titleTextAttributes = a; }
static NSDictionary* NavAppearance_largeTitle(NavAppearance* self, SEL) { return self->m_largeTitleTextAttributes.get(); }
static void NavAppearance_setLargeTitle(NavAppearance* self, SEL, NSDictionary* a) { self->m_largeTitleTextAttributes = a; }
};

OBJC_CLASS_IMPL_WITH(UINavigationBarAppearance, UIBarAppearance, UINavigationBarAppearanceImpl) {
    objc::class_addMethod(cls, SEL_("titleTextAttributes"), &NavAppearance_title);
    objc::class_addMethod(cls, SEL_("setTitleTextAttributes:"), &NavAppearance_setTitle);
    objc::class_addMethod(cls, SEL_("largeTitleTextAttributes"), &NavAppearance_largeTitle);
    objc::class_addMethod(cls, SEL_("setLargeTitleTextAttributes:"), &NavAppearance_setLargeTitle);
}
OBJC_CLASS_IMPL(UITabBarItemStateAppearance, NSObject) {}
OBJC_CLASS_IMPL(UITabBarItemAppearance, NSObject) {}
// Registers no selectors of its own. Naming UIBarAppearance as superclass gives it the configure,
// background, shadow and copy methods, and must agree with the C++ base class.
OBJC_CLASS_IMPL(UITabBarAppearance, UIBarAppearance) {}
