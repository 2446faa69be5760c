/*
 * Exercises alerts and gesture recognizers without touch input: LSTriggerAction stands in for a
 * tap on an alert button, and the simulate calls feed recognizers directly. The alert tests
 * present from a root controller in the fixture's window, trigger an action, then check what is
 * still presented. The gesture tests attach recognizers to a GestureTarget, which acts both as
 * action target and as delegate. Its log of states is compared whole, so a missing, extra or
 * misplaced call fails the test.
 */
#include "ControllerTestSupport.h"

using namespace lstest;

TEST_F(ControllerTest, AlertIsPresentedAndItsActionRunsAfterTheDismissal) {
    auto root = recorder("R");
    window->setRootViewController(root);
    settle();
    // Drops the root's own appearance calls, so the later check for an empty trace covers the
    // presentation alone.
    trace().clear();
    auto alert = UIAlertController::alertControllerWithTitle("需要重启微信", "更改将在重启微信后生效", UIAlertControllerStyleAlert);
    // Starts as true, the value the test must not end with, so a handler that never runs fails the
    // check as well.
    bool presentedInsideHandler = true;
    std::string ran;
    alert->addAction(UIAlertAction::actionWithTitle("立即重启", UIAlertActionStyleDestructive, [&](UIAlertAction* a) {
        ran = a->title()->view();
        presentedInsideHandler = UIAlertController::presentedAlert() != nullptr;
    }));
    alert->addAction(UIAlertAction::actionWithTitle("稍后", UIAlertActionStyleCancel, std::function<void(UIAlertAction*)>()));
    // An alert takes one cancel action. The first one is already in place, so this second one
    // throws and the action list keeps its two entries.
    EXPECT_THROW(alert->addAction(UIAlertAction::actionWithTitle("x", UIAlertActionStyleCancel, std::function<void(UIAlertAction*)>())),
                 NSException);
    alert->addTextFieldWithConfigurationHandler(objc::makeBlock<void(id)>([](id field) {
        objc::as<UIView>(field)->setTag(7);
    }));
    // The configuration handler has run by now: tag 7, set on the field it was given, is read back
    // below from the field that the alert lists.
    ASSERT_TRUE(alert->textFields());
    EXPECT_EQ(objc::as<UIView>(alert->textFields()->firstObject())->tag(), 7);

    // Building an alert does not present it.
    EXPECT_EQ(UIAlertController::presentedAlert(), nullptr);
    root->presentViewController(alert, true);
    settle();
    EXPECT_EQ(UIAlertController::presentedAlert(), alert.get());
    EXPECT_EQ(root->presentedViewController(), alert.get());
    EXPECT_EQ(alert->view()->window(), window.get());
    ASSERT_NE(alert->cardView(), nullptr);
    EXPECT_EQ(alert->cardView()->frame().size.width, 270);
    // The presenter stays on screen: no disappearance calls.
    EXPECT_TRUE(trace().empty());

    alert->actions()->objectAtIndexAs<UIAlertAction>(0)->setEnabled(false);
    // A disabled action is refused and the alert stays up, which is why triggering the same action
    // by its title can still succeed below.
    EXPECT_FALSE(alert->LSTriggerAction(0));
    alert->actions()->objectAtIndexAs<UIAlertAction>(0)->setEnabled(true);
    // No settle() follows. The dismissal is complete when the trigger returns, and the handler
    // already saw no presented alert, so the dismissal comes first and the handler second.
    EXPECT_TRUE(alert->LSTriggerAction("立即重启"));
    EXPECT_EQ(ran, "立即重启");
    EXPECT_FALSE(presentedInsideHandler);
    EXPECT_EQ(UIAlertController::presentedAlert(), nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(alert->viewIfLoaded()->window(), nullptr);
    // Index 5 lies past the two actions, and the alert is gone by now. The call answers false
    // instead of failing.
    EXPECT_FALSE(alert->LSTriggerAction(5));
}

TEST_F(ControllerTest, ActionSheetAnswersByTitleWithoutHandler) {
    auto root = recorder("R");
    window->setRootViewController(root);
    auto sheet = UIAlertController::alertControllerWithTitle("昵称颜色", nullptr, UIAlertControllerStyleActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyleCancel, std::function<void(UIAlertAction*)>()));
    // Text fields are for the alert style. An action sheet throws, even with a null handler.
    EXPECT_THROW(sheet->addTextFieldWithConfigurationHandler(nullptr), NSException);
    // Presented without animation, so the sheet counts as presented at once and no settle() is
    // needed.
    root->presentViewController(sheet, false);
    EXPECT_EQ(UIAlertController::presentedAlert(), sheet.get());
    EXPECT_TRUE(sheet->LSTriggerAction("取消"));
    EXPECT_EQ(UIAlertController::presentedAlert(), nullptr);
}

// ---------------------------------------------------------------------------
// Gestures

