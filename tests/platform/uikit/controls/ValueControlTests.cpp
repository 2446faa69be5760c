// Sliders, segmented controls, switches, page controls, progress and spinners.

#include "platform/render/Renderer.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIPageControl.h"
#include "platform/uikit/UIProgressView.h"
#include "platform/uikit/UISegmentedControl.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UISwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Values are stored as text, so changes of value and the lifting of the finger can be compared as
// one ordered list.
std::vector<std::string> g_values;
} // namespace

class CtlValueTarget : public NSObject {
    OBJC_CLASS(CtlValueTarget)
public:
    CtlValueTarget() = default;
};

OBJC_CLASS_IMPL(CtlValueTarget, NSObject) {
    objc::class_addMethod(cls, SEL_("slider:"), +[](CtlValueTarget*, SEL, UISlider* s) {
        // Rounding keeps the expected strings free of float noise. std::lround takes halves away
        // from zero, so a value of 12.5 is logged as 13.
        g_values.push_back("slider " + std::to_string(static_cast<int>(std::lround(s->value()))));
    });
    objc::class_addMethod(cls, SEL_("segment:"), +[](CtlValueTarget*, SEL, UISegmentedControl* s) {
        g_values.push_back("segment " + std::to_string(s->selectedSegmentIndex()));
    });
    objc::class_addMethod(cls, SEL_("toggled:"), +[](CtlValueTarget*, SEL, UISwitch* s) {
        g_values.push_back(std::string("switch ") + (s->isOn() ? "on" : "off"));
    });
    // Slider and switch share this action, so it takes a plain UIControl. Its entry shows whether
    // a report came before or after the finger lifted.
    objc::class_addMethod(cls, SEL_("touchUp:"), +[](CtlValueTarget*, SEL, UIControl*) { g_values.push_back("up"); });
    objc::class_addMethod(cls, SEL_("page:"), +[](CtlValueTarget*, SEL, UIPageControl* p) {
        g_values.push_back("page " + std::to_string(p->currentPage()));
    });
}

TEST(Slider, ValueIsClampedAndDragsReportChanges) {
    Strong<UISlider> s = UIView::make<UISlider>(CGRectMake(0, 0, 228, 31));
    s->setMinimumValue(10);
    s->setMaximumValue(20);
    EXPECT_EQ(s->value(), 10);  // raised into the range
    // The cases are one value inside the range, one above, one below, and one exactly on the upper
    // bound.
    struct {
        float set, expected;
    } cases[] = {{15, 15}, {25, 20}, {-3, 10}, {20, 20}};
    for (auto c : cases) {
        s->setValue(c.set);
        EXPECT_EQ(s->value(), c.expected) << c.set;
    }
    // The last case left the value at 20. Lowering the maximum has to pull the stored value down
    // with it, without another setValue().
    s->setMaximumValue(12);
    EXPECT_EQ(s->value(), 12);

    g_values.clear();
    auto t = objc::make<CtlValueTarget>();
    s->setMaximumValue(20);
    s->setValue(10);
    s->addTarget(t, SEL_("slider:"), UIControlEventValueChanged);
    s->addTarget(t, SEL_("touchUp:"), UIControlEventTouchUpInside);
    s->simulateDrag(15, 2);  // thumb travels 200 points for 10 units
    EXPECT_NEAR(s->value(), 15, 1e-4);
    // Two steps from 10 to 15 give 12.5, logged as 13, and then 15. Each step reports once, and
    // the finger lifts after the last one.
    EXPECT_EQ(g_values, (std::vector<std::string>{"slider 13", "slider 15", "up"}));
    // Not continuous: one report when the finger lifts.
    g_values.clear();
    s->setContinuous(false);
    s->simulateDrag(20, 3);
    EXPECT_EQ(s->value(), 20);
    // The two intermediate steps stay silent. The single report still comes before the touch-up
    // action.
    EXPECT_EQ(g_values, (std::vector<std::string>{"slider 20", "up"}));
}

TEST(SegmentedControl, SelectionEventsOnlyForTaps) {
    g_values.clear();
    Strong<UISegmentedControl> seg = UISegmentedControl::makeWithTitles({"关闭", "顺序", "随机"});
    EXPECT_EQ(seg->numberOfSegments(), 3);
    EXPECT_EQ(seg->selectedSegmentIndex(), UISegmentedControlNoSegment);
    EXPECT_EQ(seg->frame().size.height, 32);
    // 13-point semibold CJK titles: 26 points plus 12 on each side, per segment.
    EXPECT_NEAR(seg->frame().size.width, 3 * (26 + 24), 1e-6);
    auto t = objc::make<CtlValueTarget>();
    seg->addTarget(t, SEL_("segment:"), UIControlEventValueChanged);
    seg->setSelectedSegmentIndex(1);  // code: no event
    EXPECT_TRUE(g_values.empty());
    seg->simulateTapOnSegment(2);
    seg->simulateTapOnSegment(2);  // no change, no event
    EXPECT_EQ(g_values, (std::vector<std::string>{"segment 2"}));
    // A disabled segment ignores the tap, so the selection stays at 2.
    seg->setEnabledForSegment(false, 0);
    seg->simulateTapOnSegment(0);
    EXPECT_EQ(seg->selectedSegmentIndex(), 2);

    // Inserting before the selected segment raises its index from 2 to 3, so the same title stays
    // selected.
    seg->insertSegmentWithTitle("前", 0, false);
    EXPECT_EQ(seg->selectedSegmentIndex(), 3);  // the selection moves with its segment
    EXPECT_EQ(seg->titleForSegmentAtIndex(0)->str(), "前");
    // Removing the selected segment clears the selection; it does not pass to a neighbour.
    seg->removeSegmentAtIndex(3, false);
    EXPECT_EQ(seg->selectedSegmentIndex(), UISegmentedControlNoSegment);
    // An index past the end selects nothing. It is not clamped to the last segment, unlike the
    // page number of a page control below.
    seg->setSelectedSegmentIndex(9);
    EXPECT_EQ(seg->selectedSegmentIndex(), UISegmentedControlNoSegment);
}

