#pragma once
// UIButton: a control with a title label, an image view and a background
// image per control state, or a configuration.
//
// Per-state values (title, attributed title, title colour, title shadow
// colour, image, background image): the value set for the exact state,
// else the one for the normal state (UIKit's fallback). Defaults when none
// is set: a system button's title colour is its tintColor
// (tertiaryLabelColor when disabled); a custom button's is white. A
// highlighted system button without a highlighted colour or image of its
// own shows its title colour and image at a fifth of their alpha. System
// buttons show images that are not always-original as templates in the
// tint colour.
//
// Subviews, made when they first have something to show (or when the
// getter is called): the background image view (a UIImageView at index 0),
// the image view, then the title label (system font 15 for button types,
// 17 with a configuration).
//
// Layout: contentRectForBounds: is the bounds inset by contentEdgeInsets;
// the image (its size, at most the content rect's: a larger one is shown
// in that room as the image view's content mode says) and the title (its
// label's size, at most the room left) sit side by side, image first,
// placed as a pair by the content
// alignments; titleEdgeInsets and imageEdgeInsets inset the area each is
// placed in, which shifts it (UIKit's rule: with centred content a left
// inset of 10 moves it 5 points right). sizeThatFits: is the pair's size
// plus contentEdgeInsets; system buttons without content insets add 6
// points above and below (a 15-point title gives a 30-point button), and a
// button with nothing to show is 30 × 30.
//
// With a configuration, the configuration supplies the title, image,
// colours, corner radius (on a background view of the private class
// "_UISystemBackgroundView" at index 0), content insets and image
// placement and padding; per-state values are not used.
// setNeedsUpdateConfiguration sends updateConfiguration, which runs the
// configurationUpdateHandler (a block taking the button) and then applies
// the configuration.
//
// Sent through the runtime (hooks replace them): buttonWithType: (class
// method), setTitle:forState:, titleForState:, setTitleColor:forState:,
// titleColorForState:, setTitleShadowColor:forState:, setImage:forState:,
// imageForState:, setBackgroundImage:forState:, backgroundImageForState:,
// setAttributedTitle:forState:, attributedTitleForState:, titleLabel,
// imageView, currentTitle, currentImage, currentBackgroundImage,
// currentTitleColor, layoutSubviews, sizeThatFits:, intrinsicContentSize,
// contentRectForBounds:, titleRectForContentRect:, imageRectForContentRect:,
// backgroundRectForBounds:, setConfiguration:, configuration,
// setNeedsUpdateConfiguration, updateConfiguration.

#include "platform/uikit/UIButtonConfiguration.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIKitPrivateViews.h"

#include <map>

enum UIButtonType : NSInteger {
    UIButtonTypeCustom = 0,
    UIButtonTypeSystem = 1,
    UIButtonTypeDetailDisclosure = 2,
    UIButtonTypeInfoLight = 3,
    UIButtonTypeInfoDark = 4,
    UIButtonTypeContactAdd = 5,
    UIButtonTypePlain = 6,
    UIButtonTypeClose = 7,
    UIButtonTypeRoundedRect = UIButtonTypeSystem,
};

/// The background view of configuration-based buttons: the shared
/// "_UISystemBackgroundView" class.
using LSButtonBackgroundView = UISystemBackgroundView;

class UIButton : public UIControl {
    OBJC_CLASS(UIButton)
public:
    UIButton() = default;

    /// "+buttonWithType:" sent to UIButton.
    static Strong<UIButton> buttonWithType(UIButtonType type) { return buttonWithType(UIButton::class_(), type); }
    /// "+buttonWithType:" sent to `cls` (UIButton or a subclass).
    static Strong<UIButton> buttonWithType(Class cls, UIButtonType type);
    template <class T>
    static Strong<T> buttonWithTypeOf(UIButtonType type) {
        return objc::as<T>(buttonWithType(T::class_(), type));
    }
    /// A button of `configuration` with a primary action target (iOS 15 style).
    static Strong<UIButton> buttonWithConfiguration(UIButtonConfiguration* configuration);

    UIButtonType buttonType() const { return m_buttonType; }

