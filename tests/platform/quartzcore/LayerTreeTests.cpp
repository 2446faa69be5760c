// CALayer geometry, the sublayer tree, coordinate conversion, key-value
// coding and the hookable setters.

#include "platform/quartzcore/QuartzCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tolerance for results that may carry rounding from rotations, divisions or inversions. Values
// expected to come out exact are compared with EXPECT_EQ instead.
constexpr double kEps = 1e-9;

// Checks the four numbers separately but prints the whole rectangle on each failure, so one wrong
// edge can be read in context.
void expectRect(const CGRect& actual, const CGRect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kEps) << NSStringFromCGRect(actual);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kEps) << NSStringFromCGRect(actual);
    EXPECT_NEAR(actual.size.width, expected.size.width, kEps) << NSStringFromCGRect(actual);
    EXPECT_NEAR(actual.size.height, expected.size.height, kEps) << NSStringFromCGRect(actual);
}

// Lists the direct sublayers in stored order, which is what the tree tests compare after each
// operation.
std::vector<std::string> names(const CALayer* layer) {
    std::vector<std::string> out;
    for (const auto& s : layer->sublayers()) out.push_back(s->name());
    return out;
}

Strong<CALayer> named(const char* name) {
    auto l = CALayer::layer();
    l->setName(name);
    return l;
}

} // namespace

TEST(CALayerGeometry, FrameFollowsBoundsPositionAndAnchor) {
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(10, 20, 100, 50));
    expectRect(layer->bounds(), CGRectMake(0, 0, 100, 50));
    // The anchor starts at the middle of the layer, so the position is 10 + 100 / 2 = 60 and 20 +
    // 50 / 2 = 45.
    EXPECT_EQ(layer->position(), CGPointMake(60, 45));

    // Moving the anchor keeps the position, so the frame moves.
    layer->setAnchorPoint({0, 0});
    expectRect(layer->frame(), CGRectMake(60, 45, 100, 50));
    // The bounds origin shifts the content, not the frame.
    layer->setBounds(CGRectMake(5, 5, 100, 50));
    expectRect(layer->frame(), CGRectMake(60, 45, 100, 50));
    // Setting the frame now places the anchor (the top left corner) at its origin.
    layer->setFrame(CGRectMake(0, 0, 40, 30));
    EXPECT_EQ(layer->position(), CGPointMake(0, 0));
    // Setting the frame changes only the size of the bounds; their origin keeps the (5, 5) set
    // above.
    expectRect(layer->bounds(), CGRectMake(5, 5, 40, 30));
}

TEST(CALayerGeometry, FrameIsTheBoxAroundTheTransformedBounds) {
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(0, 0, 100, 50));
    layer->setTransform(CATransform3DMakeScale(2, 2, 1));
    // The position stays at (50, 25) and the box around it doubles to 200 by 100, so it starts at
    // 50 - 100 = -50 and 25 - 50 = -25.
    expectRect(layer->frame(), CGRectMake(-50, -25, 200, 100));
    layer->setTransform(CATransform3DMakeRotation(M_PI / 2, 0, 0, 1));
    // A quarter turn swaps the sides. The 50 by 100 box around (50, 25) starts at 50 - 25 = 25 and
    // 25 - 50 = -25.
    expectRect(layer->frame(), CGRectMake(25, -25, 50, 100));

    // Under a pure scale, setting the frame is exact.
    layer->setTransform(CATransform3DMakeScale(2, 0.5, 1));
    // The scale is divided out of the requested size: 80 / 2 = 40 wide and 20 / 0.5 = 40 high,
    // which are the bounds expected below.
    layer->setFrame(CGRectMake(10, 10, 80, 20));
    expectRect(layer->frame(), CGRectMake(10, 10, 80, 20));
    expectRect(layer->bounds(), CGRectMake(0, 0, 40, 40));
}

