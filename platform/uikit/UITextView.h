#pragma once
// UITextView: scrollable, editable attributed text with a selection, an
// undo manager and the standard edit commands.
//
// The text is kept in a mutable attributed string (textStorage) and drawn
// by a subview of the private class "_UITextContainerView", laid out at the
// bounds width minus textContainerInset (8, 0, 8, 0 by default) and twice
// the line fragment padding (5); contentSize is (width, text height plus
// the vertical insets). Defaults: system font 12, labelColor, editable and
// selectable, systemBackgroundColor.
//
// Edits by the user (the test call below, insertText:, deleteBackward,
// cut:, paste:, undo and redo) ask textView:shouldChangeTextInRange:
// replacementText: (not for undo and redo), replace the range with text in
// the typing attributes, register the inverse edit with the undo manager,
// put the caret after the new text and send textViewDidChange:,
// textViewDidChangeSelection: and UITextViewTextDidChangeNotification.
// Setting text or attributedText in code sends none of that and forgets
// the undo history. copy: puts the selected text on the general pasteboard,
// cut: copies then deletes, paste: inserts the pasteboard's string,
// selectAll: selects everything.
//
// Sent through the runtime: text, setText:, attributedText,
// setAttributedText:, font, setFont:, textColor, setTextColor:,
// setTextAlignment:, selectedRange, setSelectedRange:, isEditable,
// setEditable:, canBecomeFirstResponder, becomeFirstResponder,
// resignFirstResponder, insertText:, deleteBackward, undoManager, copy:,
// cut:, paste:, selectAll:, canPerformAction:withSender:,
// scrollRangeToVisible:, layoutSubviews.

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSUndoManager.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIText.h"
#include "platform/uikit/UITextField.h"

inline const char* const UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline const char* const UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";
inline const char* const UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

class UITextView;

/// The view that draws a text view's text.
class LSTextContainerView : public UIView {
    OBJC_CLASS(LSTextContainerView)
public:
    LSTextContainerView() = default;
private:
    friend struct UITextViewImpl;

    Weak<UITextView> m_textView;
};

class UITextView : public UIScrollView {
    OBJC_CLASS(UITextView)
public:
    UITextView() = default;

    // --- text
    NSString* text() const { return objc::send<NSString*>(this, SEL_("text")); }
    void setText(NSString* t) { objc::send<void>(this, SEL_("setText:"), t); }
    void setText(NSStringArg t) { setText(t.isNil() ? nullptr : NSStr(t.view())); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setText(const Strong<S>& t) { setText(static_cast<NSString*>(t.get())); }
    Strong<NSAttributedString> attributedText() const { return objc::send<Strong<NSAttributedString>>(this, SEL_("attributedText")); }
    void setAttributedText(NSAttributedString* t) { objc::send<void>(this, SEL_("setAttributedText:"), t); }
    NSMutableAttributedString* textStorage() const { return m_storage.get(); }

    // --- style
    UIFont* font() const { return objc::send<UIFont*>(this, SEL_("font")); }
    void setFont(Arg<UIFont> f) { objc::send<void>(this, SEL_("setFont:"), f); }
    UIColor* textColor() const { return objc::send<UIColor*>(this, SEL_("textColor")); }
    void setTextColor(UIColor* c) { objc::send<void>(this, SEL_("setTextColor:"), c); }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment a) { objc::send<void>(this, SEL_("setTextAlignment:"), static_cast<NSInteger>(a)); }
    UIEdgeInsets textContainerInset() const { return m_textContainerInset; }
    void setTextContainerInset(const UIEdgeInsets& i) { m_textContainerInset = i; setNeedsLayout(); }
    CGFloat lineFragmentPadding() const { return m_lineFragmentPadding; }
    void setLineFragmentPadding(CGFloat p) { m_lineFragmentPadding = p; setNeedsLayout(); }
    /// The attributes typed text gets (font, colour and alignment of the view until set).
    Strong<NSDictionary> typingAttributes() const;
    void setTypingAttributes(NSDictionary* attrs) { m_typingAttributes = attrs; }
    LSTextInputTraits& inputTraits() { return m_traits; }

    // --- editing
    bool isEditable() const { return objc::send<bool>(this, SEL_("isEditable")); }
    void setEditable(bool e) { objc::send<void>(this, SEL_("setEditable:"), e); }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool s) { m_selectable = s; }
    bool isEditing() const { return m_editing; }
    NSRange selectedRange() const { return objc::send<NSRange>(this, SEL_("selectedRange")); }
    /// Clamped to the text.
    void setSelectedRange(NSRange r) { objc::send<void>(this, SEL_("setSelectedRange:"), r); }
    NSUndoManager* undoManager() const { return objc::send<NSUndoManager*>(this, SEL_("undoManager")); }
    void insertText(NSStringArg t) { objc::send<void>(this, SEL_("insertText:"), NSStr(t.view())); }
    void deleteBackward() { objc::send<void>(this, SEL_("deleteBackward")); }
    void copy(NSObject* sender) { objc::send<void>(this, SEL_("copy:"), sender); }
    void cut(NSObject* sender) { objc::send<void>(this, SEL_("cut:"), sender); }
    void paste(NSObject* sender) { objc::send<void>(this, SEL_("paste:"), sender); }
    void selectAll(NSObject* sender) { objc::send<void>(this, SEL_("selectAll:"), sender); }
    bool canPerformAction(SEL action, NSObject* sender) const {
        return objc::send<bool>(this, SEL_("canPerformAction:withSender:"), action, sender);
    }
    void scrollRangeToVisible(NSRange r) { objc::send<void>(this, SEL_("scrollRangeToVisible:"), r); }
    /// The rect of the line holding a character (content coordinates).
    CGRect rectForCharacterAtIndex(NSUInteger index) const;

    // --- test calls
    /// Types text at the selection as a user would; answers whether the delegate allowed it.
    bool simulateInsertText(NSStringArg text) { return userReplace(m_selectedRange, text); }

    /// A user edit (see above); answers whether it happened.
    bool userReplace(NSRange range, NSStringArg text);
    /// Replaces without asking, registers the inverse with the undo manager
    /// and reports the change.
    void applyEdit(NSRange range, Arg<const NSAttributedString> replacement);
    /// Lays the text out for the current bounds.
    LSTextLayout textLayout() const;
    void textStorageDidChange();
    Strong<NSObject> currentDelegate() const { return m_delegate.lock(); }

private:
    friend struct UITextViewImpl;

    Strong<NSMutableAttributedString> m_storage = objc::make<NSMutableAttributedString>();
    mutable Strong<NSString> m_textCache;
    Strong<UIFont> m_font;
    Strong<UIColor> m_textColor;
    NSTextAlignment m_alignment = NSTextAlignmentNatural;
    UIEdgeInsets m_textContainerInset{8, 0, 8, 0};
    CGFloat m_lineFragmentPadding = 5;
    Strong<NSDictionary> m_typingAttributes;
    LSTextInputTraits m_traits;
    bool m_editable = true;
    bool m_selectable = true;
    bool m_editing = false;
    NSRange m_selectedRange{0, 0};
    mutable Strong<NSUndoManager> m_undoManager;
    Strong<LSTextContainerView> m_containerView;
};
