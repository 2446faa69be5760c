/*
 * Builds alerts and action sheets, and runs the action that is chosen. Actions and text fields
 * collect in vectors on the controller; loadView then lays them out once, top to bottom, in a
 * card. A tap on a row and a call from code both end in LSTriggerAction, which dismisses the alert
 * and then calls the handler. Rows carry an index into m_actions, so that vector's order ties the
 * views to the actions.
 */
#include "platform/uikit/UIAlertController.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>

/// One action row of the card.
class _UIAlertControllerActionView : public UIControl {
    OBJC_CLASS(_UIAlertControllerActionView)
public:
    _UIAlertControllerActionView() = default;
    // Weak because the alert owns the card and so its rows; a strong reference back would form a
    // cycle.
    Weak<UIAlertController> m_alert;
    // Position in m_actions, not on screen: the two differ when a cancel action was added early,
    // since its row is moved to the end.
    NSUInteger m_index = 0;
};

// A tap that arrives after the alert is gone does nothing.
static void ActionView_tapped(_UIAlertControllerActionView* self, SEL) {
    if (auto alert = self->m_alert.lock()) alert->LSTriggerAction(self->m_index);
}

OBJC_CLASS_IMPL(_UIAlertControllerActionView, UIControl) {
    objc::class_addMethod(cls, SEL_("_actionTapped"), &ActionView_tapped);
}

// ---------------------------------------------------------------------------

Strong<UIAlertAction> UIAlertAction::actionWithTitle(NSStringArg title, UIAlertActionStyle style, id handler) {
    auto a = objc::make<UIAlertAction>();
    // A nil title stays nil instead of becoming an empty string; the lookup by title skips such
    // actions.
    a->m_title = title.isNil() ? nullptr : NSString::make(title.view());
    a->m_style = style;
    a->m_handler = handler;
    return a;
}

Strong<UIAlertAction> UIAlertAction::actionWithTitle(NSStringArg title, UIAlertActionStyle style,
                                                     std::function<void(UIAlertAction*)> handler) {
    Strong<NSObject> block;
    // An empty callable becomes a nil handler. Otherwise the block holds its own copy of the
    // callable and casts the untyped argument back to UIAlertAction.
    if (handler)
        block = objc::makeBlock<void(id)>([handler](id a) { handler(objc::as<UIAlertAction>(a)); });
    return actionWithTitle(title, style, block.get());
}

struct UIAlertActionImpl {
    static void UIAlertAction_setupClass(Class cls);

    static bool Action_isEnabled(UIAlertAction* self, SEL) { return self->m_enabled; }
    static void Action_setEnabled(UIAlertAction* self, SEL, bool e) { self->m_enabled = e; }
};

OBJC_CLASS_IMPL_WITH(UIAlertAction, NSObject, UIAlertActionImpl) {
    objc::class_addMethod(cls, SEL_("isEnabled"), &Action_isEnabled);
    objc::class_addMethod(cls, SEL_("setEnabled:"), &Action_setEnabled);
    objc::class_addIvar(cls, "_title", &UIAlertAction::m_title);
    objc::class_addIvar(cls, "_style", &UIAlertAction::m_style);
}

// ---------------------------------------------------------------------------

Strong<UIAlertController> UIAlertController::alertControllerWithTitle(NSStringArg title, NSStringArg message,
                                                                      UIAlertControllerStyle style) {
    auto alert = create<UIAlertController>();
    if (!title.isNil()) alert->setTitle(title);
    alert->setMessage(message);
    alert->m_preferredStyle = style;
    alert->setModalPresentationStyle(UIModalPresentationCustom);
    return alert;
}

Strong<NSArray> UIAlertController::textFields() const {
    if (m_textFields.empty()) return nullptr;
    NSArray::Storage s(m_textFields.begin(), m_textFields.end());
    return NSArray::arrayWithVector(std::move(s));
}

UIAlertController* UIAlertController::presentedAlert() {
    auto all = UIViewController::LSPresentedControllers();
    // Walks from the end so that the newest alert wins. Controllers of other classes fail the cast
    // and are passed over, as are alerts on their way out.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        auto* alert = objc::as<UIAlertController>(*it);
        if (alert && !alert->isBeingDismissed()) return alert;
    }
    return nullptr;
}

bool UIAlertController::LSTriggerAction(NSUInteger index) {
    if (index >= m_actions.size() || !m_actions[index]->isEnabled()) return false;
    // Dismissing may drop the last outside reference to the alert, so this one keeps it alive
    // until the method returns.
    Strong<UIAlertController> keep(this);
    // Held separately, so the action survives even if m_actions changes while the dismissal or the
    // handler runs.
    Strong<UIAlertAction> action = m_actions[index];
    // An alert that was never presented skips the dismissal, but its handler still runs.
    if (presentingViewController()) dismissViewControllerAnimated(false);
    objc::callBlock<void(id)>(action->handler(), static_cast<id>(action.get()));
    return true;
}