TEST(CALayerGeometry, ConvertsPointsAndRectsBetweenLayers) {
    auto root = CALayer::layer();
    root->setFrame(CGRectMake(0, 0, 400, 400));
    auto a = CALayer::layer();
    a->setFrame(CGRectMake(100, 50, 200, 200));
    auto b = CALayer::layer();
    b->setFrame(CGRectMake(10, 20, 50, 50));
    auto c = CALayer::layer();
    c->setFrame(CGRectMake(300, 300, 20, 20));
    root->addSublayer(a);
    a->addSublayer(b);
    root->addSublayer(c);

    // Each step up adds a frame origin: (1, 2) + (10, 20) + (100, 50) = (111, 72).
    EXPECT_EQ(b->convertPointToLayer({1, 2}, root), CGPointMake(111, 72));
    // Between branches the point goes through the shared root, then loses c's origin: 111 - 300 =
    // -189 and 72 - 300 = -228.
    EXPECT_EQ(b->convertPointToLayer({1, 2}, c), CGPointMake(-189, -228));
    EXPECT_EQ(c->convertPointFromLayer({1, 2}, b), CGPointMake(-189, -228));
    // With no target layer the result matches root's coordinates, because root is the top of this
    // tree and its own frame starts at (0, 0).
    EXPECT_EQ(b->convertPointToLayer({1, 2}, nullptr), CGPointMake(111, 72));
    expectRect(b->convertRectToLayer(CGRectMake(0, 0, 10, 10), root), CGRectMake(110, 70, 10, 10));
    expectRect(root->convertRectToLayer(CGRectMake(110, 70, 10, 10), b), CGRectMake(0, 0, 10, 10));

    // A scaled intermediate layer scales what passes through it.
    a->setTransform(CATransform3DMakeScale(2, 2, 1));
    // The scale works about a's position, (200, 150), so its 400 by 400 box now starts at (0,
    // -50). The origin of b lies at twice (10, 20) from there, giving (20, -10).
    CGPoint p = b->convertPointToLayer({0, 0}, root);
    EXPECT_NEAR(p.x, 0 + 2 * 10, kEps);
    EXPECT_NEAR(p.y, -50 + 2 * 20, kEps);
    CGPoint back = b->convertPointFromLayer(p, root);
    EXPECT_NEAR(back.x, 0, kEps);
    EXPECT_NEAR(back.y, 0, kEps);
}

TEST(CALayerGeometry, HitTestFindsTheFrontmostLayer) {
    auto root = CALayer::layer();
    root->setFrame(CGRectMake(0, 0, 100, 100));
    auto back = named("back");
    back->setFrame(CGRectMake(0, 0, 60, 60));
    auto front = named("front");
    front->setFrame(CGRectMake(40, 40, 60, 60));
    // The layer named front is added first, so at equal z positions back covers it. The point (50,
    // 50) lies inside both, which makes the order decide the first hit.
    root->addSublayer(front);
    root->addSublayer(back);
    EXPECT_EQ(root->hitTest({50, 50}), back.get());
    // A higher z position outweighs the sublayer order, so the same point now finds the other
    // layer.
    front->setZPosition(1);
    EXPECT_EQ(root->hitTest({50, 50}), front.get());
    // This point is below back and left of front, so the hit falls through to root itself. The
    // next one is outside root and finds nothing.
    EXPECT_EQ(root->hitTest({10, 90}), root.get());
    EXPECT_EQ(root->hitTest({150, 50}), nullptr);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({50, 50}), back.get());
}

TEST(CALayerTree, SublayerOperationsKeepOrderAndParents) {
    auto root = CALayer::layer();
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    root->addSublayer(a);
    root->addSublayer(b);
    root->insertSublayer(c, 0);
    EXPECT_EQ(names(root), (std::vector<std::string>{"c", "a", "b"}));
    // An index past the end is accepted and appends; only three sublayers exist at this point.
    root->insertSublayer(d, 99);
    EXPECT_EQ(names(root), (std::vector<std::string>{"c", "a", "b", "d"}));
    // The moved layer is already in the tree, so it must leave its old place before being
    // inserted, or it would appear twice.
    root->insertSublayerBelow(d, a);
    EXPECT_EQ(names(root), (std::vector<std::string>{"c", "d", "a", "b"}));
    root->insertSublayerAbove(c, b);
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "a", "b", "c"}));
    // Adding a sublayer again moves it to the front.
    root->addSublayer(d);
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "b", "c", "d"}));

    auto e = named("e");
    // The replacement takes over the index of the old layer, here 1, rather than going to the
    // front, and the old layer loses its parent.
    root->replaceSublayer(b, e);
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "e", "c", "d"}));
    EXPECT_EQ(b->superlayer(), nullptr);
    EXPECT_EQ(e->superlayer(), root.get());

    // A layer moved to another tree leaves the first one.
    auto other = CALayer::layer();
    other->addSublayer(c);
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "e", "d"}));
    EXPECT_EQ(c->superlayer(), other.get());

    a->removeFromSuperlayer();
    EXPECT_EQ(names(root), (std::vector<std::string>{"e", "d"}));
    EXPECT_EQ(a->superlayer(), nullptr);
}

