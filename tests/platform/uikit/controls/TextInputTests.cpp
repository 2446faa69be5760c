// UITextField editing with its delegate; UITextView undo and the edit commands.

#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Delegate calls and control actions go into the same list, so the expected vectors also fix the
// order between the two kinds.
std::vector<std::string> g_events;
} // namespace

// One class plays three parts: delegate of the text field, delegate of the text view, and target
// of the field's control events. Each test uses a fresh instance, so the two switches start out as
// true.
class CtlFieldDelegate : public NSObject {
    OBJC_CLASS(CtlFieldDelegate)
public:
    CtlFieldDelegate() = default;
    // When false, the field's method refuses a replacement that starts with a digit, while the
    // text view's method refuses one with a digit anywhere in it.
    bool m_allowDigits = true;
    bool m_shouldReturn = true;
};

OBJC_CLASS_IMPL(CtlFieldDelegate, NSObject) {
    objc::class_addMethod(cls, SEL_("textField:shouldChangeCharactersInRange:replacementString:"),
                          +[](CtlFieldDelegate* self, SEL, UITextField*, NSRange range, NSString* s) {
                              // The request is logged before the decision is made, so refused
                              // keystrokes show up in the list too.
                              g_events.push_back("should " + std::to_string(range.location) + "+" +
                                                 std::to_string(range.length) + " '" + s->str() + "'");
                              // A deletion arrives as an empty replacement and never counts as a
                              // digit, so backspace is not vetoed. The cast matters because
                              // std::isdigit is undefined for negative values, which the bytes of
                              // non-ASCII text can be where char is signed.
                              bool digit = !s->str().empty() && std::isdigit(static_cast<unsigned char>(s->str()[0]));
                              return self->m_allowDigits || !digit;
                          });
    objc::class_addMethod(cls, SEL_("textFieldDidBeginEditing:"), +[](CtlFieldDelegate*, SEL, UITextField*) {
        g_events.push_back("didBegin");
    });
    objc::class_addMethod(cls, SEL_("textFieldDidEndEditing:"), +[](CtlFieldDelegate*, SEL, UITextField*) {
        g_events.push_back("didEnd");
    });
    objc::class_addMethod(cls, SEL_("textFieldShouldReturn:"), +[](CtlFieldDelegate* self, SEL, UITextField*) {
        g_events.push_back("shouldReturn");
        return self->m_shouldReturn;
    });
    objc::class_addMethod(cls, SEL_("changed:"), +[](CtlFieldDelegate*, SEL, UITextField* f) {
        g_events.push_back("changed '" + f->text()->str() + "'");
    });
    // This one action serves both the begin and the end event and tells them apart by isEditing().
    // The flag must therefore already have its new value when the event is sent.
    objc::class_addMethod(cls, SEL_("editingEvent:"), +[](CtlFieldDelegate*, SEL, UITextField* f) {
        g_events.push_back(f->isEditing() ? "action begin" : "action end");
    });
    objc::class_addMethod(cls, SEL_("exit:"), +[](CtlFieldDelegate*, SEL, UITextField*) { g_events.push_back("exit"); });
    objc::class_addMethod(cls, SEL_("textViewDidChange:"), +[](CtlFieldDelegate*, SEL, UITextView* tv) {
        g_events.push_back("tvChanged '" + tv->text()->str() + "'");
    });
    // Nothing is logged here, which is why the text view test expects only "tvChanged" entries.
    objc::class_addMethod(cls, SEL_("textView:shouldChangeTextInRange:replacementText:"),
                          +[](CtlFieldDelegate* self, SEL, UITextView*, NSRange, NSString* s) {
                              return self->m_allowDigits || s->str().find_first_of("0123456789") == std::string::npos;
                          });
}

TEST(TextField, DelegateVetoesKeystrokesAndEditingEventsFire) {
    g_events.clear();
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    Strong<UITextField> f = UIView::make<UITextField>(CGRectMake(0, 0, 200, 34));
    window->addSubview(f);
    auto d = objc::make<CtlFieldDelegate>();
    d->m_allowDigits = false;
    f->setDelegate(d);
    f->addTarget(d, SEL_("changed:"), UIControlEventEditingChanged);
    f->addTarget(d, SEL_("editingEvent:"), UIControlEventEditingDidBegin | UIControlEventEditingDidEnd);
    f->addTarget(d, SEL_("exit:"), UIControlEventEditingDidEndOnExit);

    // One refused character makes the result false but does not stop the rest. The 'b' is asked
    // for at 1+0, the same place as the refused '1', because the refusal did not move the
    // insertion point.
    EXPECT_FALSE(f->simulateTyping("a1b"));  // the digit is refused
    EXPECT_EQ(f->text()->str(), "ab");
    EXPECT_TRUE(f->isEditing());
    EXPECT_TRUE(f->isFirstResponder());
    // Typing starts the editing by itself: the delegate hears of it first, then the control
    // action, and only then is the first character offered.
    EXPECT_EQ(g_events, (std::vector<std::string>{"didBegin", "action begin", "should 0+0 'a'", "changed 'a'",
                                                  "should 1+0 '1'", "should 1+0 'b'", "changed 'ab'"}));
    g_events.clear();
    // With the insertion point at 2, backspace asks to replace the one unit before it, range 1+1,
    // with nothing.
    EXPECT_TRUE(f->simulateBackspace());
    EXPECT_EQ(f->text()->str(), "a");
    EXPECT_EQ(g_events, (std::vector<std::string>{"should 1+1 ''", "changed 'a'"}));

    // Setting text in code sends nothing.
    g_events.clear();
    f->setText("code");
    EXPECT_TRUE(g_events.empty());

    // Return: the delegate's answer, then the exit actions, which end editing.
    EXPECT_TRUE(f->simulateReturn());
    // The delegate hears didEnd before the control sends its editing-ended action, the same order
    // as at the start of editing.
    EXPECT_EQ(g_events, (std::vector<std::string>{"shouldReturn", "exit", "didEnd", "action end"}));
    EXPECT_FALSE(f->isEditing());
    // A refusal makes simulateReturn() give false and suppresses the exit action. The delegate is
    // asked even though the first return has already ended the editing.
    d->m_shouldReturn = false;
    g_events.clear();
    EXPECT_FALSE(f->simulateReturn());
    EXPECT_EQ(g_events, (std::vector<std::string>{"shouldReturn"}));
}

