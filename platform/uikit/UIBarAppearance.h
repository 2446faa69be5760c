/*
 * Declares a small hierarchy of bar looks built over nested per-state objects. UIBarAppearance
 * holds the shared background and shadow values, and its navigation and tab subclasses add title,
 * button and item looks. The background and shadow accessors send selectors, so a runtime override
 * of such a method is honoured, whereas nested objects are read and written directly. Getters hand
 * out raw pointers to what the appearance holds, and editing a nested state through one changes
 * the appearance at once. Use copyAppearance to get an independent object, and extend copyValuesTo
 * when a subclass gains a field.
 */
#pragma once
// Bar appearances: what a navigation bar or tab bar draws behind its
// content (colour, blur effect, image, shadow line) and how it draws titles
// and buttons. Appearances are plain values: bars keep copies of them.
//
// The three configurations, as UIKit defines them:
// - default: the system chrome blur, no colour, a hairline shadow (black at
//   alpha 0.3);
// - opaque: the system background colour, no blur, the same shadow;
// - transparent: no colour, no blur, no image, no shadow.

#include "platform/foundation/NSDictionary.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIGeometry.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"


/// A button style's look (title attributes per state).
class UIBarButtonItemStateAppearance : public NSObject {
    OBJC_CLASS(UIBarButtonItemStateAppearance)
public:
    UIBarButtonItemStateAppearance() = default;
    // Null until attributes are set, and null again after configureWithDefaultForStyle; readers
    // have to handle that case.
    NSDictionary* titleTextAttributes() const { return m_titleTextAttributes.get(); }
    void setTitleTextAttributes(NSDictionary* a) { m_titleTextAttributes = a; }
    UIOffset titlePositionAdjustment() const { return m_titlePositionAdjustment; }
    void setTitlePositionAdjustment(UIOffset o) { m_titlePositionAdjustment = o; }
    UIImage* backgroundImage() const { return m_backgroundImage.get(); }
    void setBackgroundImage(UIImage* i);

private:
    Strong<NSDictionary> m_titleTextAttributes;
    // Braces zero the offset, so an untouched state does not shift its title.
    UIOffset m_titlePositionAdjustment{};
    Strong<UIImage> m_backgroundImage;
};

// The values match UIKit's raw values for plain and done button styles. They are not consecutive,
// so do not use them as array indexes.
enum UIBarButtonItemAppearanceStyle : NSInteger { UIBarButtonItemAppearanceStylePlain = 0, UIBarButtonItemAppearanceStyleDone = 2 };

// Groups the looks of one kind of bar button, one object per control state. The state objects are
// created with it and cannot be swapped from outside: callers change a look by editing what
// normal(), highlighted(), disabled() or focused() returns.
class UIBarButtonItemAppearance : public NSObject {
    OBJC_CLASS(UIBarButtonItemAppearance)
public:
    UIBarButtonItemAppearance();
    // Static despite its init name: it allocates the object itself, so there is no separate alloc
    // step, and the caller receives a strong reference.
    static Strong<UIBarButtonItemAppearance> initWithStyle(UIBarButtonItemAppearanceStyle style);
    UIBarButtonItemStateAppearance* normal() const { return m_normal.get(); }
    UIBarButtonItemStateAppearance* highlighted() const { return m_highlighted.get(); }
    UIBarButtonItemStateAppearance* disabled() const { return m_disabled.get(); }
    UIBarButtonItemStateAppearance* focused() const { return m_focused.get(); }
    // Discards every customisation made on the four states, so call it before setting attributes,
    // not after.
    void configureWithDefaultForStyle(UIBarButtonItemAppearanceStyle style);
    // Returns new state objects; changes made to the copy's states do not reach this one.
    Strong<UIBarButtonItemAppearance> copyAppearance() const;

private:
    Strong<UIBarButtonItemStateAppearance> m_normal, m_highlighted, m_disabled, m_focused;
};

// Base of the bar looks, holding what is drawn behind the content. It can be used by itself, and
// its runtime methods work on the subclasses as well.
class UIBarAppearance : public NSObject {
    OBJC_CLASS(UIBarAppearance)
public:
    /// Configured with the default background.
    UIBarAppearance();

