// Target/action of UIControl: selector arities, class targets, the
// responder chain for nil targets, and the bookkeeping queries.

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The actions below are captureless lambdas turned into plain function pointers by the unary plus,
// so they can only report through a variable at namespace scope. It outlives a single test, so a
// test that compares it clears it first.
std::vector<std::string> g_calls;
} // namespace

class CtlActionTarget : public NSObject {
    OBJC_CLASS(CtlActionTarget)
public:
    CtlActionTarget() = default;
};

class CtlChainView : public UIView {
    OBJC_CLASS(CtlChainView)
public:
    CtlChainView() = default;
};

// Each method takes the receiver and the selector first, then one parameter for each colon in the
// selector name: none for fire, the sender for fireWith:, sender and event for fireWith:event:.
OBJC_CLASS_IMPL(CtlActionTarget, NSObject) {
    objc::class_addMethod(cls, SEL_("fire"), +[](CtlActionTarget*, SEL) { g_calls.push_back("fire"); });
    objc::class_addMethod(cls, SEL_("fireWith:"), +[](CtlActionTarget*, SEL, UIControl* sender) {
        g_calls.push_back(std::string("fireWith:") + objc::class_getName(objc::object_getClass(sender)));
    });
    objc::class_addMethod(cls, SEL_("fireWith:event:"), +[](CtlActionTarget*, SEL, UIControl* sender, NSObject* event) {
        g_calls.push_back(std::string("fireWith:event:") + (sender ? "sender" : "nil") + (event ? "+event" : "+nil"));
    });
    // Adding to the class of cls, its metaclass, makes this a class method. The receiver is then
    // the Class itself, which is what lets a class object serve as a target.
    objc::class_addMethod(objc::object_getClass(cls), SEL_("classFire:"), +[](Class, SEL, NSObject* sender) {
        g_calls.push_back(std::string("classFire:") + (sender ? "sender" : "nil"));
    });
}

OBJC_CLASS_IMPL(CtlChainView, UIView) {
    // No other class here implements chainAction:, so a "chain:" entry proves that the search got
    // as far as a CtlChainView.
    objc::class_addMethod(cls, SEL_("chainAction:"), +[](CtlChainView*, SEL, NSObject* sender) {
        g_calls.push_back(std::string("chain:") + objc::class_getName(objc::object_getClass(sender)));
    });
}

TEST(ControlTargetAction, ArgumentsFollowTheSelectorAndClassesCanBeTargets) {
    g_calls.clear();
    auto target = objc::make<CtlActionTarget>();
    Strong<UIControl> c = UIView::make<UIControl>(CGRectMake(0, 0, 40, 40));
    // Four registrations share one event. The expected list has them in the order they were added,
    // so the order of these lines matters.
    c->addTarget(target, SEL_("fire"), UIControlEventTouchUpInside);
    c->addTarget(target, SEL_("fireWith:"), UIControlEventTouchUpInside);
    c->addTarget(target, SEL_("fireWith:event:"), UIControlEventTouchUpInside);
    c->addTarget(CtlActionTarget::class_(), SEL_("classFire:"), UIControlEventTouchUpInside);
    c->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The event slot is "+nil" because the actions are sent from code, with no touch behind them.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"fire", "fireWith:UIControl", "fireWith:event:sender+nil", "classFire:sender"}));
    // Other events send nothing.
    g_calls.clear();
    c->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_TRUE(g_calls.empty());
}

TEST(ControlTargetAction, NilTargetWalksTheResponderChainFromTheControl) {
    g_calls.clear();
    Strong<UIView> outer = UIView::make<CtlChainView>(CGRectMake(0, 0, 200, 200));
    Strong<UIView> middle = UIView::make(CGRectMake(0, 0, 100, 100));
    // The plain middle view does not implement chainAction:, so the search has to pass the button
    // and this view before outer answers.
    outer->addSubview(middle);
    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setFrame(CGRectMake(0, 0, 44, 44));
    middle->addSubview(button);
    button->addTarget(nullptr, SEL_("chainAction:"), UIControlEventTouchUpInside);
    button->simulateTap();
    // The sender handed to the action is the button that started the search, not the view that
    // answered it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"chain:UIButton"}));
    // Nobody up the chain answers: nothing happens, nothing raises.
    button->addTarget(nullptr, SEL_("nobodyAnswers:"), UIControlEventTouchUpInside);
    // The first registration is still in place, so this tap logs another "chain:" entry as well.
    // Only the absence of an exception is checked here.
    EXPECT_NO_THROW(button->simulateTap());
}

