// The weak-target proxy: messages reach the target while it lives and are
// swallowed after, and a display link or timer driven through the proxy lets
// its target go.

#include "lustrine/ui/LSWeakProxy.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSTimer.h"
#include "platform/coregraphics/CGGeometry.h"
#include "platform/quartzcore/CADisplayLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class Animated : public NSObject {
    OBJC_CLASS(Animated)
public:
    NSInteger ticks = 0;
    CGRect lastFrame = CGRectZero;
    Strong<NSObject> lastSender;
    static int alive;
    Animated() { ++alive; }
    ~Animated() override { --alive; }
};
int Animated::alive = 0;

NSInteger Animated_sum(Animated*, SEL, NSInteger a, NSInteger b) { return a + b; }
Strong<NSString> Animated_title(Animated*, SEL) { return NSStr("title"); }
double Animated_scaleFrame(Animated* self, SEL, CGRect frame, double factor) {
    self->lastFrame = frame;
    return frame.size.width * factor;
}
bool Animated_isReady(Animated*, SEL) { return true; }
void Animated_tick(Animated* self, SEL, NSObject* sender) {
    ++self->ticks;
    self->lastSender = sender;
}

} // namespace

OBJC_CLASS_IMPL(Animated, NSObject) {
    objc::class_addMethod(cls, SEL_("sum:with:"), &Animated_sum);
    objc::class_addMethod(cls, SEL_("title"), &Animated_title);
    objc::class_addMethod(cls, SEL_("scaleFrame:by:"), &Animated_scaleFrame);
    objc::class_addMethod(cls, SEL_("isReady"), &Animated_isReady);
    objc::class_addMethod(cls, SEL_("tick:"), &Animated_tick);
}

namespace {

class LSWeakProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        Animated::alive = 0;
    }
};

/// What each kind of message answers through a proxy, as text, so that one
/// table covers integer, object, struct-argument and boolean messages.
struct Message {
    const char* name;
    std::function<std::string(NSObject* proxy)> send;
    std::string live;  // answer while the target lives
    std::string gone;  // answer once it is released
};

const Message kMessages[] = {
    {"integer result with two arguments",
     [](NSObject* p) { return std::to_string(objc::msg<NSInteger(NSInteger, NSInteger)>(p, SEL_("sum:with:"), 40, 2)); }, "42",
     "0"},
    {"object result",
     [](NSObject* p) {
         Strong<NSString> s = objc::send<Strong<NSString>>(p, SEL_("title"));
         return s ? s->str() : std::string("nil");
     },
     "title", "nil"},
    {"struct argument, double result",
     [](NSObject* p) {
         return std::to_string(objc::msg<double(CGRect, double)>(p, SEL_("scaleFrame:by:"), CGRectMake(0, 0, 10, 5), 1.5));
     },
     std::to_string(15.0), std::to_string(0.0)},
    {"boolean result", [](NSObject* p) { return objc::send<bool>(p, SEL_("isReady")) ? "YES" : "NO"; }, "YES", "NO"},
    {"responds to a target selector",
     [](NSObject* p) { return objc::respondsToSelector(p, SEL_("title")) ? "YES" : "NO"; }, "YES", "NO"},
};

TEST_F(LSWeakProxyTest, ForwardsWhileTheTargetLivesAndSwallowsAfter) {
    auto target = objc::make<Animated>();
    // Made through the runtime, as the class method is sent.
    Strong<LSWeakProxy> proxy =
        objc::msg<Strong<LSWeakProxy>(NSObject*)>(LSWeakProxy::class_(), SEL_("proxyWithTarget:"), target.get());
    ASSERT_TRUE(proxy);
    for (const Message& m : kMessages) EXPECT_EQ(m.send(proxy.get()), m.live) << m.name;
    EXPECT_EQ(target->lastFrame.size.width, 10);

    target.reset();
    ASSERT_EQ(Animated::alive, 0) << "the proxy must not keep its target";
    EXPECT_FALSE(proxy->target());
    for (const Message& m : kMessages) {
        std::string answer;
        EXPECT_NO_THROW(answer = m.send(proxy.get())) << m.name;
        EXPECT_EQ(answer, m.gone) << m.name;
    }
    // A selector no class implements is swallowed the same way.
    EXPECT_NO_THROW(objc::send<void>(proxy.get(), SEL_("neverImplemented:"), 3));
}

