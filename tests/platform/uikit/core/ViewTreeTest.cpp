/*
 * Checks the view tree: autoresizing, layout passes, tag search, subview order, coordinate
 * conversion, hit testing, lifecycle calls, safe areas and a hooked setter. Tests about call order
 * use a class built at run time whose methods append to a shared trace, which is cleared after the
 * tree is built so that just the step under test is compared. The other tests use plain views and
 * compare frames, pointers or insets. Layout marks are handled either by draining the main queue
 * or by asking for layout directly. Tests that need a window set up the application themselves,
 * since the fixture only switches to the virtual clock and empties the trace.
 */
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// A null view becomes "nil", so that leaving a superview can be written in the trace as well as
// joining one.
std::string name(UIView* v) { return v ? std::to_string(v->tag()) : "nil"; }

// A view class made at run time, as host classes are, that records its calls.
void Trace_willMoveToSuperview(UIView* self, SEL, UIView* v) { trace().push_back(name(self) + ".willMoveToSuperview:" + name(v)); }
void Trace_didMoveToSuperview(UIView* self, SEL) { trace().push_back(name(self) + ".didMoveToSuperview"); }
// The window is written as a fixed "w" instead of its tag; the tests use one window at a time, so
// only its presence matters.
void Trace_willMoveToWindow(UIView* self, SEL, UIWindow* w) { trace().push_back(name(self) + ".willMoveToWindow:" + (w ? "w" : "nil")); }
void Trace_didMoveToWindow(UIView* self, SEL) { trace().push_back(name(self) + ".didMoveToWindow"); }
void Trace_didAddSubview(UIView* self, SEL, UIView* v) { trace().push_back(name(self) + ".didAddSubview:" + name(v)); }
void Trace_willRemoveSubview(UIView* self, SEL, UIView* v) { trace().push_back(name(self) + ".willRemoveSubview:" + name(v)); }
// Like the other recorders, this one replaces the inherited method for the class and does not call
// on to UIView's version.
void Trace_layoutSubviews(UIView* self, SEL) { trace().push_back(name(self) + ".layoutSubviews"); }

// Built once and kept, so later tests reuse the registered class. The number of colons in a
// selector has to match the arguments its function takes after self and SEL.
Class traceViewClass() {
    static Class cls = [] {
        Class c = objc::objc_allocateClassPair(UIView::class_(), "LSTestTraceView");
        objc::class_addMethod(c, SEL_("willMoveToSuperview:"), &Trace_willMoveToSuperview);
        objc::class_addMethod(c, SEL_("didMoveToSuperview"), &Trace_didMoveToSuperview);
        objc::class_addMethod(c, SEL_("willMoveToWindow:"), &Trace_willMoveToWindow);
        objc::class_addMethod(c, SEL_("didMoveToWindow"), &Trace_didMoveToWindow);
        objc::class_addMethod(c, SEL_("didAddSubview:"), &Trace_didAddSubview);
        objc::class_addMethod(c, SEL_("willRemoveSubview:"), &Trace_willRemoveSubview);
        objc::class_addMethod(c, SEL_("layoutSubviews"), &Trace_layoutSubviews);
        objc::objc_registerClassPair(c);
        return c;
    }();
    return cls;
}

// The default frame is not empty, so a test can give a view a different size and expect it to be
// marked for layout.
Strong<UIView> traceView(NSInteger tag, CGRect frame = CGRectMake(0, 0, 100, 100)) {
    Strong<UIView> v = UIView::makeOfClass(traceViewClass(), frame);
    v->setTag(tag);
    return v;
}

class ViewTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        trace().clear();
    }
};

// Proportional shares such as 100 * 100 / 180 have no exact binary form, so frames are compared
// within 1e-9 rather than for equality.
bool near(const CGRect& a, const CGRect& b) {
    return std::fabs(a.origin.x - b.origin.x) < 1e-9 && std::fabs(a.origin.y - b.origin.y) < 1e-9 &&
           std::fabs(a.size.width - b.size.width) < 1e-9 && std::fabs(a.size.height - b.size.height) < 1e-9;
}

} // namespace

