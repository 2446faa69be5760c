/*
 * Builds trait collections and holds two process-wide slots, one for the current collection and
 * one for the application's. A read of the current collection takes the first slot when it is
 * filled and falls back to the application slot otherwise. Scopes swap the current slot and put
 * the earlier value back on destruction, so they must end in the reverse order of their creation.
 * The free functions in UITraitCollectionImpl are the selector entry points, and they read the
 * same fields as the C++ accessors.
 */
#include "platform/uikit/UITraitCollection.h"

struct UITraitCollectionImpl {
    static void UITraitCollection_setupClass(Class cls);

// An empty slot is a normal state: it means that no scope or setter has chosen a collection, and
// currentTraitCollection() then answers with the application's.
static Strong<UITraitCollection>& currentSlot() {
    static Strong<UITraitCollection> s_current;
    return s_current;
}

// Seeded on first use with the light phone traits. Together with the null check in
// LSSetApplicationTraitCollection this keeps the slot filled, which the fallback in
// currentTraitCollection() relies on.
static Strong<UITraitCollection>& applicationSlot() {
    static Strong<UITraitCollection> s_app = UITraitCollection::phoneTraits(UIUserInterfaceStyleLight);
    return s_app;
}

static NSInteger Traits_userInterfaceStyle(UITraitCollection* self, SEL) { return self->m_style; }
static double Traits_displayScale(UITraitCollection* self, SEL) { return self->m_displayScale; }
static NSInteger Traits_horizontalSizeClass(UITraitCollection* self, SEL) { return self->m_horizontal; }
static NSInteger Traits_verticalSizeClass(UITraitCollection* self, SEL) { return self->m_vertical; }
static NSInteger Traits_userInterfaceIdiom(UITraitCollection* self, SEL) { return self->m_idiom; }
static bool Traits_isEqual(UITraitCollection* self, SEL, NSObject* other) {
    return self->equals(objc::as<UITraitCollection>(other));
}
// The idiom is compared by equals() but left out here, which is allowed: equal collections still
// hash alike, and two that differ in idiom alone merely collide. Light phone traits give 1*31 +
// 1*7 + 2*3 + 30 = 74.
static NSUInteger Traits_hash(UITraitCollection* self, SEL) {
    return static_cast<NSUInteger>(self->m_style * 31 + self->m_horizontal * 7 + self->m_vertical * 3 +
                                   static_cast<NSInteger>(self->m_displayScale * 10));
}
static bool Traits_hasDifferent(UITraitCollection* self, SEL, UITraitCollection* other) {
    return self->hasDifferentColorAppearanceComparedToTraitCollection(other);
}

};

OBJC_CLASS_IMPL_WITH(UITraitCollection, NSObject, UITraitCollectionImpl) {
    objc::class_addMethod(cls, SEL_("userInterfaceStyle"), &Traits_userInterfaceStyle);
    objc::class_addMethod(cls, SEL_("displayScale"), &Traits_displayScale);
    objc::class_addMethod(cls, SEL_("horizontalSizeClass"), &Traits_horizontalSizeClass);
    objc::class_addMethod(cls, SEL_("verticalSizeClass"), &Traits_verticalSizeClass);
    objc::class_addMethod(cls, SEL_("userInterfaceIdiom"), &Traits_userInterfaceIdiom);
    objc::class_addMethod(cls, SEL_("isEqual:"), &Traits_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &Traits_hash);
    objc::class_addMethod(cls, SEL_("hasDifferentColorAppearanceComparedToTraitCollection:"), &Traits_hasDifferent);
}

Strong<UITraitCollection> UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyle style) {
    auto t = objc::make<UITraitCollection>();
    t->m_style = style;
    return t;
}

Strong<UITraitCollection> UITraitCollection::traitCollectionWithDisplayScale(CGFloat scale) {
    auto t = objc::make<UITraitCollection>();
    t->m_displayScale = scale;
    return t;
}

Strong<UITraitCollection> UITraitCollection::traitCollectionWithHorizontalSizeClass(UIUserInterfaceSizeClass sizeClass) {
    auto t = objc::make<UITraitCollection>();
    t->m_horizontal = sizeClass;
    return t;
}

Strong<UITraitCollection> UITraitCollection::phoneTraits(UIUserInterfaceStyle style) {
    auto t = objc::make<UITraitCollection>();
    t->m_style = style;
    t->m_displayScale = 3;
    t->m_horizontal = UIUserInterfaceSizeClassCompact;
    t->m_vertical = UIUserInterfaceSizeClassRegular;
    t->m_idiom = UIUserInterfaceIdiomPhone;
    return t;
}

// With a null `base` the scale, size classes and idiom stay at their unspecified defaults and just
// the style is set.
Strong<UITraitCollection> UITraitCollection::withStyle(const UITraitCollection* base, UIUserInterfaceStyle style) {
    auto t = objc::make<UITraitCollection>();
    if (base) {
        t->m_displayScale = base->m_displayScale;
        t->m_horizontal = base->m_horizontal;
        t->m_vertical = base->m_vertical;
        t->m_idiom = base->m_idiom;
    }
    t->m_style = style;
    return t;
}

bool UITraitCollection::hasDifferentColorAppearanceComparedToTraitCollection(const UITraitCollection* other) const {
    bool mine = isDark();
    // A null `other` counts as not dark, so a dark collection differs from null while a light or
    // unspecified one does not.
    bool theirs = other && other->isDark();
    return mine != theirs;
}

bool UITraitCollection::equals(const UITraitCollection* other) const {
    return other && m_style == other->m_style && m_displayScale == other->m_displayScale &&
           m_horizontal == other->m_horizontal && m_vertical == other->m_vertical && m_idiom == other->m_idiom;
}

UITraitCollection* UITraitCollection::currentTraitCollection() {
    if (UITraitCollectionImpl::currentSlot()) return UITraitCollectionImpl::currentSlot().get();
    return LSApplicationTraitCollection();
}

void UITraitCollection::setCurrentTraitCollection(Arg<UITraitCollection> traits) { UITraitCollectionImpl::currentSlot() = traits; }

void UITraitCollection::performAsCurrentTraitCollection(Arg<UITraitCollection> traits, const std::function<void()>& fn) {
    // The scope's destructor restores the previous collection even when `fn` throws.
    LSCurrentTraitScope scope(traits);
    fn();
}

// m_previous takes its strong reference in the initialiser list, before the body overwrites the
// slot; the other order would save the new collection and lose the old one.
LSCurrentTraitScope::LSCurrentTraitScope(UITraitCollection* traits) : m_previous(UITraitCollectionImpl::currentSlot()) {
    UITraitCollectionImpl::currentSlot() = traits;
}

LSCurrentTraitScope::~LSCurrentTraitScope() { UITraitCollectionImpl::currentSlot() = m_previous; }

UITraitCollection* LSApplicationTraitCollection() { return UITraitCollectionImpl::applicationSlot().get(); }

void LSSetApplicationTraitCollection(Arg<UITraitCollection> traits) {
    // Null is ignored rather than stored, so the application's collection cannot be cleared.
    if (traits) UITraitCollectionImpl::applicationSlot() = traits;
}