bool UIAlertController::LSTriggerAction(NSStringArg title) {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        NSString* t = m_actions[i]->title();
        // The first match decides the answer: if that action is disabled the result is false, and
        // later actions with the same title aren't tried.
        if (t && !title.isNil() && t->isEqualToString(title)) return LSTriggerAction(i);
    }
    return false;
}

struct UIAlertControllerImpl {
    static void UIAlertController_setupClass(Class cls);

// Makes a centred, wrapping label of fixed width and measures its height. Callers use that height
// to advance their layout, then set the final position.
static Strong<UILabel> makeLabel(NSString* text, Arg<UIFont> font, UIColor* color, CGFloat width) {
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, width, 0));
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setNumberOfLines(0);
    CGSize s = label->sizeThatFits(CGSize{width, 10000});
    // Rounded up so that a fractional height doesn't cut the last line: 20.3 becomes 21.
    label->setFrame(CGRectMake(0, 0, width, std::ceil(s.height)));
    return label;
}

// Lays out the card with y as a cursor that ends up as the card's height. With a title 21 high, a
// message 16 high and two actions in an alert, y goes 16, 41, 57, 73 and, after the shared button
// row, 117. Texts, fields and actions are read only here, so they must be in place before the view
// loads.
static void Alert_loadView(UIAlertController* self, SEL) {
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto root = UIView::make(screen);
    root->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    self->setView(root);

    bool sheet = self->m_preferredStyle == UIAlertControllerStyleActionSheet;
    // A sheet leaves 8 points at each side, so a 390-point screen gives 374; an alert has a fixed
    // width.
    CGFloat width = sheet ? screen.size.width - 16 : 270;
    auto card = UIView::make(CGRectMake(0, 0, width, 0));
    card->setBackgroundColor(UIColor::colorWithLightDark(UIColor::colorWithWhite(0.97, 1), UIColor::colorWithWhite(0.17, 1)));
    card->layer()->setCornerRadius(sheet ? 13 : 14);
    // Without clipping, the square corners of the rows would show outside the rounded card.
    card->setClipsToBounds(true);
    CGFloat y = 16;
    CGFloat inner = width - 32;
    if (NSString* t = self->title(); t && t->length() > 0) {
        auto l = UIAlertControllerImpl::makeLabel(t, UIFont::systemFontOfSize(sheet ? 13 : 17, UIFontWeightSemibold),
                           sheet ? UIColor::secondaryLabelColor() : UIColor::labelColor(), inner);
        l->setFrame(CGRectMake(16, y, inner, l->frame().size.height));
        card->addSubview(l);
        y += l->frame().size.height + 4;
    }
    if (NSString* m = self->message(); m && m->length() > 0) {
        auto l = UIAlertControllerImpl::makeLabel(m, UIFont::systemFontOfSize(13), sheet ? UIColor::secondaryLabelColor() : UIColor::labelColor(), inner);
        l->setFrame(CGRectMake(16, y, inner, l->frame().size.height));
        card->addSubview(l);
        y += l->frame().size.height;
    }
    // Replaces the frame each field was created with: 28 high, with a gap of 8 above.
    for (auto& field : self->m_textFields) {
        y += 8;
        field->setFrame(CGRectMake(16, y, inner, 28));
        card->addSubview(field);
        y += 28;
    }
    y += 16;
    // Rows in the order added, the cancel action last.
    std::vector<size_t> order;
    // Two passes keep the order within each kind: with the cancel action added first and two
    // others after it, the order is 1, 2, 0.
    for (size_t i = 0; i < self->m_actions.size(); ++i)
        if (self->m_actions[i]->style() != UIAlertActionStyleCancel) order.push_back(i);
    for (size_t i = 0; i < self->m_actions.size(); ++i)
        if (self->m_actions[i]->style() == UIAlertActionStyleCancel) order.push_back(i);
    // Only an alert with exactly two actions puts them next to each other, each 135 wide;
    // otherwise the rows are stacked.
    bool sideBySide = !sheet && order.size() == 2;
    CGFloat rowHeight = sheet ? 57 : 44;
    for (size_t k = 0; k < order.size(); ++k) {
        UIAlertAction* action = self->m_actions[order[k]].get();
        CGRect f = sideBySide ? CGRectMake(k == 0 ? 0 : width / 2, y, width / 2, rowHeight) : CGRectMake(0, y, width, rowHeight);
        auto row = UIView::make<_UIAlertControllerActionView>(f);
        row->m_alert = self;
        // The tap handler needs both the alert and the index, and the index must be the one from
        // m_actions, not k.
        row->m_index = order[k];
        row->addTarget(row.get(), SEL_("_actionTapped"), UIControlEventTouchUpInside);
        auto separator = UIView::make(CGRectMake(0, 0, f.size.width, 1.0 / 3));
        separator->setBackgroundColor(UIColor::separatorColor());
        row->addSubview(separator);
        UIColor* color = action->style() == UIAlertActionStyleDestructive ? UIColor::systemRedColor() : UIColor::systemBlueColor();
        // Comes after the style colour so that a disabled destructive action is grey, not red.
        // LSTriggerAction refuses such an action when its row is tapped.
        if (!action->isEnabled()) color = UIColor::tertiaryLabelColor();
        bool bold = action->style() == UIAlertActionStyleCancel || action == self->preferredAction();
        auto label = UIAlertControllerImpl::makeLabel(action->title(), UIFont::systemFontOfSize(sheet ? 20 : 17, bold ? UIFontWeightSemibold : UIFontWeightRegular),
                               color, f.size.width - 16);
        label->setNumberOfLines(1);
        // Centres the text vertically: a label 21 high in a 44-point row starts at 11.5.
        label->setFrame(CGRectMake(8, (rowHeight - label->frame().size.height) / 2, f.size.width - 16, label->frame().size.height));
        row->addSubview(label);
        card->addSubview(row);
        // Two buttons side by side share one row, so the cursor moves only after the second.
        if (!sideBySide || k == 1) y += rowHeight;
    }
    // A sheet sits 8 points above the bottom safe area: with a screen height of 844, an inset of
    // 34 and a card 200 high, its top is at 602. An alert is centred on the whole screen.
    CGRect cf = sheet ? CGRectMake(8, screen.size.height - UIScreen::mainScreen()->safeAreaInsets().bottom - y - 8, width, y)
                      : CGRectMake((screen.size.width - width) / 2, (screen.size.height - y) / 2, width, y);
    card->setFrame(cf);
    // All four margins flex and the size doesn't, so the card keeps its dimensions when the root
    // view is resized.
    card->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                              UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(card);
    self->m_card = card;
}

