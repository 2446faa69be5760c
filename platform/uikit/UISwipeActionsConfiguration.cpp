/*
 * Builds swipe actions, groups them into a configuration and dresses the buttons that show them.
 * An action holds its handler as a block, whether it came from the runtime or from a C++ function,
 * and perform runs that block with a second block that reports the result back. The free functions
 * in the unnamed namespace only adapt runtime messages to the C++ methods, so both routes share
 * one behaviour. Buttons refer to their action weakly, while a configuration owns its actions.
 */
#include "platform/uikit/UISwipeActionsConfiguration.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"

// A null handler is accepted here; perform then reports that nothing was done.
Strong<UIContextualAction> UIContextualAction::contextualActionWithStyle(UIContextualActionStyle style, NSStringArg title,
                                                                         UIContextualActionHandler* handler) {
    auto action = objc::make<UIContextualAction>();
    action->m_style = style;
    action->setTitle(title);
    action->m_handler = handler;
    return action;
}

// The action's strong m_handler keeps the new block alive after the local reference goes away at
// the return.
Strong<UIContextualAction> UIContextualAction::contextualActionWithStyle(
    UIContextualActionStyle style, NSStringArg title,
    std::function<void(UIContextualAction*, UIView*, UIContextualActionCompletion*)> handler) {
    auto block = objc::makeBlock<void(UIContextualAction*, UIView*, UIContextualActionCompletion*)>(std::move(handler));
    return contextualActionWithStyle(style, title, block.get());
}

// Nil clears the title, whereas an empty string is stored as a real, empty title.
void UIContextualAction::setTitle(NSStringArg title) { m_title = title.isNil() ? nullptr : NSString::make(title.view()); }

// The default is worked out at each read and never stored, so m_backgroundColor stays null until a
// colour is set.
UIColor* UIContextualAction::backgroundColor() const {
    if (m_backgroundColor) return m_backgroundColor.get();
    return m_style == UIContextualActionStyleDestructive ? UIColor::systemRedColor() : UIColor::systemGrayColor();
}

void UIContextualAction::setBackgroundColor(UIColor* color) { m_backgroundColor = color; }
void UIContextualAction::setImage(UIImage* image) { m_image = image; }

// Without a handler the completion hears false before this returns. Otherwise the answer comes
// whenever the handler calls its block, which may be after this returns, or not at all.
void UIContextualAction::perform(UIView* sourceView, std::function<void(bool)> completion) {
    if (!m_handler) {
        if (completion) completion(false);
        return;
    }
    // Wraps the C++ completion so the handler gets a block it can call even when the caller passed
    // no completion. Only this local reference is held here, so a handler that answers later must
    // retain the block itself.
    auto done = objc::makeBlock<void(bool)>([completion = std::move(completion)](bool performed) {
        if (completion) completion(performed);
    });
    // The handler may drop the last outside reference to this action, for example by replacing the
    // configuration. Holding one here keeps the action, and the block being run, alive until the
    // call returns.
    Strong<UIContextualAction> keep(this);
    (*m_handler)(this, sourceView, done.get());
}

// A null array gives a configuration with no actions. The remaining elements keep their order,
// which matters because the first action is the one nearest the edge.
Strong<UISwipeActionsConfiguration> UISwipeActionsConfiguration::configurationWithActions(const NSArray* actions) {
    std::vector<Strong<UIContextualAction>> list;
    if (actions) {
        for (const auto& o : *actions) {
            if (auto* a = dynamic_cast<UIContextualAction*>(o.get())) list.emplace_back(a);
        }
    }
    return configurationWithActions(std::move(list));
}

Strong<UISwipeActionsConfiguration> UISwipeActionsConfiguration::configurationWithActions(
    std::vector<Strong<UIContextualAction>> actions) {
    auto config = objc::make<UISwipeActionsConfiguration>();
    config->m_actions = std::move(actions);
    return config;
}

// Builds a new array on each call; it shares the action objects, but not the configuration's own
// list.
Strong<NSArray> UISwipeActionsConfiguration::actions() const {
    NSArray::Storage items(m_actions.begin(), m_actions.end());
    return NSArray::arrayWithVector(std::move(items));
}