TEST(CALayerTree, SublayersStayAliveWhileHeldAndParentsAreWeak) {
    Weak<CALayer> child;
    {
        auto root = CALayer::layer();
        {
            auto c = CALayer::layer();
            // A weak reference watches the layer without keeping it alive. After the inner block
            // only root holds it, so its end shows that root let go.
            child = c.get();
            root->addSublayer(c);
        }
        EXPECT_TRUE(child.lock());
    }
    EXPECT_FALSE(child.lock());

    auto survivor = CALayer::layer();
    {
        auto root = CALayer::layer();
        root->addSublayer(survivor);
    }
    // The child outlives its parent here, so the parent link must read as null and not point at a
    // destroyed layer.
    EXPECT_EQ(survivor->superlayer(), nullptr);
}

TEST(CALayerTree, MaskIsNotASublayer) {
    auto layer = CALayer::layer();
    auto mask = CALayer::layer();
    // The mask starts out as a sublayer so that setMask has to detach it. Its link to the masked
    // layer is then reported by maskOwner, not by superlayer.
    layer->addSublayer(mask);
    layer->setMask(mask);
    EXPECT_EQ(layer->mask(), mask.get());
    EXPECT_TRUE(layer->sublayers().empty());
    EXPECT_EQ(mask->superlayer(), nullptr);
    EXPECT_EQ(mask->maskOwner(), layer.get());
    layer->setMask(nullptr);
    EXPECT_EQ(mask->maskOwner(), nullptr);
}

namespace {
// Logs the name of each layer laid out, in order. The log belongs to the test and must be set
// before any layout runs, since the callback uses the pointer directly.
class LayoutDelegate : public NSObject {
    OBJC_CLASS(LayoutDelegate)
public:
    std::vector<std::string>* log = nullptr;
};
void LayoutDelegate_layout(LayoutDelegate* self, SEL, CALayer* layer) { self->log->push_back(layer->name()); }
} // namespace
OBJC_CLASS_IMPL(LayoutDelegate, NSObject) {
    objc::class_addMethod(cls, SEL_("layoutSublayersOfLayer:"), &LayoutDelegate_layout);
}

TEST(CALayerTree, LayoutRunsFromTheTopmostLayerThatNeedsIt) {
    LSPlatformUseVirtualClock();
    std::vector<std::string> log;
    auto delegate = objc::make<LayoutDelegate>();
    delegate->log = &log;
    auto root = named("root"), mid = named("mid"), leaf = named("leaf");
    for (auto* l : {root.get(), mid.get(), leaf.get()}) l->setDelegate(delegate);
    root->addSublayer(mid);
    mid->addSublayer(leaf);
    // Runs any layout that building the tree has queued, so that the cleared log holds only what
    // the steps below cause.
    LSPlatformDrainMainQueue();
    log.clear();

    leaf->setNeedsLayout();
    root->setNeedsLayout();
    // Called on leaf, yet root is laid out first because it is the topmost flagged ancestor. The
    // layer between them was not flagged and so is missing from the log.
    leaf->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"root", "leaf"}));
    EXPECT_FALSE(root->needsLayout());

    // A bounds change asks for layout, which the next turn of the main loop runs.
    log.clear();
    mid->setBounds(CGRectMake(0, 0, 10, 10));
    EXPECT_TRUE(mid->needsLayout());
    LSPlatformDrainMainQueue();
    EXPECT_EQ(log, (std::vector<std::string>{"mid"}));
}

