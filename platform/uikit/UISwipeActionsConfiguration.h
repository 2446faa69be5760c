#pragma once
// Swipe actions of table rows: UIContextualAction (a titled, coloured button
// with a handler) and UISwipeActionsConfiguration (the actions of one side of
// a row). A table shows them in a "UISwipeActionPullView" with one
// "UISwipeActionStandardButton" per action (UITableView.h, simulateSwipeRow).
//
// The handler is a block of type UIContextualActionHandler. It receives the
// action, the button that was tapped and a completion block that the handler
// calls with YES when it performed the action (the row then closes).

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <vector>

class UIContextualAction;

enum UIContextualActionStyle : NSInteger {
    UIContextualActionStyleNormal = 0,
    UIContextualActionStyleDestructive = 1,
};

/// The completion a handler calls: YES when the action was performed.
using UIContextualActionCompletion = objc::Block<void(bool)>;
/// What runs when the action's button is tapped.
using UIContextualActionHandler = objc::Block<void(UIContextualAction* action, UIView* sourceView, UIContextualActionCompletion* completion)>;

class UIContextualAction : public NSObject {
    OBJC_CLASS(UIContextualAction)
public:
    UIContextualAction() = default;

    /// Also the class method "contextualActionWithStyle:title:handler:" (style as NSInteger).
    static Strong<UIContextualAction> contextualActionWithStyle(UIContextualActionStyle style, NSStringArg title,
                                                                UIContextualActionHandler* handler);
    /// A C++ handler made into a block.
    static Strong<UIContextualAction> contextualActionWithStyle(
        UIContextualActionStyle style, NSStringArg title,
        std::function<void(UIContextualAction*, UIView*, UIContextualActionCompletion*)> handler);

    UIContextualActionStyle style() const { return m_style; }
    NSString* title() const { return m_title.get(); }
    void setTitle(NSStringArg title);
    /// systemRedColor for destructive actions and systemGrayColor for normal
    /// ones until set; nil resets to that default.
    UIColor* backgroundColor() const;
    void setBackgroundColor(UIColor* color);
    UIImage* image() const { return m_image.get(); }
    void setImage(UIImage* image);
    UIContextualActionHandler* handler() const { return m_handler.get(); }

    /// Runs the handler as a tap on `sourceView` does; `completion` may be null.
    void perform(UIView* sourceView, std::function<void(bool)> completion);

private:
    UIContextualActionStyle m_style = UIContextualActionStyleNormal;
    Strong<NSString> m_title;
    Strong<UIColor> m_backgroundColor;
    Strong<UIImage> m_image;
    Strong<UIContextualActionHandler> m_handler;
};

class UISwipeActionsConfiguration : public NSObject {
    OBJC_CLASS(UISwipeActionsConfiguration)
public:
    UISwipeActionsConfiguration() = default;

    /// Also the class method "configurationWithActions:". Elements that are
    /// not UIContextualActions are dropped.
    static Strong<UISwipeActionsConfiguration> configurationWithActions(const NSArray* actions);
    static Strong<UISwipeActionsConfiguration> configurationWithActions(std::vector<Strong<UIContextualAction>> actions);

    /// The first action sits nearest the row's edge.
    const std::vector<Strong<UIContextualAction>>& actionList() const { return m_actions; }
    Strong<NSArray> actions() const;
    /// YES until set: a full swipe performs the first action.
    bool performsFirstActionWithFullSwipe() const { return m_performsFirstActionWithFullSwipe; }
    void setPerformsFirstActionWithFullSwipe(bool v) { m_performsFirstActionWithFullSwipe = v; }

private:
    std::vector<Strong<UIContextualAction>> m_actions;
    bool m_performsFirstActionWithFullSwipe = true;
};

/// "UISwipeActionStandardButton": one action's button in a pull view.
class UISwipeActionStandardButton : public UIButton {
    OBJC_CLASS(UISwipeActionStandardButton)
public:
    UISwipeActionStandardButton() = default;
    /// Title (white, 15 pt medium), image and background colour of the action.
    void configureWithAction(UIContextualAction* action);
    UIContextualAction* action() const { return m_action.borrow(); }

private:
    Weak<UIContextualAction> m_action;
};

/// "UISwipeActionPullView": the strip of action buttons a swiped row reveals.
class UISwipeActionPullView : public UIView {
    OBJC_CLASS(UISwipeActionPullView)
public:
    UISwipeActionPullView() = default;
    /// The buttons in action order (the first nearest the row's edge).
    const std::vector<Strong<UISwipeActionStandardButton>>& buttons() const { return m_buttons; }
    void addButton(Strong<UISwipeActionStandardButton> button) { m_buttons.push_back(std::move(button)); }

private:
    std::vector<Strong<UISwipeActionStandardButton>> m_buttons;
};