    // The three configure calls replace the background colour, effect, image, shadow colour and
    // shadow image together. For a coloured bar without blur, call configureWithOpaqueBackground
    // first and setBackgroundColor second; the other order loses the colour.
    void configureWithDefaultBackground() { objc::send<void>(this, SEL_("configureWithDefaultBackground")); }
    void configureWithOpaqueBackground() { objc::send<void>(this, SEL_("configureWithOpaqueBackground")); }
    void configureWithTransparentBackground() { objc::send<void>(this, SEL_("configureWithTransparentBackground")); }

    UIColor* backgroundColor() const { return objc::send<UIColor*>(this, SEL_("backgroundColor")); }
    void setBackgroundColor(UIColor* c) { objc::send<void>(this, SEL_("setBackgroundColor:"), c); }
    /// A UIBlurEffect (or nil).
    NSObject* backgroundEffect() const { return objc::send<NSObject*>(this, SEL_("backgroundEffect")); }
    void setBackgroundEffect(NSObject* e) { objc::send<void>(this, SEL_("setBackgroundEffect:"), e); }
    UIImage* backgroundImage() const { return objc::send<UIImage*>(this, SEL_("backgroundImage")); }
    void setBackgroundImage(UIImage* i) { objc::send<void>(this, SEL_("setBackgroundImage:"), i); }
    // Read and written directly, with no selector registered for it, unlike the accessors around
    // it.
    UIViewContentMode backgroundImageContentMode() const { return m_backgroundImageContentMode; }
    void setBackgroundImageContentMode(UIViewContentMode m) { m_backgroundImageContentMode = m; }
    UIColor* shadowColor() const { return objc::send<UIColor*>(this, SEL_("shadowColor")); }
    void setShadowColor(UIColor* c) { objc::send<void>(this, SEL_("setShadowColor:"), c); }
    UIImage* shadowImage() const { return objc::send<UIImage*>(this, SEL_("shadowImage")); }
    void setShadowImage(UIImage* i) { objc::send<void>(this, SEL_("setShadowImage:"), i); }

    /// "copy": a new appearance of the same class with the same values.
    Strong<NSObject> copyAppearance() const { return copy(); }
    /// Copies this class's values into `other` (subclasses add theirs).
    virtual void copyValuesTo(UIBarAppearance* other) const;

protected:
    // The functions behind the selectors live in this struct and work on the fields themselves. If
    // they used the public accessors instead, each getter would send its own selector again and
    // never return.
    friend struct UIBarAppearanceImpl;

    Strong<UIColor> m_backgroundColor;
    Strong<NSObject> m_backgroundEffect;
    Strong<UIImage> m_backgroundImage;
    // Starts as scale to fill, and copyValuesTo carries a changed mode over to copies.
    UIViewContentMode m_backgroundImageContentMode = UIViewContentModeScaleToFill;
    Strong<UIColor> m_shadowColor;
    Strong<UIImage> m_shadowImage;
};

// Adds title, button and back indicator looks to the shared bar values. Separate button
// appearances for plain, done and back roles exist from construction, so they can be edited
// without setting one first.
class UINavigationBarAppearance : public UIBarAppearance {
    OBJC_CLASS(UINavigationBarAppearance)
public:
    UINavigationBarAppearance();

    NSDictionary* titleTextAttributes() const { return objc::send<NSDictionary*>(this, SEL_("titleTextAttributes")); }
    void setTitleTextAttributes(NSDictionary* a) { objc::send<void>(this, SEL_("setTitleTextAttributes:"), a); }
    NSDictionary* largeTitleTextAttributes() const {
        return objc::send<NSDictionary*>(this, SEL_("largeTitleTextAttributes"));
    }
    void setLargeTitleTextAttributes(NSDictionary* a) { objc::send<void>(this, SEL_("setLargeTitleTextAttributes:"), a); }
    UIOffset titlePositionAdjustment() const { return m_titlePositionAdjustment; }
    void setTitlePositionAdjustment(UIOffset o) { m_titlePositionAdjustment = o; }
    UIBarButtonItemAppearance* buttonAppearance() const { return m_buttonAppearance.get(); }
    // Keeps the passed object itself, not a clone, so later edits to it show up here; giving one
    // object to two roles ties their looks together. Null is accepted and survives copying, so the
    // getter can return null after such a call.
    void setButtonAppearance(UIBarButtonItemAppearance* a) { m_buttonAppearance = a; }
    UIBarButtonItemAppearance* doneButtonAppearance() const { return m_doneButtonAppearance.get(); }
    void setDoneButtonAppearance(UIBarButtonItemAppearance* a) { m_doneButtonAppearance = a; }
    UIBarButtonItemAppearance* backButtonAppearance() const { return m_backButtonAppearance.get(); }
    void setBackButtonAppearance(UIBarButtonItemAppearance* a) { m_backButtonAppearance = a; }
    UIImage* backIndicatorImage() const { return m_backIndicatorImage.get(); }
    // Sets both images in one call, so passing null for either clears it.
    void setBackIndicatorImage(UIImage* image, UIImage* transitionMaskImage);

