#pragma once
// UITextField: one line of editable text with a placeholder, a border
// style, side views, a clear button and a delegate.
//
// Subviews, as UIKit names them: a background view of the private class
// "_UITextFieldRoundedRectBackgroundViewNeue" (rounded rect, line and bezel
// borders), two labels of the private class "UITextFieldLabel" (the text,
// drawn as "•" per character when secure, and the placeholder in
// placeholderTextColor), the left and right views when their modes show
// them, and the clear button "_UITextFieldClearButton" (19 × 19) per
// clearButtonMode when there is text.
//
// Defaults: system font 17, labelColor, natural alignment, no border,
// empty text (text never reads nil).
//
// Editing: becomeFirstResponder asks textFieldShouldBeginEditing:, becomes
// first responder, then sends textFieldDidBeginEditing:, the
// EditingDidBegin actions and UITextFieldTextDidBeginEditingNotification.
// resignFirstResponder asks textFieldShouldEndEditing:, then sends
// textFieldDidEndEditing:reason: (or textFieldDidEndEditing:), the
// EditingDidEnd actions and the notification. Setting text in code sends no
// actions. Typing (the test calls below, and insertText:/deleteBackward)
// asks textField:shouldChangeCharactersInRange:replacementString: for every
// keystroke; an accepted one changes the text, puts the caret after it and
// sends the EditingChanged actions and UITextFieldTextDidChangeNotification.
// Delegate methods are sent by selector only when the delegate implements them.
//
// Sent through the runtime: text, setText:, attributedText,
// setAttributedText:, placeholder, setPlaceholder:, attributedPlaceholder,
// setAttributedPlaceholder:, font, setFont:, textColor, setTextColor:,
// setTextAlignment:, setBorderStyle:, setLeftView:, setRightView:, delegate,
// setDelegate:, canBecomeFirstResponder, becomeFirstResponder,
// resignFirstResponder, isEditing, insertText:, deleteBackward,
// layoutSubviews, borderRectForBounds:, textRectForBounds:,
// editingRectForBounds:, placeholderRectForBounds:, leftViewRectForBounds:,
// rightViewRectForBounds:, clearButtonRectForBounds:, sizeThatFits:,
// intrinsicContentSize.

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UILabel.h"

enum UITextBorderStyle : NSInteger {
    UITextBorderStyleNone = 0,
    UITextBorderStyleLine = 1,
    UITextBorderStyleBezel = 2,
    UITextBorderStyleRoundedRect = 3,
};

enum UITextFieldViewMode : NSInteger {
    UITextFieldViewModeNever = 0,
    UITextFieldViewModeWhileEditing = 1,
    UITextFieldViewModeUnlessEditing = 2,
    UITextFieldViewModeAlways = 3,
};

enum UIKeyboardType : NSInteger {
    UIKeyboardTypeDefault = 0,
    UIKeyboardTypeASCIICapable = 1,
    UIKeyboardTypeNumbersAndPunctuation = 2,
    UIKeyboardTypeURL = 3,
    UIKeyboardTypeNumberPad = 4,
    UIKeyboardTypePhonePad = 5,
    UIKeyboardTypeNamePhonePad = 6,
    UIKeyboardTypeEmailAddress = 7,
    UIKeyboardTypeDecimalPad = 8,
    UIKeyboardTypeTwitter = 9,
    UIKeyboardTypeWebSearch = 10,
    UIKeyboardTypeASCIICapableNumberPad = 11,
};

enum UIReturnKeyType : NSInteger {
    UIReturnKeyDefault = 0,
    UIReturnKeyGo = 1,
    UIReturnKeyGoogle = 2,
    UIReturnKeyJoin = 3,
    UIReturnKeyNext = 4,
    UIReturnKeyRoute = 5,
    UIReturnKeySearch = 6,
    UIReturnKeySend = 7,
    UIReturnKeyYahoo = 8,
    UIReturnKeyDone = 9,
    UIReturnKeyEmergencyCall = 10,
    UIReturnKeyContinue = 11,
};

enum UIKeyboardAppearance : NSInteger {
    UIKeyboardAppearanceDefault = 0,
    UIKeyboardAppearanceDark = 1,
    UIKeyboardAppearanceLight = 2,
};

enum UITextAutocapitalizationType : NSInteger {
    UITextAutocapitalizationTypeNone = 0,
    UITextAutocapitalizationTypeWords = 1,
    UITextAutocapitalizationTypeSentences = 2,
    UITextAutocapitalizationTypeAllCharacters = 3,
};

enum UITextAutocorrectionType : NSInteger {
    UITextAutocorrectionTypeDefault = 0,
    UITextAutocorrectionTypeNo = 1,
    UITextAutocorrectionTypeYes = 2,
};

inline const char* const UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline const char* const UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline const char* const UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