TEST_F(ViewTreeTest, AutoresizingSharesTheChangeAmongFlexibleParts) {
    // Superview 200 × 100 grows to 300 × 160; the child sits at (20, 10, 100, 40).
    struct Case {
        UIViewAutoresizing mask;
        CGRect expected;
    };
    // The parent grows by 100 across and 60 down, and a part the mask does not name keeps its
    // size. A flexible left margin alone takes the whole 100, moving x from 20 to 120. A flexible
    // right margin alone gives the same frame as no mask, because the space added to the right of
    // the child is not part of its frame.
    const Case cases[] = {
        {UIViewAutoresizingNone, CGRectMake(20, 10, 100, 40)},
        {UIViewAutoresizingFlexibleWidth, CGRectMake(20, 10, 200, 40)},
        {UIViewAutoresizingFlexibleLeftMargin, CGRectMake(120, 10, 100, 40)},
        {UIViewAutoresizingFlexibleRightMargin, CGRectMake(20, 10, 100, 40)},
        // Left margin 20 and right margin 80 share 100 as 20 : 80.
        {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin, CGRectMake(40, 10, 100, 40)},
        // Width 100 and right margin 80 share 100 as 100 : 80.
        {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin, CGRectMake(20, 10, 100 + 100 * 100.0 / 180, 40)},
        {UIViewAutoresizingFlexibleHeight, CGRectMake(20, 10, 100, 100)},
        {UIViewAutoresizingFlexibleTopMargin, CGRectMake(20, 70, 100, 40)},
        // Top 10, height 40, bottom 50 share 60 as 10 : 40 : 50.
        {UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleHeight | UIViewAutoresizingFlexibleBottomMargin,
         CGRectMake(20, 16, 100, 64)},
        {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight, CGRectMake(20, 10, 200, 100)},
    };
    // Parent and child are made anew for each mask, so one resize never builds on the result of
    // another.
    for (const Case& c : cases) {
        Strong<UIView> parent = UIView::make(CGRectMake(0, 0, 200, 100));
        Strong<UIView> child = UIView::make(CGRectMake(20, 10, 100, 40));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame(CGRectMake(0, 0, 300, 160));
        EXPECT_TRUE(near(child->frame(), c.expected)) << "mask " << c.mask << ": " << NSStringFromCGRect(child->frame());
    }
}

TEST_F(ViewTreeTest, AutoresizingSplitsEquallyWhenFlexiblePartsAreZeroAndIsOffWhenDisabled) {
    Strong<UIView> parent = UIView::make(CGRectMake(0, 0, 100, 100));
    Strong<UIView> child = UIView::make(CGRectMake(0, 0, 100, 100));
    // Both flexible margins are 0 wide, so there is no proportion to divide by. The growth of 40
    // is split evenly instead, 20 to each side. Resizing through the bounds counts just as
    // resizing through the frame does.
    child->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    parent->addSubview(child);
    parent->setBounds(CGRectMake(0, 0, 140, 100));
    EXPECT_EQ(child->frame(), CGRectMake(20, 0, 100, 100));

    // With autoresizing off, a further growth of 160 leaves the child where the earlier resize put
    // it, although its mask is unchanged.
    parent->setAutoresizesSubviews(false);
    parent->setBounds(CGRectMake(0, 0, 300, 100));
    EXPECT_EQ(child->frame(), CGRectMake(20, 0, 100, 100));
}

TEST_F(ViewTreeTest, LayoutPassRunsSuperviewBeforeSubviewsWhenTheLoopTurns) {
    UIApplication::setUp();
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    Strong<UIView> a = traceView(1), b = traceView(2), c = traceView(3);
    window->addSubview(a);
    a->addSubview(b);
    b->addSubview(c);
    // Building the tree marks views for layout too. This pass uses those marks up, so the trace
    // afterwards holds just what the test marks itself.
    LSPlatformDrainMainQueue();
    trace().clear();

    // The child is marked before its ancestor on purpose: the pass must follow the tree, not the
    // order of marking. View 2 lies between them unmarked and is not laid out.
    c->setNeedsLayout();
    a->setNeedsLayout();
    EXPECT_TRUE(trace().empty());  // nothing until the loop turns
    LSPlatformDrainMainQueue();
    EXPECT_EQ(trace(), (std::vector<std::string>{"1.layoutSubviews", "3.layoutSubviews"}));

    trace().clear();
    LSPlatformDrainMainQueue();
    EXPECT_TRUE(trace().empty());  // a pass clears the marks
}