TEST(TextField, PlaceholderSecureTextAndPrivateSubviews) {
    Strong<UITextField> f = UIView::make<UITextField>(CGRectMake(0, 0, 200, 34));
    f->setBorderStyle(UITextBorderStyleRoundedRect);
    f->setPlaceholder("Search");
    f->layoutIfNeeded();
    int labels = 0;
    // Both pointers are borrowed from the field and used again after the text changes, so the
    // checks below need the field to keep the same two labels.
    UILabel* placeholder = nullptr;
    UILabel* display = nullptr;
    for (const auto& s : f->subviews()) {
        std::string name = objc::class_getName(objc::object_getClass(s.get()));
        if (name == "UITextFieldLabel") {
            ++labels;
            auto* l = objc::as<UILabel>(s.get());
            // Both labels have the same run-time class, so only the text tells them apart. This
            // has to run while the field is empty and only the placeholder shows "Search".
            if (l->text() && l->text()->str() == "Search") placeholder = l;
            else display = l;
        }
    }
    EXPECT_EQ(labels, 2);
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(placeholder->isHidden());
    EXPECT_EQ(placeholder->textColor(), UIColor::placeholderTextColor());
    // The rounded background must be the first subview, since subviews are drawn in order and
    // anything after it lies on top.
    EXPECT_STREQ(objc::class_getName(objc::object_getClass(f->subviews().front().get())),
                 "_UITextFieldRoundedRectBackgroundViewNeue");
    // Text padding of the rounded style.
    EXPECT_EQ(f->textRectForBounds(f->bounds()), CGRectMake(7, 0, 186, 34));

    f->setSecureTextEntry(true);
    f->setText("abc");
    // Any text hides the placeholder.
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(f->text()->str(), "abc");
    ASSERT_TRUE(display);
    // Only the label shows bullets, one for each of the three characters; text() still returns
    // what was set.
    EXPECT_EQ(display->text()->str(), "\u2022\u2022\u2022");

    // A left view takes room from the text.
    Strong<UIView> left = UIView::make(CGRectMake(0, 0, 30, 20));
    f->setLeftView(left);
    f->setLeftViewMode(UITextFieldViewModeAlways);
    EXPECT_EQ(left->superview(), f.get());
    // The text now starts where the 30-point left view ends. The 7 points of padding from the
    // rounded style are not added on top, or this would be 37.
    EXPECT_EQ(f->textRectForBounds(f->bounds()).origin.x, 30);
}