/// The text traits that text fields and text views share.
struct LSTextInputTraits {
    UIKeyboardType keyboardType = UIKeyboardTypeDefault;
    UIReturnKeyType returnKeyType = UIReturnKeyDefault;
    UIKeyboardAppearance keyboardAppearance = UIKeyboardAppearanceDefault;
    UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationTypeSentences;
    UITextAutocorrectionType autocorrectionType = UITextAutocorrectionTypeDefault;
    bool secureTextEntry = false;
    bool enablesReturnKeyAutomatically = false;
};

/// Splits UTF-8 text into its characters (code points), each as UTF-8.
std::vector<std::string> LSSplitCharacters(std::string_view utf8);

/// The label class text fields draw their text and placeholder with.
class UITextFieldLabel : public UILabel {
    OBJC_CLASS(UITextFieldLabel)
public:
    UITextFieldLabel() = default;
};

class LSTextFieldBackgroundView : public UIView {
    OBJC_CLASS(LSTextFieldBackgroundView)
public:
    LSTextFieldBackgroundView() = default;
};

class LSTextFieldClearButton : public UIButton {
    OBJC_CLASS(LSTextFieldClearButton)
public:
    LSTextFieldClearButton() = default;
};

class UITextField : public UIControl {
    OBJC_CLASS(UITextField)
public:
    UITextField() = default;

    // --- text
    NSString* text() const { return objc::send<NSString*>(this, SEL_("text")); }
    void setText(NSString* t) { objc::send<void>(this, SEL_("setText:"), t); }
    void setText(NSStringArg t) { setText(t.isNil() ? nullptr : NSStr(t.view())); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setText(const Strong<S>& t) { setText(static_cast<NSString*>(t.get())); }
    Strong<NSAttributedString> attributedText() const { return objc::send<Strong<NSAttributedString>>(this, SEL_("attributedText")); }
    void setAttributedText(NSAttributedString* t) { objc::send<void>(this, SEL_("setAttributedText:"), t); }
    NSString* placeholder() const { return objc::send<NSString*>(this, SEL_("placeholder")); }
    void setPlaceholder(NSString* p) { objc::send<void>(this, SEL_("setPlaceholder:"), p); }
    void setPlaceholder(NSStringArg p) { setPlaceholder(p.isNil() ? nullptr : NSStr(p.view())); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setPlaceholder(const Strong<S>& p) { setPlaceholder(static_cast<NSString*>(p.get())); }
    NSAttributedString* attributedPlaceholder() const { return objc::send<NSAttributedString*>(this, SEL_("attributedPlaceholder")); }
    void setAttributedPlaceholder(NSAttributedString* p) { objc::send<void>(this, SEL_("setAttributedPlaceholder:"), p); }

    // --- style
    UIFont* font() const { return objc::send<UIFont*>(this, SEL_("font")); }
    void setFont(Arg<UIFont> f) { objc::send<void>(this, SEL_("setFont:"), f); }
    UIColor* textColor() const { return objc::send<UIColor*>(this, SEL_("textColor")); }
    void setTextColor(UIColor* c) { objc::send<void>(this, SEL_("setTextColor:"), c); }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment a) { objc::send<void>(this, SEL_("setTextAlignment:"), static_cast<NSInteger>(a)); }
    UITextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(UITextBorderStyle s) { objc::send<void>(this, SEL_("setBorderStyle:"), static_cast<NSInteger>(s)); }
    UIImage* background() const { return m_backgroundImage.get(); }
    void setBackground(UIImage* image);
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool a) { m_adjustsFontSize = a; }
    CGFloat minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(CGFloat s) { m_minimumFontSize = s; }
    NSDictionary* defaultTextAttributes() const;

    // --- traits
    LSTextInputTraits& inputTraits() { return m_traits; }
    UIKeyboardType keyboardType() const { return m_traits.keyboardType; }
    void setKeyboardType(UIKeyboardType t) { m_traits.keyboardType = t; }
    UIReturnKeyType returnKeyType() const { return m_traits.returnKeyType; }
    void setReturnKeyType(UIReturnKeyType t) { m_traits.returnKeyType = t; }
    UIKeyboardAppearance keyboardAppearance() const { return m_traits.keyboardAppearance; }
    void setKeyboardAppearance(UIKeyboardAppearance a) { m_traits.keyboardAppearance = a; }
    UITextAutocapitalizationType autocapitalizationType() const { return m_traits.autocapitalizationType; }
    void setAutocapitalizationType(UITextAutocapitalizationType t) { m_traits.autocapitalizationType = t; }
    UITextAutocorrectionType autocorrectionType() const { return m_traits.autocorrectionType; }
    void setAutocorrectionType(UITextAutocorrectionType t) { m_traits.autocorrectionType = t; }
    bool isSecureTextEntry() const { return m_traits.secureTextEntry; }
    void setSecureTextEntry(bool s) { m_traits.secureTextEntry = s; updateDisplay(); }
    bool enablesReturnKeyAutomatically() const { return m_traits.enablesReturnKeyAutomatically; }
    void setEnablesReturnKeyAutomatically(bool e) { m_traits.enablesReturnKeyAutomatically = e; }

