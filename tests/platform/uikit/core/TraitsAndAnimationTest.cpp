/*
 * Checks how appearance, tint and block animations travel through a view tree, using a view class
 * built at run time whose callbacks append text to one shared trace. The trait and tint tests
 * build a small tree, clear the trace, make a change and compare the whole list, so a missing,
 * surplus or misplaced call fails. The animation tests read the animation objects left on the
 * layer instead, and move a virtual clock by hand to reach the completion.
 */
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The callbacks are plain functions with no test object to write to, so they share this static. It
// outlives a test, which is why SetUp empties it.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// Records tag, old style, new style and the style of the current collection: "1:1->2 current=2" is
// view 1 going from light (1) to dark (2) while the current collection is already dark. A null
// previous collection is written as -1.
void Trait_didChange(UIView* self, SEL, UITraitCollection* previous) {
    trace().push_back(std::to_string(self->tag()) + ":" + std::to_string(previous ? static_cast<long>(previous->userInterfaceStyle()) : -1L) +
                      "->" + std::to_string(self->traitCollection()->userInterfaceStyle()) +
                      " current=" + std::to_string(UITraitCollection::currentTraitCollection()->userInterfaceStyle()));
}
void Tint_didChange(UIView* self, SEL) { trace().push_back("tint " + std::to_string(self->tag())); }

// The static initializer runs once, so the class name is registered a single time however many
// views the tests make.
Class traitViewClass() {
    static Class cls = [] {
        Class c = objc::objc_allocateClassPair(UIView::class_(), "LSTestTraitView");
        objc::class_addMethod(c, SEL_("traitCollectionDidChange:"), &Trait_didChange);
        objc::class_addMethod(c, SEL_("tintColorDidChange"), &Tint_didChange);
        objc::objc_registerClassPair(c);
        return c;
    }();
    return cls;
}

Strong<UIView> traitView(NSInteger tag) {
    Strong<UIView> v = UIView::makeOfClass(traitViewClass(), CGRectMake(0, 0, 10, 10));
    v->setTag(tag);
    return v;
}

class TraitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        UIApplication::setUp(false);
        trace().clear();
    }
    // The appearance belongs to the application, not to one test, and the first test ends in dark,
    // so light is put back here.
    void TearDown() override { UIApplication::setSystemAppearance(false); }
};

} // namespace

TEST_F(TraitsTest, AppearanceSwitchDeliversTopDownAndResolvesBackgrounds) {
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    Strong<UIView> a = traitView(1), b = traitView(2);
    window->addSubview(a);
    a->addSubview(b);
    b->setBackgroundColor(UIColor::systemBackgroundColor());
    EXPECT_EQ(CGColorGetComponents(b->layer()->backgroundColor())[0], 1.0);  // white in light
    trace().clear();

    UIApplication::setSystemAppearance(true);
    // The parent is told before the child, and the current collection already has the new style
    // during the call, so a colour resolved inside a callback would come out dark.
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:1->2 current=2", "2:1->2 current=2"}));
    EXPECT_EQ(CGColorGetComponents(b->layer()->backgroundColor())[0], 0.0);  // black in dark
    // The view still holds the dynamic colour; what changed is the resolved colour on its layer.
    EXPECT_EQ(b->backgroundColor(), UIColor::systemBackgroundColor());

    trace().clear();
    UIApplication::setSystemAppearance(true);
    EXPECT_TRUE(trace().empty());  // no change, no calls
}