TEST_F(ViewTreeTest, LayoutIfNeededRunsNowFromTheHighestMarkedAncestor) {
    Strong<UIView> a = traceView(1), b = traceView(2), c = traceView(3);
    a->addSubview(b);
    b->addSubview(c);
    // Clears the marks left by building the tree. There is no window here, so a direct layout
    // request has to work on a detached tree.
    a->layoutIfNeeded();
    trace().clear();

    c->layoutIfNeeded();
    EXPECT_TRUE(trace().empty());
    b->setNeedsLayout();
    c->setNeedsLayout();
    // The request goes to c, but its superview b is marked too, so layout starts at b and c
    // follows. View a is not marked and is left alone.
    c->layoutIfNeeded();
    EXPECT_EQ(trace(), (std::vector<std::string>{"2.layoutSubviews", "3.layoutSubviews"}));

    trace().clear();
    // Only b changes size. Its child c has no autoresizing mask, so it keeps its size, gets no
    // mark and is absent from the trace.
    b->setFrame(CGRectMake(0, 0, 50, 50));  // a new size marks the view
    b->layoutIfNeeded();
    EXPECT_EQ(trace(), (std::vector<std::string>{"2.layoutSubviews"}));
}

TEST_F(ViewTreeTest, ViewWithTagSearchesDepthFirstSelfFirstWithSixtyFourBitTags) {
    Strong<UIView> root = UIView::make();
    Strong<UIView> first = UIView::make(), deep = UIView::make(), second = UIView::make();
    root->addSubview(first);
    first->addSubview(deep);
    root->addSubview(second);
    // This value is above 2147483647, the largest signed 32-bit number, so it would turn negative
    // if a tag were narrowed to 32 bits on the way.
    deep->setTag(0xABCDEF09);
    second->setTag(0xABCDEF09);
    EXPECT_EQ(root->viewWithTag(0xABCDEF09), deep.get());  // the first subtree before the next sibling
    // The root now carries the same tag as two of its descendants and must win, as a view is
    // compared before its subviews.
    root->setTag(0xABCDEF09);
    EXPECT_EQ(root->viewWithTag(0xABCDEF09), root.get());
    second->setTag(2882342403);
    EXPECT_EQ(second->tag(), 2882342403);
    EXPECT_EQ(root->viewWithTag(2882342403), second.get());
    // Adding 2^32 leaves the low 32 bits as they were, so a search that compared only those bits
    // would wrongly find second.
    EXPECT_EQ(root->viewWithTag(2882342403 + (1L << 32)), nullptr);
    // Reading the tag by key must box it at full width as well.
    EXPECT_EQ(objc::unboxInt64(root->valueForKey("tag")), 0xABCDEF09);
}

TEST_F(ViewTreeTest, SubviewOrderingOperationsKeepLayersInStep) {
    Strong<UIView> p = UIView::make();
    Strong<UIView> v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = UIView::make();
        v[i]->setTag(i);
    }
    // Lists the subviews from back to front as digits, builds the same list from the sublayers by
    // matching layer pointers, and expects the two to agree. Every check of the order therefore
    // also checks the layers.
    auto order = [&] {
        std::string s;
        for (const auto& sv : p->subviews()) s += std::to_string(sv->tag());
        std::string l;
        for (const auto& layer : p->layer()->sublayers()) {
            for (int i = 0; i < 4; ++i) {
                if (layer.get() == v[i]->layer()) l += std::to_string(i);
            }
        }
        EXPECT_EQ(s, l) << "layers out of step";
        return s;
    };
    p->addSubview(v[0]);
    p->addSubview(v[1]);
    p->insertSubview(v[2], 0);
    EXPECT_EQ(order(), "201");
    // Above means directly after the named sibling: 3 goes between 2 and 0, turning 201 into 2301.
    p->insertSubviewAbove(v[3], v[2]);
    EXPECT_EQ(order(), "2301");
    p->bringSubviewToFront(v[2]);
    EXPECT_EQ(order(), "3012");
    p->sendSubviewToBack(v[1]);
    EXPECT_EQ(order(), "1302");
    p->exchangeSubviewAtIndex(0, 3);
    EXPECT_EQ(order(), "2301");
    // View 1 is already a subview, so this moves it instead of adding it twice: 2301 without 1 is
    // 230, and 1 placed before 3 gives 2130.
    p->insertSubviewBelow(v[1], v[3]);
    EXPECT_EQ(order(), "2130");
    // An index past the end is accepted and means the front: 2130 without 2 is 130, and 2 goes
    // last, giving 1302.
    p->insertSubview(v[2], 99);
    EXPECT_EQ(order(), "1302");
    v[3]->removeFromSuperview();
    EXPECT_EQ(order(), "102");
    EXPECT_EQ(v[3]->superview(), nullptr);
    EXPECT_TRUE(v[0]->isDescendantOfView(p.get()));
    EXPECT_FALSE(p->isDescendantOfView(v[0].get()));
}

