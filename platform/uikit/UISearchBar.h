#pragma once
// UISearchBar: a search field on a bar background, with an optional cancel
// button, built from the classes UIKit uses:
//
//   UISearchBar
//     UIView (content, fills the bar)
//       UISearchBarBackground            a UIImageView: backgroundImage,
//                                        barTintColor as its background
//       _UISearchBarSearchContainerView  holds the field
//         UISearchBarTextField           searchTextField (a UITextField)
//           _UISearchBarSearchFieldBackgroundView   the rounded field
//                                        background (10-point corners,
//                                        tertiarySystemFillColor, or the
//                                        search field background image)
//           UIImageView                  the left view: "magnifyingglass"
//       UIButton (system, "Cancel")      shown with showsCancelButton
//
// Geometry: 56 points high (sizeThatFits:); the field at (8, 10) inside
// the bar, 36 high, as wide as the bar minus 16 and minus the cancel
// button (its title width + 16) when shown. The minimal style hides the
// background; the prominent and default styles show it.
//
// The bar is its field's delegate and target and passes on to its own
// delegate (by selector, when implemented): searchBarShouldBeginEditing:,
// searchBarTextDidBeginEditing:, searchBarTextDidEndEditing:,
// searchBar:shouldChangeTextInRange:replacementText:, searchBar:textDidChange:
// (on every edit, and when text is set in code), searchBarSearchButtonClicked:
// (return key) and searchBarCancelButtonClicked:.
//
// Sent through the runtime: text, setText:, placeholder, setPlaceholder:,
// delegate, setDelegate:, searchTextField, setShowsCancelButton:animated:,
// setBarTintColor:, setBackgroundImage:, setSearchBarStyle:,
// setSearchFieldBackgroundImage:forState:, layoutSubviews, sizeThatFits:.

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UITextField.h"

#include <map>

enum UISearchBarStyle : NSInteger {
    UISearchBarStyleDefault = 0,
    UISearchBarStyleProminent = 1,
    UISearchBarStyleMinimal = 2,
};

class UISearchBarTextField : public UITextField {
    OBJC_CLASS(UISearchBarTextField)
public:
    UISearchBarTextField() = default;
};

class UISearchBarBackground : public UIImageView {
    OBJC_CLASS(UISearchBarBackground)
public:
    UISearchBarBackground() = default;
};

class LSSearchBarSearchContainerView : public UIView {
    OBJC_CLASS(LSSearchBarSearchContainerView)
public:
    LSSearchBarSearchContainerView() = default;
};

class LSSearchFieldBackgroundView : public UIView {
    OBJC_CLASS(LSSearchFieldBackgroundView)
public:
    LSSearchFieldBackgroundView() = default;
private:
    friend struct UISearchBarImpl;

    Strong<UIImageView> m_imageView;  // the search field background image, when set
};

class UISearchBar : public UIView {
    OBJC_CLASS(UISearchBar)
public:
    UISearchBar() = default;
    static constexpr CGFloat kHeight = 56;

    NSString* text() const { return objc::send<NSString*>(this, SEL_("text")); }
    void setText(NSString* t) { objc::send<void>(this, SEL_("setText:"), t); }
    void setText(NSStringArg t) { setText(t.isNil() ? nullptr : NSStr(t.view())); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setText(const Strong<S>& t) { setText(static_cast<NSString*>(t.get())); }
    NSString* placeholder() const { return objc::send<NSString*>(this, SEL_("placeholder")); }
    void setPlaceholder(NSString* p) { objc::send<void>(this, SEL_("setPlaceholder:"), p); }
    void setPlaceholder(NSStringArg p) { setPlaceholder(p.isNil() ? nullptr : NSStr(p.view())); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setPlaceholder(const Strong<S>& p) { setPlaceholder(static_cast<NSString*>(p.get())); }
    NSString* prompt() const { return m_prompt.get(); }
    void setPrompt(NSStringArg p) { m_prompt = p.isNil() ? nullptr : NSStr(p.view()); }
    NSObject* delegate() const { return objc::send<NSObject*>(this, SEL_("delegate")); }
    void setDelegate(NSObject* d) { objc::send<void>(this, SEL_("setDelegate:"), d); }
    UISearchBarTextField* searchTextField() const { return objc::send<UISearchBarTextField*>(this, SEL_("searchTextField")); }

    UISearchBarStyle searchBarStyle() const { return m_style; }
    void setSearchBarStyle(UISearchBarStyle s) { objc::send<void>(this, SEL_("setSearchBarStyle:"), static_cast<NSInteger>(s)); }
    UIColor* barTintColor() const { return m_barTintColor.get(); }
    void setBarTintColor(UIColor* c) { objc::send<void>(this, SEL_("setBarTintColor:"), c); }
    UIImage* backgroundImage() const { return m_backgroundImage.get(); }
    void setBackgroundImage(Arg<UIImage> i) { objc::send<void>(this, SEL_("setBackgroundImage:"), i); }
    void setSearchFieldBackgroundImage(UIImage* image, UIControlState state) {
        objc::send<void>(this, SEL_("setSearchFieldBackgroundImage:forState:"), image, state);
    }
    UIImage* searchFieldBackgroundImageForState(UIControlState state) const;
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool t) { m_translucent = t; }
    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool s) { setShowsCancelButton(s, false); }
    void setShowsCancelButton(bool s, bool animated) { objc::send<void>(this, SEL_("setShowsCancelButton:animated:"), s, animated); }
    bool showsBookmarkButton() const { return m_showsBookmark; }
    void setShowsBookmarkButton(bool s) { m_showsBookmark = s; }

    UIView* contentView() const { return m_contentView.get(); }
    UISearchBarBackground* barBackground() const { return m_background.get(); }
    UIButton* cancelButton() const { return m_cancelButton.get(); }

    // --- test calls
    void simulateCancelTap() { if (m_cancelButton && !m_cancelButton->isHidden()) m_cancelButton->simulateTap(); }

    Strong<NSObject> currentDelegate() const { return m_delegate.lock(); }
    void applyBackground();

private:
    friend struct UISearchBarImpl;

    Weak<NSObject> m_delegate;
    Strong<NSString> m_prompt;
    UISearchBarStyle m_style = UISearchBarStyleDefault;
    Strong<UIColor> m_barTintColor;
    Strong<UIImage> m_backgroundImage;
    std::map<UIControlState, Strong<UIImage>> m_fieldBackgroundImages;
    bool m_translucent = true;
    bool m_showsCancel = false;
    bool m_showsBookmark = false;
    Strong<UIView> m_contentView;
    Strong<UISearchBarBackground> m_background;
    Strong<LSSearchBarSearchContainerView> m_container;
    Strong<UISearchBarTextField> m_field;
    Strong<LSSearchFieldBackgroundView> m_fieldBackground;
    Strong<UIButton> m_cancelButton;
};