    // Clones the three button appearances in addition to the base values, which keeps copies
    // independent of this object.
    void copyValuesTo(UIBarAppearance* other) const override;

private:
    friend struct UINavigationBarAppearanceImpl;

    Strong<NSDictionary> m_titleTextAttributes;
    Strong<NSDictionary> m_largeTitleTextAttributes;
    UIOffset m_titlePositionAdjustment{};
    Strong<UIBarButtonItemAppearance> m_buttonAppearance;
    Strong<UIBarButtonItemAppearance> m_doneButtonAppearance;
    Strong<UIBarButtonItemAppearance> m_backButtonAppearance;
    Strong<UIImage> m_backIndicatorImage;
    Strong<UIImage> m_backIndicatorTransitionMaskImage;
};

/// The look of tab bar items in one layout (title attributes, icon colour,
/// badge) per state.
class UITabBarItemStateAppearance : public NSObject {
    OBJC_CLASS(UITabBarItemStateAppearance)
public:
    UITabBarItemStateAppearance() = default;
    NSDictionary* titleTextAttributes() const { return m_titleTextAttributes.get(); }
    void setTitleTextAttributes(NSDictionary* a) { m_titleTextAttributes = a; }
    UIColor* iconColor() const { return m_iconColor.get(); }
    void setIconColor(UIColor* c);
    UIColor* badgeBackgroundColor() const { return m_badgeBackgroundColor.get(); }
    void setBadgeBackgroundColor(UIColor* c);

private:
    Strong<NSDictionary> m_titleTextAttributes;
    Strong<UIColor> m_iconColor;
    Strong<UIColor> m_badgeBackgroundColor;
};

// The tab bar counterpart of UIBarButtonItemAppearance, with a selected state in place of
// highlighted. Its states are also created once and then edited in place.
class UITabBarItemAppearance : public NSObject {
    OBJC_CLASS(UITabBarItemAppearance)
public:
    UITabBarItemAppearance();
    UITabBarItemStateAppearance* normal() const { return m_normal.get(); }
    UITabBarItemStateAppearance* selected() const { return m_selected.get(); }
    UITabBarItemStateAppearance* disabled() const { return m_disabled.get(); }
    Strong<UITabBarItemAppearance> copyAppearance() const;

private:
    Strong<UITabBarItemStateAppearance> m_normal, m_selected, m_disabled, m_focused;
};

// Adds one item appearance for each tab bar layout. A look meant for all layouts has to be set on
// the stacked, inline and compact inline objects, because nothing passes a change from one to the
// others.
class UITabBarAppearance : public UIBarAppearance {
    OBJC_CLASS(UITabBarAppearance)
public:
    UITabBarAppearance();
    UITabBarItemAppearance* stackedLayoutAppearance() const { return m_stacked.get(); }
    // Shares the given object, as the navigation bar's button setters do. Setting the same item
    // appearance for all three layouts works until a copy is made: the copy then has three
    // separate clones.
    void setStackedLayoutAppearance(UITabBarItemAppearance* a) { m_stacked = a; }
    UITabBarItemAppearance* inlineLayoutAppearance() const { return m_inline.get(); }
    void setInlineLayoutAppearance(UITabBarItemAppearance* a) { m_inline = a; }
    UITabBarItemAppearance* compactInlineLayoutAppearance() const { return m_compactInline.get(); }
    void setCompactInlineLayoutAppearance(UITabBarItemAppearance* a) { m_compactInline = a; }
    UIColor* selectionIndicatorTintColor() const { return m_selectionIndicatorTintColor.get(); }
    void setSelectionIndicatorTintColor(UIColor* c);

    void copyValuesTo(UIBarAppearance* other) const override;

private:
    Strong<UITabBarItemAppearance> m_stacked, m_inline, m_compactInline;
    // Null until set, and copied as a reference along with the layouts.
    Strong<UIColor> m_selectionIndicatorTintColor;
};

/// The blur effect of the default configuration (system chrome material),
/// or nil while no blur effect class is registered.
Strong<NSObject> LSDefaultBarBlurEffect();