    // --- side views and clear button
    UITextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(UITextFieldViewMode m) { m_clearButtonMode = m; updateDisplay(); }
    bool clearsOnBeginEditing() const { return m_clearsOnBeginEditing; }
    void setClearsOnBeginEditing(bool c) { m_clearsOnBeginEditing = c; }
    UIView* leftView() const { return m_leftView.get(); }
    void setLeftView(Arg<UIView> v) { objc::send<void>(this, SEL_("setLeftView:"), v); }
    UITextFieldViewMode leftViewMode() const { return m_leftViewMode; }
    void setLeftViewMode(UITextFieldViewMode m) { m_leftViewMode = m; updateDisplay(); }
    UIView* rightView() const { return m_rightView.get(); }
    void setRightView(UIView* v) { objc::send<void>(this, SEL_("setRightView:"), v); }
    UITextFieldViewMode rightViewMode() const { return m_rightViewMode; }
    void setRightViewMode(UITextFieldViewMode m) { m_rightViewMode = m; updateDisplay(); }
    /// The clear button (made on first use).
    UIButton* clearButton() const;

    // --- rectangles
    CGRect borderRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("borderRectForBounds:"), b); }
    CGRect textRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("textRectForBounds:"), b); }
    CGRect editingRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("editingRectForBounds:"), b); }
    CGRect placeholderRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("placeholderRectForBounds:"), b); }
    CGRect leftViewRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("leftViewRectForBounds:"), b); }
    CGRect rightViewRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("rightViewRectForBounds:"), b); }
    CGRect clearButtonRectForBounds(const CGRect& b) const { return objc::send<CGRect>(this, SEL_("clearButtonRectForBounds:"), b); }

    // --- editing
    NSObject* delegate() const { return objc::send<NSObject*>(this, SEL_("delegate")); }
    void setDelegate(NSObject* d) { objc::send<void>(this, SEL_("setDelegate:"), d); }
    bool isEditing() const { return objc::send<bool>(this, SEL_("isEditing")); }
    /// UTF-16 range of the selection; a caret has length 0.
    NSRange selectedRange() const { return m_selectedRange; }
    void setSelectedRange(NSRange r);
    /// Types at the selection (UIKeyInput); asks the delegate first.
    void insertText(NSStringArg text) { objc::send<void>(this, SEL_("insertText:"), NSStr(text.view())); }
    void deleteBackward() { objc::send<void>(this, SEL_("deleteBackward")); }
    bool hasText() const { return m_text && m_text->length() > 0; }

    // --- test calls
    /// Becomes first responder when not editing (answers false when refused),
    /// then types each character in turn; answers whether every keystroke was accepted.
    bool simulateTyping(NSStringArg text);
    /// The delete key; answers whether the delegate accepted it.
    bool simulateBackspace();
    /// The return key: asks textFieldShouldReturn: (YES when not implemented);
    /// on YES sends the EditingDidEndOnExit actions and, when there are any,
    /// resigns. Answers the delegate's answer.
    bool simulateReturn();
    /// The clear button: asks textFieldShouldClear:, then empties the text
    /// (EditingChanged). Answers whether it cleared.
    bool simulateClearButtonTap();

    /// Replaces `range` with `replacement` when the delegate agrees, with the
    /// change actions; answers whether it changed.
    bool replaceWithDelegate(NSRange range, NSStringArg replacement);
    void updateDisplay();
    bool showsForMode(UITextFieldViewMode mode) const;
    Strong<NSObject> currentDelegate() const { return m_delegate.lock(); }
    void postNotification(const char* name);

private:
    friend struct UITextFieldImpl;

    Strong<NSString> m_text = NSString::string();
    Strong<NSAttributedString> m_attributedText;
    Strong<NSString> m_placeholder;
    Strong<NSAttributedString> m_attributedPlaceholder;
    Strong<UIFont> m_font;
    Strong<UIColor> m_textColor;
    NSTextAlignment m_alignment = NSTextAlignmentNatural;
    UITextBorderStyle m_borderStyle = UITextBorderStyleNone;
    Strong<UIImage> m_backgroundImage;
    bool m_adjustsFontSize = false;
    CGFloat m_minimumFontSize = 0;
    LSTextInputTraits m_traits;
    UITextFieldViewMode m_clearButtonMode = UITextFieldViewModeNever;
    bool m_clearsOnBeginEditing = false;
    Strong<UIView> m_leftView;
    UITextFieldViewMode m_leftViewMode = UITextFieldViewModeNever;
    Strong<UIView> m_rightView;
    UITextFieldViewMode m_rightViewMode = UITextFieldViewModeNever;
    Weak<NSObject> m_delegate;
    bool m_editing = false;
    NSRange m_selectedRange{0, 0};

    Strong<LSTextFieldBackgroundView> m_backgroundView;
    Strong<UIImageView> m_backgroundImageView;
    Strong<UITextFieldLabel> m_displayLabel;
    Strong<UITextFieldLabel> m_placeholderLabel;
    mutable Strong<LSTextFieldClearButton> m_clearButton;
};