TEST(ControlTargetAction, BookkeepingQueriesAndWeakTargets) {
    auto a = objc::make<CtlActionTarget>();
    auto b = objc::make<CtlActionTarget>();
    Strong<UIControl> c = UIView::make<UIControl>();
    c->addTarget(a, SEL_("fire"), UIControlEventTouchUpInside);
    c->addTarget(a, SEL_("fire"), UIControlEventValueChanged);  // merged into one entry
    c->addTarget(a, SEL_("fireWith:"), UIControlEventValueChanged);
    c->addTarget(b, SEL_("fire"), UIControlEventTouchDown);
    c->addTarget(nullptr, SEL_("chainAction:"), UIControlEventTouchDown);

    // Targets come back once each, in order of first registration: a has two entries but counts
    // once, then b, then NSNull standing for the nil target.
    Strong<NSArray> targets = c->allTargets();
    ASSERT_EQ(targets->count(), 3u);
    EXPECT_EQ(targets->objectAtIndex(0), a.get());
    EXPECT_EQ(targets->objectAtIndex(1), b.get());
    EXPECT_EQ(targets->objectAtIndex(2), NSNull::null());
    EXPECT_EQ(c->allControlEvents(), UIControlEventTouchUpInside | UIControlEventValueChanged | UIControlEventTouchDown);

    // The merged "fire" entry carries both event bits, so asking for ValueChanged finds it next to
    // "fireWith:", in the order they were added.
    Strong<NSArray> actions = c->actionsForTarget(a, UIControlEventValueChanged);
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->count(), 2u);
    EXPECT_EQ(actions->objectAtIndexAs<NSString>(0)->str(), "fire");
    EXPECT_EQ(actions->objectAtIndexAs<NSString>(1)->str(), "fireWith:");
    // With no matching action the answer is null, not an empty array.
    EXPECT_FALSE(c->actionsForTarget(b, UIControlEventValueChanged));
    ASSERT_TRUE(c->actionsForTarget(nullptr, UIControlEventTouchDown));

    // A null action matches every selector of that target, but only the ValueChanged bit is taken
    // away. "fire" therefore stays registered for TouchUpInside, while "fireWith:" has no event
    // left.
    c->removeTarget(a, nullptr, UIControlEventValueChanged);
    EXPECT_FALSE(c->actionsForTarget(a, UIControlEventValueChanged));
    ASSERT_TRUE(c->actionsForTarget(a, UIControlEventTouchUpInside));

    // Targets are weak: a released target is dropped, not called.
    g_calls.clear();
    // The array holds strong references to its elements, so it has to go before b can really be
    // released.
    targets.reset();
    b.reset();
    // Two entries listen for TouchDown. The one for b has lost its target, and the nil-target one
    // finds nobody, because this control has no superview that could answer.
    c->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_TRUE(g_calls.empty());
    // What is left is a and the nil target, which still counts as one.
    EXPECT_EQ(c->allTargets()->count(), 2u);
}

TEST(ControlTargetAction, TapSendsTouchEventsInOrderAndDisabledControlsIgnoreIt) {
    std::vector<std::string> seen;
    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 50, 50));
    auto record = objc::make<CtlActionTarget>();
    // Record by hooking sendAction:to:forEvent:, the path every action takes.
    static std::vector<std::string>* s_seen = &seen;
    static objc::Original<void(SEL, NSObject*, NSObject*)> orig;
    // The replacement logs first and then calls the original through orig, so the actions still
    // reach their target. The log shows the highlight as it was when each action was sent.
    MSHookMessageEx(UIControl::class_(), SEL_("sendAction:to:forEvent:"),
                    +[](UIControl* self, SEL cmd, SEL action, NSObject* target, NSObject* event) {
                        s_seen->push_back(std::string(objc::sel_getName(action)) + (self->isHighlighted() ? "+hl" : ""));
                        orig(self, cmd, action, target, event);
                    },
                    &orig);
    button->addTarget(record, SEL_("fire"), UIControlEventTouchDown);
    button->addTarget(record, SEL_("fireWith:"), UIControlEventTouchUpInside);
    button->addTarget(record, SEL_("fireWith:event:"), UIControlEventPrimaryActionTriggered);
    button->simulateTap();
    // TouchDown goes out while the button is highlighted. The highlight is gone before
    // TouchUpInside is sent, and the primary action follows last.
    EXPECT_EQ(seen, (std::vector<std::string>{"fire+hl", "fireWith:", "fireWith:event:"}));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->isTracking());

    seen.clear();
    button->setEnabled(false);
    button->simulateTap();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(button->state(), UIControlStateDisabled);
    // Enabling the button again separates the two conditions: from here on, only the switched-off
    // user interaction can stop the tap.
    button->setEnabled(true);
    button->setUserInteractionEnabled(false);
    button->simulateTap();
    EXPECT_TRUE(seen.empty());
}

TEST(ControlTargetAction, StateBitsFollowTheFlags) {
    Strong<UIControl> c = UIView::make<UIControl>();
    EXPECT_EQ(c->state(), UIControlStateNormal);
    c->setSelected(true);
    c->setHighlighted(true);
    EXPECT_EQ(c->state(), UIControlStateSelected | UIControlStateHighlighted);
    c->setEnabled(false);  // disabling also drops the highlight
    // Selection survives disabling, so the state is a combination of bits and not a single value.
    EXPECT_EQ(c->state(), UIControlStateSelected | UIControlStateDisabled);
}