TEST(Switch, TapTogglesAndReportsCodeDoesNot) {
    g_values.clear();
    Strong<UISwitch> sw = UIView::make<UISwitch>(CGRectMake(10, 10, 100, 100));
    // The requested 100 by 100 is ignored: a switch keeps its fixed size and takes only the
    // origin.
    EXPECT_EQ(sw->frame(), CGRectMake(10, 10, 51, 31));
    EXPECT_EQ(sw->intrinsicContentSize(), (CGSize{51, 31}));
    auto t = objc::make<CtlValueTarget>();
    sw->addTarget(t, SEL_("toggled:"), UIControlEventValueChanged);
    sw->addTarget(t, SEL_("touchUp:"), UIControlEventTouchUpInside);
    // The switch is turned on in code first, so the one tap below turns it off and the log can
    // only say "switch off".
    sw->setOn(true);
    EXPECT_TRUE(g_values.empty());
    sw->simulateTap();
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(g_values, (std::vector<std::string>{"switch off", "up"}));
    // In the off position the thumb rests 2 points from the left edge.
    EXPECT_EQ(sw->thumbFrame().origin.x, 2);
}

TEST(PageControlProgressSpinner, BasicsHold) {
    g_values.clear();
    Strong<UIPageControl> pc = UIView::make<UIPageControl>(CGRectMake(0, 0, 200, 26));
    pc->setNumberOfPages(3);
    // Pages count from zero, so with three pages 7 is clamped to 2.
    pc->setCurrentPage(7);
    EXPECT_EQ(pc->currentPage(), 2);
    EXPECT_EQ(pc->sizeForNumberOfPages(3), (CGSize{39, 26}));
    pc->setCurrentPage(0);
    auto t = objc::make<CtlValueTarget>();
    pc->addTarget(t, SEL_("page:"), UIControlEventValueChanged);
    // The touch at x = 150 lies right of the middle of the 200-point control and moves one page
    // forward, from 0 to 1.
    pc->simulateTouchPath({{150, 13}});
    EXPECT_EQ(g_values, (std::vector<std::string>{"page 1"}));

    Strong<UIProgressView> pv = UIView::make<UIProgressView>(CGRectMake(0, 0, 100, 4));
    // Progress is held between 0 and 1, checked here from both sides.
    pv->setProgress(1.5f);
    EXPECT_EQ(pv->progress(), 1.0f);
    pv->setProgress(-1);
    EXPECT_EQ(pv->progress(), 0.0f);

    Strong<UIActivityIndicatorView> spinner = UIActivityIndicatorView::makeWithStyle(UIActivityIndicatorViewStyleLarge);
    EXPECT_EQ(spinner->frame().size, (CGSize{37, 37}));
    // A spinner that is not animating hides itself, so it starts hidden, appears with
    // startAnimating() and disappears again with stopAnimating().
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    // The animation is looked up by its key, so the spinner has to add and remove it under exactly
    // this name.
    EXPECT_TRUE(spinner->layer()->animationForKey("rotation"));
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_FALSE(spinner->layer()->animationForKey("rotation"));
}

TEST(PageControl, DrawsItsDotsWithTheDefaultTints) {
    // The default dot colour is made while drawing; it must live through the draw.
    Strong<UIPageControl> pc = UIView::make<UIPageControl>(CGRectMake(0, 0, 200, 26));
    // A black background makes the blend easy to work out: 0.35 × 255 is about 89 for the dots
    // that are not current.
    pc->setBackgroundColor(UIColor::blackColor());
    pc->setNumberOfPages(3);
    pc->setCurrentPage(0);
    CGImageRef image = LSRenderLayer(pc->layer(), 1);
    ASSERT_NE(image, nullptr);
    std::vector<CGRect> dots = pc->indicatorFrames();
    ASSERT_EQ(dots.size(), 3u);
    // The image is rendered at scale 1, so a point in the control is also a pixel index and the
    // centre of a dot can be read directly.
    auto centre = [&](size_t i) {
        return CGImageGetPixel(image, static_cast<size_t>(CGRectGetMidX(dots[i])), static_cast<size_t>(CGRectGetMidY(dots[i])));
    };
    // The current dot is white; the others white at alpha 0.35 over black.
    EXPECT_GE(centre(0).r, 250);
    EXPECT_NEAR(centre(1).r, 89, 3);
}