namespace {

// As a class method its receiver is the class, which isn't needed. The style number is cast
// without a range check, and backgroundColor treats any value other than destructive as normal.
Strong<UIContextualAction> Class_contextualAction(NSObject*, SEL, NSInteger style, NSString* title,
                                                  UIContextualActionHandler* handler) {
    return UIContextualAction::contextualActionWithStyle(static_cast<UIContextualActionStyle>(style), title, handler);
}
NSInteger UIContextualAction_style(UIContextualAction* self, SEL) { return self->style(); }
NSString* UIContextualAction_title(UIContextualAction* self, SEL) { return self->title(); }
void UIContextualAction_setTitle(UIContextualAction* self, SEL, NSString* title) { self->setTitle(title); }
UIColor* UIContextualAction_backgroundColor(UIContextualAction* self, SEL) { return self->backgroundColor(); }
void UIContextualAction_setBackgroundColor(UIContextualAction* self, SEL, UIColor* c) { self->setBackgroundColor(c); }
UIImage* UIContextualAction_image(UIContextualAction* self, SEL) { return self->image(); }
void UIContextualAction_setImage(UIContextualAction* self, SEL, UIImage* image) { self->setImage(image); }

Strong<UISwipeActionsConfiguration> Class_configurationWithActions(NSObject*, SEL, NSArray* actions) {
    return UISwipeActionsConfiguration::configurationWithActions(actions);
}
Strong<NSArray> UISwipeActionsConfiguration_actions(UISwipeActionsConfiguration* self, SEL) { return self->actions(); }
bool UISwipeActionsConfiguration_performsFirst(UISwipeActionsConfiguration* self, SEL) {
    return self->performsFirstActionWithFullSwipe();
}
void UISwipeActionsConfiguration_setPerformsFirst(UISwipeActionsConfiguration* self, SEL, bool v) {
    self->setPerformsFirstActionWithFullSwipe(v);
}

} // namespace

OBJC_CLASS_IMPL(UIContextualAction, NSObject) {
    // Class methods go on the metaclass, which object_getClass returns for a class; added to cls
    // itself, this would answer on instances instead.
    objc::class_addMethod(objc::object_getClass(cls), SEL_("contextualActionWithStyle:title:handler:"),
                          &Class_contextualAction);
    objc::class_addMethod(cls, SEL_("style"), &UIContextualAction_style);
    objc::class_addMethod(cls, SEL_("title"), &UIContextualAction_title);
    objc::class_addMethod(cls, SEL_("setTitle:"), &UIContextualAction_setTitle);
    objc::class_addMethod(cls, SEL_("backgroundColor"), &UIContextualAction_backgroundColor);
    objc::class_addMethod(cls, SEL_("setBackgroundColor:"), &UIContextualAction_setBackgroundColor);
    objc::class_addMethod(cls, SEL_("image"), &UIContextualAction_image);
    objc::class_addMethod(cls, SEL_("setImage:"), &UIContextualAction_setImage);
}

OBJC_CLASS_IMPL(UISwipeActionsConfiguration, NSObject) {
    // On the metaclass as well, since the message is sent to the class before any configuration
    // exists.
    objc::class_addMethod(objc::object_getClass(cls), SEL_("configurationWithActions:"),
                          &Class_configurationWithActions);
    objc::class_addMethod(cls, SEL_("actions"), &UISwipeActionsConfiguration_actions);
    objc::class_addMethod(cls, SEL_("performsFirstActionWithFullSwipe"), &UISwipeActionsConfiguration_performsFirst);
    objc::class_addMethod(cls, SEL_("setPerformsFirstActionWithFullSwipe:"),
                          &UISwipeActionsConfiguration_setPerformsFirst);
}

// The two view classes add no runtime methods of their own; registering them gives them their
// class names and the behaviour inherited from UIButton and UIView.
OBJC_CLASS_IMPL(UISwipeActionStandardButton, UIButton) {}
OBJC_CLASS_IMPL(UISwipeActionPullView, UIView) {}

// Copies the action's look onto the button once, so a later change to the action shows only after
// another call. A null action clears the link and leaves the look as it was.
void UISwipeActionStandardButton::configureWithAction(UIContextualAction* action) {
    // Held weakly, so the button doesn't keep the action alive and action() can become null once
    // its owners let go.
    m_action = action;
    if (!action) return;
    setTitle(action->title(), UIControlStateNormal);
    setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    if (UILabel* label = titleLabel()) label->setFont(UIFont::systemFontOfSize(15, UIFontWeightMedium));
    if (action->image()) setImage(action->image(), UIControlStateNormal);
    // Needs no null check for an unset colour, because backgroundColor falls back to the style's
    // default.
    setBackgroundColor(action->backgroundColor());
}
