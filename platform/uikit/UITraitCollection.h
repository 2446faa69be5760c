#pragma once
// Trait collections: the appearance (light or dark), scale and size classes
// that views and controllers inherit from their window, and that dynamic
// colours resolve against.
//
// "The current trait collection" is what a dynamic colour resolves against
// when it is read without a collection. UIKit sets it while it draws a view,
// lays one out and delivers traitCollectionDidChange:; outside those it is the
// application's trait collection (the system appearance).

#include "platform/objc/Runtime.h"

#include <functional>

enum UIUserInterfaceStyle : NSInteger {
    UIUserInterfaceStyleUnspecified = 0,
    UIUserInterfaceStyleLight = 1,
    UIUserInterfaceStyleDark = 2,
};

enum UIUserInterfaceSizeClass : NSInteger {
    UIUserInterfaceSizeClassUnspecified = 0,
    UIUserInterfaceSizeClassCompact = 1,
    UIUserInterfaceSizeClassRegular = 2,
};

enum UIUserInterfaceIdiom : NSInteger {
    UIUserInterfaceIdiomUnspecified = -1,
    UIUserInterfaceIdiomPhone = 0,
    UIUserInterfaceIdiomPad = 1,
};

/// An immutable set of traits. Equal when every trait is equal.
class UITraitCollection : public NSObject {
    OBJC_CLASS(UITraitCollection)
public:
    UITraitCollection() = default;

    /// A collection with only the style specified (other traits unspecified).
    static Strong<UITraitCollection> traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyle style);
    static Strong<UITraitCollection> traitCollectionWithDisplayScale(CGFloat scale);
    static Strong<UITraitCollection> traitCollectionWithHorizontalSizeClass(UIUserInterfaceSizeClass sizeClass);
    /// The phone's full trait set (scale 3, compact width, regular height) with a style.
    static Strong<UITraitCollection> phoneTraits(UIUserInterfaceStyle style);
    /// `base` with the style replaced.
    static Strong<UITraitCollection> withStyle(const UITraitCollection* base, UIUserInterfaceStyle style);

    UIUserInterfaceStyle userInterfaceStyle() const { return m_style; }
    CGFloat displayScale() const { return m_displayScale; }
    UIUserInterfaceSizeClass horizontalSizeClass() const { return m_horizontal; }
    UIUserInterfaceSizeClass verticalSizeClass() const { return m_vertical; }
    UIUserInterfaceIdiom userInterfaceIdiom() const { return m_idiom; }
    /// True when dark or light differs (an unspecified style counts as light).
    bool hasDifferentColorAppearanceComparedToTraitCollection(const UITraitCollection* other) const;
    bool isDark() const { return m_style == UIUserInterfaceStyleDark; }

    /// The collection dynamic colours resolve against now; never null.
    static UITraitCollection* currentTraitCollection();
    /// Sets (or with nil clears) the current collection of the main thread.
    static void setCurrentTraitCollection(Arg<UITraitCollection> traits);
    /// Runs `fn` with `traits` as the current collection, then restores it.
    static void performAsCurrentTraitCollection(Arg<UITraitCollection> traits, const std::function<void()>& fn);

    bool equals(const UITraitCollection* other) const;

private:
    friend struct UITraitCollectionImpl;

    UIUserInterfaceStyle m_style = UIUserInterfaceStyleUnspecified;
    CGFloat m_displayScale = 0;
    UIUserInterfaceSizeClass m_horizontal = UIUserInterfaceSizeClassUnspecified;
    UIUserInterfaceSizeClass m_vertical = UIUserInterfaceSizeClassUnspecified;
    UIUserInterfaceIdiom m_idiom = UIUserInterfaceIdiomUnspecified;
};

/// Restores the previous current trait collection when it goes out of scope.
class LSCurrentTraitScope {
public:
    explicit LSCurrentTraitScope(UITraitCollection* traits);
    ~LSCurrentTraitScope();
    LSCurrentTraitScope(const LSCurrentTraitScope&) = delete;
    LSCurrentTraitScope& operator=(const LSCurrentTraitScope&) = delete;

private:
    Strong<UITraitCollection> m_previous;
};

/// The application's own trait collection when no view sets one: the phone
/// traits in the system appearance. Set by UIApplication.
UITraitCollection* LSApplicationTraitCollection();
void LSSetApplicationTraitCollection(Arg<UITraitCollection> traits);