TEST_F(TraitsTest, OverrideStyleAppliesBelowTheViewAndDetachedViewsAreNotTold) {
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    Strong<UIView> a = traitView(1), b = traitView(2);
    window->addSubview(a);
    a->addSubview(b);
    trace().clear();
    // The override covers the view itself and what lies below it, so both views report a change
    // while the window above stays light.
    a->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:1->2 current=2", "2:1->2 current=2"}));
    EXPECT_EQ(window->traitCollection()->userInterfaceStyle(), UIUserInterfaceStyleLight);

    trace().clear();
    UIApplication::setSystemAppearance(true);
    EXPECT_TRUE(trace().empty());  // already dark by the override

    trace().clear();
    UIApplication::setSystemAppearance(false);
    EXPECT_EQ(trace(), std::vector<std::string>{});
    Strong<UIView> loose = traitView(3);  // made in the light appearance
    // The views a and b are already dark through the override on a, and loose has no superview
    // yet, so this line adds nothing to the trace. The single entry checked below comes from loose
    // joining the tree.
    window->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    b->addSubview(loose);  // joins a dark tree
    EXPECT_EQ(trace(), (std::vector<std::string>{"3:1->2 current=2"}));
}

TEST_F(TraitsTest, DynamicColoursResolveByTraitsAndByTheCurrentCollection) {
    Strong<UIColor> c = UIColor::colorWithDynamicProvider([](UITraitCollection* t) {
        return t->isDark() ? UIColor::colorWithRed(0.1, 0.2, 0.3, 1) : UIColor::colorWithRed(0.9, 0.8, 0.7, 1);
    });
    auto dark = UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyleDark);
    CGFloat r = 0, g = 0, b = 0, a = 0;
    EXPECT_TRUE(c->resolvedColorWithTraitCollection(dark)->getRed(&r, &g, &b, &a));
    EXPECT_DOUBLE_EQ(r, 0.1);
    EXPECT_TRUE(c->getRed(&r, &g, &b, &a));
    EXPECT_DOUBLE_EQ(r, 0.9);  // the application is light
    // The dark collection is current just while the block runs. Components that are not wanted may
    // be passed as null.
    UITraitCollection::performAsCurrentTraitCollection(dark, [&] { c->getRed(&r, nullptr, nullptr, nullptr); });
    EXPECT_DOUBLE_EQ(r, 0.1);
    // Changing alpha must not freeze the colour to one appearance: the result is still dynamic and
    // applies 0.5 to whatever the provider returns.
    Strong<UIColor> half = c->colorWithAlphaComponent(0.5);
    EXPECT_TRUE(half->isDynamic());
    EXPECT_DOUBLE_EQ(half->resolvedColorWithTraitCollection(dark)->alphaComponent(), 0.5);

    // A pattern has no red, green and blue components, so the getter reports failure.
    EXPECT_FALSE(UIColor::colorWithPatternImage(nullptr)->getRed(&r, &g, &b, &a));
    EXPECT_TRUE(UIColor::colorWithWhite(0.5, 1)->isEqual(UIColor::colorWithRed(0.5, 0.5, 0.5, 1)));
    EXPECT_TRUE(UIColor::namedColor("systemBlueColor") == UIColor::systemBlueColor());
    EXPECT_EQ(objc::send<UIColor*>(UIColor::class_(), SEL_("labelColor")), UIColor::labelColor());
    CGFloat h = 0, s = 0, v = 0;
    EXPECT_TRUE(UIColor::colorWithRed(0, 1, 0, 1)->getHue(&h, &s, &v, &a));
    // Hue is a fraction of the full circle: green lies at 120 of 360 degrees, hence 1/3.
    EXPECT_NEAR(h, 1.0 / 3, 1e-12);
    EXPECT_EQ(UIColor::redColor()->CGColor()->red(), 1.0);
}

TEST_F(TraitsTest, TintIsInheritedAndChangesAreAnnounced) {
    Strong<UIView> a = traitView(1), b = traitView(2), c = traitView(3);
    a->addSubview(b);
    b->addSubview(c);
    // No view in the chain has a tint of its own and there is no window, so the lookup ends at the
    // default blue.
    EXPECT_EQ(c->tintColor(), UIColor::systemBlueColor());
    trace().clear();
    a->setTintColor(UIColor::redColor());
    EXPECT_EQ(trace(), (std::vector<std::string>{"tint 1", "tint 2", "tint 3"}));
    EXPECT_EQ(c->tintColor(), UIColor::redColor());
    b->setTintColor(UIColor::greenColor());
    // Drops the calls caused by giving b its own tint, leaving just those of the next change to a.
    trace().clear();
    a->setTintColor(UIColor::blueColor());
    EXPECT_EQ(trace(), (std::vector<std::string>{"tint 1"}));  // b and below keep their own
    EXPECT_EQ(c->tintColor(), UIColor::greenColor());
}