TEST(TextView, UndoRedoAndTheEditCommandsUseThePasteboard) {
    g_events.clear();
    Strong<UITextView> tv = UIView::make<UITextView>(CGRectMake(0, 0, 200, 100));
    auto d = objc::make<CtlFieldDelegate>();
    tv->setDelegate(d);
    tv->setText("Hello");
    EXPECT_TRUE(g_events.empty());  // code changes are not reported
    // Setting the text in code leaves no undo step either, so the first undo below can only
    // concern the typed text.
    EXPECT_FALSE(tv->undoManager()->canUndo());

    tv->setSelectedRange(NSMakeRange(5, 0));
    EXPECT_TRUE(tv->simulateInsertText(" world"));
    EXPECT_EQ(tv->text()->str(), "Hello world");
    // The insertion point follows the inserted text: 5 + 6 units = 11.
    EXPECT_EQ(tv->selectedRange().location, 11u);
    EXPECT_EQ(g_events, (std::vector<std::string>{"tvChanged 'Hello world'"}));

    d->m_allowDigits = false;
    EXPECT_FALSE(tv->simulateInsertText("42"));
    EXPECT_EQ(tv->text()->str(), "Hello world");

    // The refused "42" must not have left an undo step of its own, because a single undo has to
    // bring back "Hello".
    ASSERT_TRUE(tv->undoManager()->canUndo());
    tv->undoManager()->undo();
    EXPECT_EQ(tv->text()->str(), "Hello");
    EXPECT_TRUE(tv->undoManager()->canRedo());
    tv->undoManager()->redo();
    EXPECT_EQ(tv->text()->str(), "Hello world");

    // copy, cut, paste, select all.
    UIPasteboard* pb = UIPasteboard::generalPasteboard();
    // The general pasteboard is shared by the whole process, so the change count is compared with
    // its value here and not with a fixed number.
    NSInteger changes = pb->changeCount();
    tv->setSelectedRange(NSMakeRange(0, 5));
    EXPECT_TRUE(tv->canPerformAction(SEL_("copy:"), nullptr));
    tv->copy(nullptr);
    EXPECT_EQ(pb->string()->str(), "Hello");
    EXPECT_EQ(pb->changeCount(), changes + 1);
    // Copying has left the selection at 0+5, so the cut removes the same "Hello" and leaves the
    // leading space.
    tv->cut(nullptr);
    EXPECT_EQ(tv->text()->str(), " world");
    // The paste goes to the insertion point, so it is moved to the end first: " world" followed by
    // "Hello".
    tv->setSelectedRange(NSMakeRange(tv->text()->length(), 0));
    tv->paste(nullptr);
    EXPECT_EQ(tv->text()->str(), " worldHello");
    // Cut and paste are separate undo steps, taken back in reverse order: first to " world", then
    // to "Hello world".
    tv->undoManager()->undo();  // the paste
    tv->undoManager()->undo();  // the cut
    EXPECT_EQ(tv->text()->str(), "Hello world");
    tv->selectAll(nullptr);
    EXPECT_EQ(tv->selectedRange().length, 11u);
    // Once the whole text is selected, there is nothing more to select and the command is no
    // longer offered.
    EXPECT_FALSE(tv->canPerformAction(SEL_("selectAll:"), nullptr));
}

TEST(TextView, ScrollsARangeIntoViewAndSizesItsContent) {
    Strong<UITextView> tv = UIView::make<UITextView>(CGRectMake(0, 0, 100, 60));
    tv->setFont(UIFont::systemFontOfSize(10));
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line" + std::to_string(i) + "\n";
    // Twenty lines end in a newline and "end" follows the last one, which gives the 21 lines
    // counted below.
    text += "end";
    tv->setText(text);
    tv->layoutIfNeeded();
    // 21 lines of 11.9 points plus the 8 + 8 insets.
    EXPECT_NEAR(tv->contentSize().height, 21 * 11.9 + 16, 1e-6);
    tv->scrollRangeToVisible(NSMakeRange(tv->text()->length() - 1, 1));
    // The bottom of the last line meets the bottom of the 60-point view: 265.9 − 8 − 60 = 197.9.
    // The lower inset of 8 stays out of sight.
    EXPECT_NEAR(tv->contentOffset().y, tv->contentSize().height - 60 - 8, 1e-6);
}

TEST(Pasteboard, TypedValuesAndItems) {
    UIPasteboard* pb = UIPasteboard::pasteboardWithName("ctl.test", true);
    // With false the call only looks the name up, and it must return the very object made above.
    EXPECT_EQ(UIPasteboard::pasteboardWithName("ctl.test", false), pb);
    pb->setStrings(NSArray::arrayWithStrings({"a", "b"}));
    // Each string becomes an item of its own, and string() reads the first one.
    EXPECT_EQ(pb->numberOfItems(), 2);
    EXPECT_EQ(pb->string()->str(), "a");
    EXPECT_EQ(pb->strings()->count(), 2u);
    EXPECT_FALSE(pb->hasURLs());
    // Setting a URL replaces the whole content, so the two strings are gone and the URL type is
    // the only one left.
    pb->setURL(NSURL::URLWithString("https://example.com/x"));
    EXPECT_FALSE(pb->hasStrings());
    EXPECT_TRUE(pb->hasURLs());
    EXPECT_EQ(pb->pasteboardTypes(), (std::vector<std::string>{UIPasteboardTypeURL}));
    NSInteger before = pb->changeCount();
    pb->clear();
    // Clearing counts as one change, and reading a string afterwards gives null, not an empty
    // string.
    EXPECT_EQ(pb->changeCount(), before + 1);
    EXPECT_FALSE(pb->string());
}

TEST(TextView, AnEditedTextViewIsFreedWithItsUndoHistory) {
    // The undo manager belongs to the text view and must not keep it alive.
    Weak<UITextView> weak;
    {
        Strong<UITextView> tv = UIView::make<UITextView>(CGRectMake(0, 0, 200, 100));
        tv->setSelectedRange(NSMakeRange(0, 0));
        // The edit is essential: without it there would be no undo step that could hold on to the
        // view.
        ASSERT_TRUE(tv->simulateInsertText("draft"));
        ASSERT_TRUE(tv->undoManager()->canUndo());
        weak = tv.get();
    }
    // Leaving the block dropped the test's own strong reference, so a view that is still reachable
    // here would be held by something else, such as its undo history.
    EXPECT_EQ(weak.lock(), nullptr);
}