TEST_F(ViewTreeTest, ConvertRectAcrossNestedAndTransformedViews) {
    UIApplication::setUp();
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    Strong<UIView> outer = UIView::make(CGRectMake(10, 20, 200, 200));
    Strong<UIView> inner = UIView::make(CGRectMake(5, 5, 100, 100));
    window->addSubview(outer);
    outer->addSubview(inner);
    outer->setBounds(CGRectMake(0, 30, 200, 200));  // scrolled by 30

    // A null target stands for the window. The point (0, 0) of inner is (5, 5) in outer; taking
    // off the bounds origin (0, 30) gives (5, -25), and adding the frame origin (10, 20) gives
    // (15, -5).
    EXPECT_EQ(inner->convertRectToView(CGRectMake(0, 0, 10, 10), nullptr), CGRectMake(15, -5, 10, 10));
    EXPECT_EQ(inner->convertPointFromView(CGPointMake(15, -5), nullptr), CGPointMake(0, 0));
    EXPECT_EQ(window->convertRectToView(CGRectMake(15, -5, 10, 10), inner.get()), CGRectMake(0, 0, 10, 10));

    // Scaling by 2 around the centre (110, 120) of the outer view's frame.
    outer->setBounds(CGRectMake(0, 0, 200, 200));
    outer->setTransform(CGAffineTransformMakeScale(2, 2));
    EXPECT_EQ(outer->frame(), CGRectMake(-90, -80, 400, 400));
    // The point (5, 5) in outer lies (-95, -95) from its bounds centre (100, 100). Doubled, that
    // is (-190, -190), and from the centre (110, 120) it lands on (-80, -70). The size doubles
    // from 10 to 20.
    EXPECT_TRUE(near(inner->convertRectToView(CGRectMake(0, 0, 10, 10), window.get()), CGRectMake(-80, -70, 20, 20)));
    CGPoint back = inner->convertPointFromView(CGPointMake(-80, -70), window.get());
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST_F(ViewTreeTest, HitTestSkipsHiddenTransparentAndNonInteractiveViewsFrontToBack) {
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 100, 100));
    Strong<UIView> back = UIView::make(CGRectMake(0, 0, 100, 100));
    Strong<UIView> front = UIView::make(CGRectMake(0, 0, 50, 50));
    Strong<UIView> child = UIView::make(CGRectMake(40, 40, 30, 30));  // sticks out of front
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(child);
    EXPECT_EQ(root->hitTest(CGPointMake(10, 10), nullptr), front.get());
    // The deepest view wins: the point is inside both front and its child, and the child is
    // returned.
    EXPECT_EQ(root->hitTest(CGPointMake(45, 45), nullptr), child.get());
    EXPECT_EQ(root->hitTest(CGPointMake(60, 60), nullptr), back.get());  // outside front: its child is not reached
    front->setHidden(true);
    EXPECT_EQ(root->hitTest(CGPointMake(10, 10), nullptr), back.get());
    // Each condition is undone before the next is set, so each check shows that one condition
    // alone lets the touch through to back.
    front->setHidden(false);
    // An alpha this small counts as transparent although it is not zero.
    front->setAlpha(0.005);
    EXPECT_EQ(root->hitTest(CGPointMake(10, 10), nullptr), back.get());
    front->setAlpha(1);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest(CGPointMake(10, 10), nullptr), back.get());
    // The point lies outside the root's own bounds, so not even the root is returned.
    EXPECT_EQ(root->hitTest(CGPointMake(150, 10), nullptr), nullptr);
}