namespace {

// The two flags are read each time the delegate methods are asked, so a test can change the answer
// between two simulated gestures on the same recognizer.
struct GestureTarget : NSObject {
    OBJC_CLASS(GestureTarget)
public:
    std::vector<std::string> seen;
    bool allowBegin = true;
    bool allowSimultaneous = false;
};
void GestureTarget_handle(GestureTarget* self, SEL, UIGestureRecognizer* g) {
    // Indexed by the recognizer's state value, so the order must follow UIGestureRecognizerState,
    // from possible at 0 to failed at 5.
    static const char* names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
    std::string s = names[g->state()];
    // Only pans log a translation, cut to whole points: a first move by (0,-10) gives "began
    // 0,-10", while a tap gives plain "ended".
    if (auto* pan = objc::as<UIPanGestureRecognizer>(g)) {
        CGPoint t = pan->translationInView(g->view());
        s += " " + std::to_string(static_cast<int>(t.x)) + "," + std::to_string(static_cast<int>(t.y));
    }
    self->seen.push_back(s);
}
void GestureTarget_noArgument(GestureTarget* self, SEL) { self->seen.push_back("fired"); }
bool GestureTarget_shouldBegin(GestureTarget* self, SEL, UIGestureRecognizer*) { return self->allowBegin; }
bool GestureTarget_simultaneous(GestureTarget* self, SEL, UIGestureRecognizer*, UIGestureRecognizer*) {
    return self->allowSimultaneous;
}

} // namespace

// Recognizers reach these functions by selector, so each string must match exactly, colons
// included. "fired" has no colon because its function takes no recognizer.
OBJC_CLASS_IMPL(GestureTarget, NSObject) {
    objc::class_addMethod(cls, SEL_("handle:"), &GestureTarget_handle);
    objc::class_addMethod(cls, SEL_("fired"), &GestureTarget_noArgument);
    objc::class_addMethod(cls, SEL_("gestureRecognizerShouldBegin:"), &GestureTarget_shouldBegin);
    objc::class_addMethod(cls, SEL_("gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:"),
                          &GestureTarget_simultaneous);
}

TEST_F(ControllerTest, TapFiresItsActionsUnlessTheDelegateVetoes) {
    auto view = UIView::make(CGRectMake(10, 20, 100, 100));
    window->addSubview(view);
    auto t = objc::make<GestureTarget>();
    auto tap = UITapGestureRecognizer::initWithTarget(t, SEL_("handle:"));
    tap->addTarget(t, SEL_("fired"));
    view->addGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), view.get());
    EXPECT_TRUE(tap->simulateTap(CGPoint{5, 6}));
    // A tap reports once, as ended, and its actions run in the order they were added.
    EXPECT_EQ(t->seen, (std::vector<std::string>{"ended", "fired"}));
    // A null view asks for window coordinates: the view's origin (10,20) plus (5,6) gives (15,26).
    EXPECT_EQ(tap->locationInView(nullptr), (CGPoint{15, 26}));
    EXPECT_EQ(tap->locationInView(view), (CGPoint{5, 6}));

    t->seen.clear();
    tap->setDelegate(t);
    t->allowBegin = false;
    EXPECT_FALSE(tap->simulateTap(CGPoint{5, 6}));
    EXPECT_EQ(tap->state(), UIGestureRecognizerStateFailed);
    EXPECT_TRUE(t->seen.empty());
    t->allowBegin = true;
    tap->setNumberOfTapsRequired(2);
    EXPECT_FALSE(tap->simulateTap(CGPoint{5, 6}, 1));
    EXPECT_TRUE(tap->simulateTap(CGPoint{5, 6}, 2));
    // Removed only after the double tap was logged. That tap alone fills the list checked below,
    // since the vetoed, the single and the disabled taps add nothing.
    tap->removeTarget(t, SEL_("fired"));
    tap->setEnabled(false);
    EXPECT_FALSE(tap->simulateTap(CGPoint{5, 6}, 2));
    EXPECT_EQ(t->seen, (std::vector<std::string>{"ended", "fired"}));
}

TEST_F(ControllerTest, PanReportsTranslationAndVelocityAndMayBeReset) {
    auto view = UIView::make(CGRectMake(0, 0, 300, 300));
    window->addSubview(view);
    auto t = objc::make<GestureTarget>();
    auto pan = UIPanGestureRecognizer::initWithTarget(t, SEL_("handle:"));
    view->addGestureRecognizer(pan);
    CGPoint v{0, -800};
    // The first translation begins the pan and the second changes it. Passing false leaves it
    // unfinished, so the calls below can carry on with the same gesture.
    ASSERT_TRUE(pan->simulatePan(CGPoint{100, 100}, {CGPoint{0, -10}, CGPoint{0, -40}}, false, &v));
    EXPECT_EQ(pan->state(), UIGestureRecognizerStateChanged);
    // Makes the current point the new zero for translations. The pan stood at -40, so moving to
    // -50 reports -10, and the end repeats that value.
    pan->setTranslation(CGPoint{0, 0}, view);
    pan->simulatePanTo(CGPoint{0, -50});
    pan->simulateEnd();
    EXPECT_EQ(t->seen, (std::vector<std::string>{"began 0,-10", "changed 0,-40", "changed 0,-10", "ended 0,-10"}));
    EXPECT_EQ(pan->velocityInView(view), v);
    // Resetting the translation does not move the finger: the start at (100,100) plus (0,-50)
    // gives (100,50).
    EXPECT_EQ(pan->locationInView(view), (CGPoint{100, 50}));
}