static void Alert_addAction(UIAlertController* self, SEL, UIAlertAction* action) {
    if (!action) return;
    // Checked before the append, so a rejected second cancel action never enters the list.
    if (action->style() == UIAlertActionStyleCancel)
        for (auto& a : self->m_actions)
            if (a->style() == UIAlertActionStyleCancel)
                NSException::raise(NSInternalInconsistencyException,
                                   "UIAlertController can only have one action with a style of UIAlertActionStyleCancel");
    self->m_actions.emplace_back(action);
}

static Strong<NSArray> Alert_actions(UIAlertController* self, SEL) {
    // Builds a new array for each call; it holds the same actions, but is separate from m_actions.
    NSArray::Storage s(self->m_actions.begin(), self->m_actions.end());
    return NSArray::arrayWithVector(std::move(s));
}

static void Alert_addTextField(UIAlertController* self, SEL, id handler) {
    if (self->m_preferredStyle != UIAlertControllerStyleAlert)
        NSException::raise(NSInternalInconsistencyException, "Text fields can only be added to an alert controller of style UIAlertControllerStyleAlert");
    // The text field class lives with the controls; it is reached by name.
    Class fieldClass = objc::objc_getClass("UITextField");
    // Falls back to a plain UIView when no UITextField class is registered. The width of 238 is
    // the alert's 270 less its two 16-point margins.
    Strong<UIView> field = UIView::makeOfClass(fieldClass ? fieldClass : UIView::class_(), CGRectMake(0, 0, 238, 28));
    field->setBackgroundColor(UIColor::systemBackgroundColor());
    // Stored before the handler runs, so the handler already finds the field in textFields().
    self->m_textFields.push_back(field);
    objc::callBlock<void(id)>(handler, static_cast<id>(field.get()));
}

};

OBJC_CLASS_IMPL_WITH(UIAlertController, UIViewController, UIAlertControllerImpl) {
    objc::class_addMethod(cls, SEL_("loadView"), &Alert_loadView);
    objc::class_addMethod(cls, SEL_("addAction:"), &Alert_addAction);
    objc::class_addMethod(cls, SEL_("actions"), &Alert_actions);
    objc::class_addMethod(cls, SEL_("addTextFieldWithConfigurationHandler:"), &Alert_addTextField);
    objc::class_addIvar(cls, "_message", &UIAlertController::m_message);
}