TEST_F(LSWeakProxyTest, NilTargetForwardsToNothing) {
    Strong<LSWeakProxy> proxy = LSWeakProxy::proxyWithTarget(nullptr);
    ASSERT_TRUE(proxy);
    for (const Message& m : kMessages) EXPECT_EQ(m.send(proxy.get()), m.gone) << m.name;
}

TEST_F(LSWeakProxyTest, SlowPathSignatureIsThatOfInit) {
    Strong<LSWeakProxy> proxy = LSWeakProxy::proxyWithTarget(nullptr);
    const std::string init = objc::method_getTypeEncoding(NSObject::class_(), SEL_("init"));
    for (SEL sel : {SEL_("sum:with:"), SEL_("scaleFrame:by:"), SEL_("anything")}) {
        Strong<NSString> signature =
            objc::msg<Strong<NSString>(SEL)>(proxy.get(), SEL_("methodSignatureForSelector:"), sel);
        ASSERT_TRUE(signature) << objc::sel_getName(sel);
        EXPECT_EQ(signature->str(), init) << objc::sel_getName(sel);
    }
}

/// Something that keeps sending tick: to its target until it is invalidated.
struct Driver {
    const char* name;
    std::function<Strong<NSObject>(NSObject* target)> start;
    std::function<void(NSObject* driver)> invalidate;
};

const Driver kDrivers[] = {
    {"display link at 4 fps",
     [](NSObject* target) -> Strong<NSObject> {
         Strong<CADisplayLink> link = CADisplayLink::displayLinkWithTarget(target, SEL_("tick:"));
         link->setPreferredFramesPerSecond(4);
         link->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
         return link;
     },
     [](NSObject* d) { objc::as<CADisplayLink>(d)->invalidate(); }},
    {"repeating timer every 0.25 s",
     [](NSObject* target) -> Strong<NSObject> {
         return NSTimer::scheduledTimerWithTimeInterval(0.25, target, SEL_("tick:"), nullptr, true);
     },
     [](NSObject* d) { objc::as<NSTimer>(d)->invalidate(); }},
};

TEST_F(LSWeakProxyTest, DriverThroughTheProxyDoesNotKeepItsTargetAlive) {
    for (const Driver& driver : kDrivers) {
        SCOPED_TRACE(driver.name);
        auto target = objc::make<Animated>();
        Weak<Animated> watch(target.get());
        Strong<LSWeakProxy> proxy = LSWeakProxy::proxyWithTarget(target.get());
        Strong<NSObject> running = driver.start(proxy.get());
        proxy.reset();  // the driver holds the only reference to the proxy

        LSPlatformAdvanceClock(1.01);
        EXPECT_EQ(target->ticks, 4);
        // The target receives the driver itself as the argument.
        EXPECT_EQ(target->lastSender.get(), running.get());

        target.reset();
        EXPECT_TRUE(watch.expired()) << "the driver kept its target alive";
        EXPECT_EQ(Animated::alive, 0);

        // Firing into the proxy after the target is gone is harmless.
        EXPECT_NO_THROW(LSPlatformAdvanceClock(1.01));
        driver.invalidate(running.get());
        EXPECT_NO_THROW(LSPlatformAdvanceClock(1));
    }
}

TEST_F(LSWeakProxyTest, DisplayLinkKeepsFiringIntoTheProxyUntilInvalidated) {
    auto target = objc::make<Animated>();
    Strong<CADisplayLink> link = CADisplayLink::displayLinkWithTarget(LSWeakProxy::proxyWithTarget(target.get()),
                                                                      SEL_("tick:"));
    link->setPreferredFramesPerSecond(4);
    link->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    LSPlatformAdvanceClock(0.51);
    target.reset();
    const uint64_t before = link->tickCount();
    LSPlatformAdvanceClock(1.01);
    EXPECT_EQ(link->tickCount(), before + 4) << "the link keeps ticking without a target behind the proxy";
    link->invalidate();
    LSPlatformAdvanceClock(1);
    EXPECT_EQ(link->tickCount(), before + 4);
}

} // namespace