TEST_F(ControllerTest, ARecognizerInProgressBlocksAnotherUnlessADelegateAllowsBoth) {
    auto outer = UIView::make(CGRectMake(0, 0, 300, 300));
    auto inner = UIView::make(CGRectMake(0, 0, 100, 100));
    window->addSubview(outer);
    outer->addSubview(inner);
    auto t = objc::make<GestureTarget>();
    auto outerPan = UIPanGestureRecognizer::initWithTarget(t, SEL_("handle:"));
    auto innerPan = UIPanGestureRecognizer::initWithTarget(t, SEL_("handle:"));
    outer->addGestureRecognizer(outerPan);
    inner->addGestureRecognizer(innerPan);
    // Only innerPan has a delegate here. Its consent alone lets both pans run, as outerPan has
    // nobody to ask.
    innerPan->setDelegate(t);
    // Left in progress on purpose, because a running outerPan is what makes innerPan fail next.
    ASSERT_TRUE(outerPan->simulateBegin(CGPoint{50, 50}));
    EXPECT_FALSE(innerPan->simulatePan(CGPoint{10, 10}, {CGPoint{5, 0}}));
    EXPECT_EQ(innerPan->state(), UIGestureRecognizerStateFailed);
    t->allowSimultaneous = true;
    EXPECT_TRUE(innerPan->simulatePan(CGPoint{10, 10}, {CGPoint{5, 0}}));
    outerPan->simulateCancel();
    EXPECT_EQ(outerPan->state(), UIGestureRecognizerStateCancelled);
    // Waiting for another recognizer to fail.
    t->allowSimultaneous = false;
    auto swipe = UISwipeGestureRecognizer::initWithTarget(t, SEL_("handle:"));
    inner->addGestureRecognizer(swipe);
    ASSERT_TRUE(outerPan->simulateBegin(CGPoint{50, 50}));
    swipe->setDelegate(t);
    // Running together is allowed here, so the failure requirement set next is the only thing left
    // that can hold the swipe back.
    t->allowSimultaneous = true;
    swipe->requireGestureRecognizerToFail(outerPan);
    EXPECT_FALSE(swipe->simulateSwipe(CGPoint{1, 1}, UISwipeGestureRecognizerDirectionRight));
    // With outerPan over, the swipe is no longer held back.
    outerPan->simulateEnd();
    EXPECT_TRUE(swipe->simulateSwipe(CGPoint{1, 1}, UISwipeGestureRecognizerDirectionRight));
    // The direction was never set, so the default applies, which is right, and a swipe to the left
    // is refused.
    EXPECT_FALSE(swipe->simulateSwipe(CGPoint{1, 1}, UISwipeGestureRecognizerDirectionLeft));
}

TEST_F(ControllerTest, LongPressAndPinchGoThroughTheirStates) {
    auto view = UIView::make(CGRectMake(0, 0, 100, 100));
    window->addSubview(view);
    auto t = objc::make<GestureTarget>();
    auto press = UILongPressGestureRecognizer::initWithTarget(t, SEL_("handle:"));
    view->addGestureRecognizer(press);
    // Shorter than the default minimum of half a second, so the press is refused and leaves
    // nothing in the log.
    EXPECT_FALSE(press->simulatePress(CGPoint{1, 1}, 0.2));
    // The first point begins the press, each later one changes it, and the end comes at the last
    // point: three points give four entries.
    EXPECT_TRUE(press->simulatePressAndDrag({CGPoint{1, 1}, CGPoint{20, 1}, CGPoint{40, 1}}));
    EXPECT_EQ(t->seen, (std::vector<std::string>{"began", "changed", "changed", "ended"}));
    EXPECT_EQ(press->locationInView(view), (CGPoint{40, 1}));

    auto pinch = UIPinchGestureRecognizer::initWithTarget(t, SEL_("handle:"));
    view->addGestureRecognizer(pinch);
    EXPECT_TRUE(pinch->simulatePinch(CGPoint{50, 50}, {1.1, 1.5, 2.0}));
    // The scale is the last one fed in, not a product of the steps, and it can still be read after
    // the pinch has ended.
    EXPECT_DOUBLE_EQ(pinch->scale(), 2.0);
    EXPECT_EQ(pinch->state(), UIGestureRecognizerStateEnded);
}