TEST(CALayerKeyValueCoding, ReadsPropertiesAndStoresUnknownKeys) {
    auto layer = CAShapeLayer::layer();
    layer->setCornerRadius(7);
    layer->setName("ring");
    layer->setLineWidth(1.5);
    // The strong local keeps the boxed value alive while the raw pointer taken from it is in use.
    // The one-line reads further down rely on the temporary lasting to the end of the expression.
    Strong<NSObject> radiusValue = layer->valueForKey("cornerRadius");
    auto* radius = objc::as<NSNumber>(radiusValue.get());
    ASSERT_TRUE(radius);
    EXPECT_EQ(radius->doubleValue(), 7);
    Strong<NSObject> nameValue = layer->valueForKey("name");
    auto* name = objc::as<NSString>(nameValue.get());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->str(), "ring");
    EXPECT_EQ(objc::as<NSNumber>(layer->valueForKey("lineWidth"))->doubleValue(), 1.5);

    layer->setValueForKey(CANumber(0.25), "opacity");
    EXPECT_FLOAT_EQ(layer->opacity(), 0.25f);
    // A key that is no property of the layer is stored as given and read back, while one that was
    // never set reads as null.
    layer->setValueForKey(NSStr("x"), "lsCustomKey");
    EXPECT_EQ(objc::as<NSString>(layer->valueForKey("lsCustomKey"))->str(), "x");
    EXPECT_EQ(layer->valueForKey("neverSet"), nullptr);

    auto blur = CAFilter::filterWithType(kCAFilterColorSaturate);
    blur->setValueForKey(CANumber(1.6), "inputAmount");
    layer->setFilters({blur});
    Strong<NSObject> filtersValue = layer->valueForKey("filters");
    auto* filters = objc::as<NSArray>(filtersValue.get());
    ASSERT_TRUE(filters);
    ASSERT_EQ(filters->count(), 1u);
    // The filter's type can be read under the key "name", next to inputs such as the amount set
    // above.
    EXPECT_EQ(objc::as<NSString>(filters->objectAtIndex(0)->valueForKey("name"))->str(), "colorSaturate");
    EXPECT_EQ(objc::as<NSNumber>(filters->objectAtIndex(0)->valueForKey("inputAmount"))->doubleValue(), 1.6);
}

namespace {
// Filled in when the hook is installed. The hook calls through it, so it must be set before the
// hooked setter first runs.
Original<void(CGColorRef)> orig_CALayer_setBackgroundColor;
// Replaces the colour with a clear one for layers named "keepClear" only. The test does not take
// the hook out again, so this check lets every other layer keep its own colour.
void hook_CALayer_setBackgroundColor(CALayer* self, SEL cmd, CGColorRef color) {
    orig_CALayer_setBackgroundColor(self, cmd, self->name() == "keepClear" ? CGColorCreateGenericRGB(0, 0, 0, 0) : color);
}
} // namespace

TEST(CALayerHooks, SetBackgroundColorHookReachesSubclasses) {
    MSHookMessageEx(CALayer::class_(), objc::sel_registerName("setBackgroundColor:"), &hook_CALayer_setBackgroundColor,
                    &orig_CALayer_setBackgroundColor);
    auto gradient = CAGradientLayer::layer();
    // The name has to be set before the colour, because the hook reads it at the moment of the
    // call.
    gradient->setName("keepClear");
    gradient->setBackgroundColor(CGColorCreateGenericRGB(1, 0, 0, 1));
    EXPECT_EQ(gradient->backgroundColor()->alpha(), 0);
    auto plain = CALayer::layer();
    plain->setBackgroundColor(CGColorCreateGenericRGB(1, 0, 0, 1));
    EXPECT_EQ(plain->backgroundColor()->red(), 1);
}

TEST(CATransform3D, ComposesLikeCoreAnimation) {
    // The first argument applies first: (1, 1) scales to (2, 3), then moves to (12, 23). The other
    // order would give (22, 63).
    CATransform3D t = CATransform3DConcat(CATransform3DMakeScale(2, 3, 1), CATransform3DMakeTranslation(10, 20, 0));
    CGAffineTransform a = CATransform3DGetAffineTransform(t);
    EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, a), CGPointMake(12, 23));
    CGAffineTransform back = CATransform3DGetAffineTransform(CATransform3DInvert(t));
    CGPoint p = CGPointApplyAffineTransform({12, 23}, back);
    EXPECT_NEAR(p.x, 1, kEps);
    EXPECT_NEAR(p.y, 1, kEps);
    // Checks the sign convention as well as the angle, since b and c would trade signs if the
    // rotation ran the other way.
    CATransform3D r = CATransform3DMakeRotation(0.3, 0, 0, 1);
    CGAffineTransform ra = CATransform3DGetAffineTransform(r);
    CGAffineTransform expected = CGAffineTransformMakeRotation(0.3);
    EXPECT_NEAR(ra.a, expected.a, kEps);
    EXPECT_NEAR(ra.b, expected.b, kEps);
    EXPECT_NEAR(ra.c, expected.c, kEps);
    // CATransform3DScale puts the scale before the existing rotation. With unequal factors this
    // order matters: scaling after the turn would add shear, and the parts would not come back as
    // 2, 3 and 0.5.
    CATransformComponents c = CATransform3DDecompose(CATransform3DScale(CATransform3DMakeRotation(0.5, 0, 0, 1), 2, 3, 1));
    EXPECT_NEAR(c.scaleX, 2, kEps);
    EXPECT_NEAR(c.scaleY, 3, kEps);
    EXPECT_NEAR(c.rotationZ, 0.5, kEps);
}