TEST_F(ViewTreeTest, LifecycleCallsComeInUIKitOrder) {
    UIApplication::setUp();
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    Strong<UIView> parent = traceView(1);
    Strong<UIView> view = traceView(2);
    Strong<UIView> child = traceView(3);
    // Neither view is in a window, so no window calls appear. The child hears about the move
    // first, and the superview is told last.
    view->addSubview(child);
    EXPECT_EQ(trace(), (std::vector<std::string>{"3.willMoveToSuperview:2", "3.didMoveToSuperview", "2.didAddSubview:3"}));

    window->addSubview(parent);
    trace().clear();
    parent->addSubview(view);
    // The window calls run through the whole moved subtree, with every "will" call before the
    // first "did" call. View 3 gets no superview calls, since its superview is still view 2.
    EXPECT_EQ(trace(), (std::vector<std::string>{"2.willMoveToSuperview:1", "2.willMoveToWindow:w", "3.willMoveToWindow:w",
                                                 "2.didMoveToWindow", "3.didMoveToWindow", "2.didMoveToSuperview",
                                                 "1.didAddSubview:2"}));
    trace().clear();
    view->removeFromSuperview();
    // On removal the old superview is told first, while the view is still its subview, and the
    // null superview and window are written as "nil".
    EXPECT_EQ(trace(), (std::vector<std::string>{"1.willRemoveSubview:2", "2.willMoveToSuperview:nil",
                                                 "2.willMoveToWindow:nil", "3.willMoveToWindow:nil", "2.didMoveToWindow",
                                                 "3.didMoveToWindow", "2.didMoveToSuperview"}));
    EXPECT_EQ(view->window(), nullptr);
}

TEST_F(ViewTreeTest, SafeAreaComesFromTheWindowForViewsThatReachItsEdges) {
    UIApplication::setUp();
    Strong<UIWindow> window = UIWindow::makeFullScreen();
    Strong<UIView> full = UIView::make(window->bounds());
    Strong<UIView> middle = UIView::make(CGRectMake(0, 100, 393, 100));
    Strong<UIView> top = UIView::make(CGRectMake(0, 20, 393, 100));
    window->addSubview(full);
    window->addSubview(middle);
    window->addSubview(top);
    EXPECT_EQ(window->safeAreaInsets(), UIEdgeInsetsMake(47, 0, 34, 0));
    EXPECT_EQ(full->safeAreaInsets(), UIEdgeInsetsMake(47, 0, 34, 0));
    EXPECT_EQ(middle->safeAreaInsets(), UIEdgeInsetsZero);
    // The view starts at y 20, so 47 - 20 = 27 of the top inset still overlaps it. The middle view
    // starts at 100, below the inset, and gets none.
    EXPECT_EQ(top->safeAreaInsets(), UIEdgeInsetsMake(27, 0, 0, 0));
    EXPECT_EQ(UIView::make()->safeAreaInsets(), UIEdgeInsetsZero);
}

TEST_F(ViewTreeTest, HookedSetFrameReachesSubclassesAndAutoresizing) {
    // The replacement has to be a plain function pointer, so its lambda cannot capture anything.
    // The original and the counter are static for that reason.
    static objc::Original<void(CGRect)> orig;
    static int calls = 0;
    MSHookMessageEx(UIView::class_(), SEL_("setFrame:"),
                    +[](UIView* self, SEL cmd, CGRect f) {
                        ++calls;
                        // Without this call the frame would never be stored, and the width check
                        // at the end would fail.
                        orig(self, cmd, f);
                    },
                    &orig);
    Strong<UIView> parent = traceView(1);
    Strong<UIView> child = UIView::make(CGRectMake(0, 0, 10, 10));
    child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    parent->addSubview(child);
    // Discards any calls made while the tree was built.
    calls = 0;
    // The parent's class is derived from UIView and does not define the setter itself, so it
    // reaches the hook by inheritance. Growing from 100 to 200 gives the child the whole 100, from
    // 10 to 110, and that resize must go through the same setter to be counted.
    parent->setFrame(CGRectMake(0, 0, 200, 100));
    EXPECT_EQ(calls, 2);  // the parent's, then the autoresized child's
    EXPECT_EQ(child->frame().size.width, 110);
}