TEST_F(TraitsTest, AnimationBlockRecordsOnTheLayerAndCompletesOnTheClock) {
    Strong<UIView> v = UIView::make(CGRectMake(0, 0, 100, 100));
    bool done = false, finished = false;
    UIViewAnimation::animateWithDuration(0.3, 0.2, UIViewAnimationOptionCurveLinear, [&] {
        v->setAlpha(0.5);
        v->setCenter(CGPointMake(80, 90));
        v->setBackgroundColor(UIColor::redColor());
    }, [&](bool f) { done = true; finished = f; });
    EXPECT_FLOAT_EQ(v->alpha(), 0.5f);  // the model changes at once
    auto* opacity = objc::as<CABasicAnimation>(v->layer()->animationForKey("opacity"));
    ASSERT_NE(opacity, nullptr);
    double from = 0, to = 0;
    EXPECT_TRUE(CAValueGetDouble(opacity->fromValue(), &from));
    EXPECT_TRUE(CAValueGetDouble(opacity->toValue(), &to));
    // The start value is the alpha before the block ran, although the view already reports 0.5.
    EXPECT_DOUBLE_EQ(from, 1);
    EXPECT_DOUBLE_EQ(to, 0.5);
    EXPECT_DOUBLE_EQ(opacity->duration(), 0.3);
    CGPoint p;
    ASSERT_NE(v->layer()->animationForKey("position"), nullptr);
    EXPECT_TRUE(CAValueGetPoint(objc::as<CABasicAnimation>(v->layer()->animationForKey("position"))->toValue(), &p));
    EXPECT_EQ(p, CGPointMake(80, 90));
    EXPECT_NE(v->layer()->animationForKey("backgroundColor"), nullptr);

    // Delay 0.2 plus duration 0.3 ends at 0.5. At 0.45 the animation is still running; the next
    // step reaches 0.55 and the completion has run.
    LSPlatformAdvanceClock(0.45);
    EXPECT_FALSE(done);
    LSPlatformAdvanceClock(0.1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(finished);
}

TEST_F(TraitsTest, SpringZeroDurationAndNoAnimationVariants) {
    Strong<UIView> v = UIView::make(CGRectMake(0, 0, 100, 100));
    // The longer argument list selects the spring form, with damping 0.7 and initial velocity 0. A
    // new size is animated under the "bounds" key.
    UIViewAnimation::animateWithDuration(0.5, 0, 0.7, 0, 0, [&] { v->setFrame(CGRectMake(0, 0, 50, 50)); }, nullptr);
    EXPECT_NE(objc::as<CASpringAnimation>(v->layer()->animationForKey("bounds")), nullptr);

    Strong<UIView> w = UIView::make(CGRectMake(0, 0, 100, 100));
    bool done = false;
    // With zero duration no animation is added to the layer, yet the completion must still arrive;
    // the main queue is drained before that is checked.
    UIViewAnimation::animateWithDuration(0, [&] { w->setAlpha(0.2); }, [&](bool) { done = true; });
    EXPECT_FALSE(w->layer()->hasAnimations());
    LSPlatformDrainMainQueue();
    EXPECT_TRUE(done);

    UIViewAnimation::animateWithDuration(1, [&] {
        // The alpha really changes here, from 0.2 to 0.9, so the layer stays free of animations
        // because the inner call suppresses them, not for lack of a difference.
        UIViewAnimation::performWithoutAnimation([&] { w->setAlpha(0.9); });
    });
    EXPECT_FALSE(w->layer()->hasAnimations());
}