    // --- per-state content
    void setTitle(NSString* title, UIControlState state) { objc::send<void>(this, SEL_("setTitle:forState:"), title, state); }
    void setTitle(NSStringArg title, UIControlState state) { setTitle(title.isNil() ? nullptr : NSStr(title.view()), state); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setTitle(const Strong<S>& title, UIControlState state) { setTitle(static_cast<NSString*>(title.get()), state); }
    NSString* titleForState(UIControlState state) const { return objc::send<NSString*>(this, SEL_("titleForState:"), state); }
    void setTitleColor(Arg<UIColor> color, UIControlState state) { objc::send<void>(this, SEL_("setTitleColor:forState:"), color, state); }
    UIColor* titleColorForState(UIControlState state) const { return objc::send<UIColor*>(this, SEL_("titleColorForState:"), state); }
    void setTitleShadowColor(UIColor* color, UIControlState state) {
        objc::send<void>(this, SEL_("setTitleShadowColor:forState:"), color, state);
    }
    UIColor* titleShadowColorForState(UIControlState state) const;
    void setImage(Arg<UIImage> image, UIControlState state) { objc::send<void>(this, SEL_("setImage:forState:"), image, state); }
    UIImage* imageForState(UIControlState state) const { return objc::send<UIImage*>(this, SEL_("imageForState:"), state); }
    void setBackgroundImage(Arg<UIImage> image, UIControlState state) {
        objc::send<void>(this, SEL_("setBackgroundImage:forState:"), image, state);
    }
    UIImage* backgroundImageForState(UIControlState state) const {
        return objc::send<UIImage*>(this, SEL_("backgroundImageForState:"), state);
    }
    void setAttributedTitle(NSAttributedString* title, UIControlState state) {
        objc::send<void>(this, SEL_("setAttributedTitle:forState:"), title, state);
    }
    NSAttributedString* attributedTitleForState(UIControlState state) const {
        return objc::send<NSAttributedString*>(this, SEL_("attributedTitleForState:"), state);
    }

    NSString* currentTitle() const { return objc::send<NSString*>(this, SEL_("currentTitle")); }
    UIColor* currentTitleColor() const { return objc::send<UIColor*>(this, SEL_("currentTitleColor")); }
    UIImage* currentImage() const { return objc::send<UIImage*>(this, SEL_("currentImage")); }
    UIImage* currentBackgroundImage() const { return objc::send<UIImage*>(this, SEL_("currentBackgroundImage")); }
    NSAttributedString* currentAttributedTitle() const { return attributedTitleForState(state()); }

    UILabel* titleLabel() const { return objc::send<UILabel*>(this, SEL_("titleLabel")); }
    UIImageView* imageView() const { return objc::send<UIImageView*>(this, SEL_("imageView")); }

    // --- geometry
    UIEdgeInsets contentEdgeInsets() const { return m_contentEdgeInsets; }
    void setContentEdgeInsets(const UIEdgeInsets& i) { m_contentEdgeInsets = i; setNeedsLayout(); }
    UIEdgeInsets titleEdgeInsets() const { return m_titleEdgeInsets; }
    void setTitleEdgeInsets(const UIEdgeInsets& i) { m_titleEdgeInsets = i; setNeedsLayout(); }
    UIEdgeInsets imageEdgeInsets() const { return m_imageEdgeInsets; }
    void setImageEdgeInsets(const UIEdgeInsets& i) { m_imageEdgeInsets = i; setNeedsLayout(); }
    CGRect contentRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("contentRectForBounds:"), b); }
    CGRect titleRectForContentRect(const CGRect& r) const { return objc::send<CGRect>(this, SEL_("titleRectForContentRect:"), r); }
    CGRect imageRectForContentRect(const CGRect& r) const { return objc::send<CGRect>(this, SEL_("imageRectForContentRect:"), r); }
    CGRect backgroundRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("backgroundRectForBounds:"), b); }

    bool adjustsImageWhenHighlighted() const { return m_adjustsImageWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool a) { m_adjustsImageWhenHighlighted = a; }
    bool adjustsImageWhenDisabled() const { return m_adjustsImageWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool a) { m_adjustsImageWhenDisabled = a; }
    bool showsTouchWhenHighlighted() const { return m_showsTouchWhenHighlighted; }
    void setShowsTouchWhenHighlighted(bool s) { m_showsTouchWhenHighlighted = s; }

    // --- configuration
    UIButtonConfiguration* configuration() const { return objc::send<UIButtonConfiguration*>(this, SEL_("configuration")); }
    /// Stores a copy and applies it (nil goes back to per-state content).
    void setConfiguration(UIButtonConfiguration* c) { objc::send<void>(this, SEL_("setConfiguration:"), c); }
    void setNeedsUpdateConfiguration() { objc::send<void>(this, SEL_("setNeedsUpdateConfiguration")); }
    void updateConfiguration() { objc::send<void>(this, SEL_("updateConfiguration")); }
    /// A block (objc::Block<void(UIButton*)>) run by updateConfiguration.
    NSObject* configurationUpdateHandler() const { return m_configurationUpdateHandler.get(); }
    void setConfigurationUpdateHandler(Arg<NSObject> block) { m_configurationUpdateHandler = block; setNeedsUpdateConfiguration(); }
    bool automaticallyUpdatesConfiguration() const { return m_automaticallyUpdatesConfiguration; }
    void setAutomaticallyUpdatesConfiguration(bool a) { m_automaticallyUpdatesConfiguration = a; }

    struct StateContent {
        Strong<NSString> title;
        Strong<NSAttributedString> attributedTitle;
        Strong<UIColor> titleColor;
        Strong<UIColor> titleShadowColor;
        Strong<UIImage> image;
        Strong<UIImage> backgroundImage;
    };
    /// The exact entry for a state, or null.
    const StateContent* contentFor(UIControlState state) const;
    StateContent& contentSlot(UIControlState state) { return m_content[state]; }
    /// Puts the current state's content into the subviews.
    void updateSubviewContent();
    /// The title label's size for the content rect width `width`.
    CGSize titleSizeFor(CGFloat width) const;
    CGSize imageSize() const;
    bool hasTitle() const;
    void ensureTitleLabel() const;
    void ensureImageView() const;
    void controlStateDidChange() override;
    void touchUpInside(NSObject* event) override;

private:
    friend struct UIButtonImpl;

    UIButtonType m_buttonType = UIButtonTypeCustom;
    std::map<UIControlState, StateContent> m_content;
    mutable Strong<UILabel> m_titleLabel;
    mutable Strong<UIImageView> m_imageView;
    Strong<UIImageView> m_backgroundView;
    Strong<LSButtonBackgroundView> m_configurationBackground;
    UIEdgeInsets m_contentEdgeInsets{};
    UIEdgeInsets m_titleEdgeInsets{};
    UIEdgeInsets m_imageEdgeInsets{};
    bool m_adjustsImageWhenHighlighted = true;
    bool m_adjustsImageWhenDisabled = true;
    bool m_showsTouchWhenHighlighted = false;
    Strong<UIButtonConfiguration> m_configuration;
    Strong<NSObject> m_configurationUpdateHandler;
    bool m_automaticallyUpdatesConfiguration = true;
};
