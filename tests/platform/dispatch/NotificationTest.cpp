/*
 * Checks how the notification centre delivers: when and on which thread an observer is called,
 * which posts reach it, and what ends its registration. Block observers are added with an optional
 * name, object and queue, and the token they return is what removal takes. Selector observers go
 * through a small class whose methods are registered with the runtime by name. Deliveries to the
 * main queue wait until the test drains it, while those without a queue happen inside the post.
 * The tests share the default centre, so whatever one adds must be gone when it ends; two of them
 * check that the observer count is back at zero.
 */
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSOperation.h"
#include "platform/foundation/NSRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class NotificationTestObserver : public NSObject {
    OBJC_CLASS(NotificationTestObserver)
public:
    // Strong references keep each notification alive after the post, so a test can look at it
    // later.
    std::vector<Strong<NSNotification>> received;
    // Counts the calls of the method that takes no notification.
    int bare = 0;
};

static void NotificationTestObserver_changed(NotificationTestObserver* self, SEL, NSNotification* n) {
    self->received.emplace_back(n);
}
// Takes only the receiver and the selector, so the centre has to cope with a method that has no
// place for the notification.
static void NotificationTestObserver_bare(NotificationTestObserver* self, SEL) { ++self->bare; }

// The colon in "changed:" marks a method with one argument; "bare" has none.
OBJC_CLASS_IMPL(NotificationTestObserver, NSObject) {
    objc::class_addMethod(cls, SEL_("changed:"), &NotificationTestObserver_changed);
    objc::class_addMethod(cls, SEL_("bare"), &NotificationTestObserver_bare);
}

namespace {

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override { LSPlatformUseVirtualClock(); }
    // A plain pointer to the shared centre, which the fixture does not own.
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
};

} // namespace

TEST_F(NotificationTest, NamesAreTheirOwnText) {
    for (const char* name : {UIApplicationDidEnterBackgroundNotification, UIApplicationWillEnterForegroundNotification,
                             UIApplicationDidBecomeActiveNotification, UIApplicationWillResignActiveNotification,
                             UIApplicationUserDidTakeScreenshotNotification, UIScreenCapturedDidChangeNotification,
                             UIApplicationDidReceiveMemoryWarningNotification})
        EXPECT_TRUE(std::string(name).ends_with("Notification")) << name;
    // The constant's text is its own identifier, so a post that spells the name out as a string
    // matches it.
    EXPECT_STREQ(UIScreenCapturedDidChangeNotification, "UIScreenCapturedDidChangeNotification");
}

TEST_F(NotificationTest, MainQueueObserverIsCalledOnTheNextTurnNotDuringThePost) {
    std::vector<std::string> log;
    auto sender = objc::make<NSObject>();
    auto info = NSDictionary::fromPairs({{"k", NSString::make("v")}});
    // A null object accepts posts from any sender. The main operation queue puts the call off
    // until that queue is drained.
    Strong<NSObject> token = center->addObserverForName(
        UIApplicationUserDidTakeScreenshotNotification, nullptr, NSOperationQueue::mainQueue(), [&](NSNotification* n) {
            log.push_back(std::string("observer:") + n->name()->UTF8String());
            EXPECT_EQ(n->object(), sender.get());
            // In a lambda this assertion leaves only the lambda, but that is enough to keep the
            // next line from using a null dictionary.
            ASSERT_TRUE(n->userInfo());
            EXPECT_TRUE(n->userInfo()->objectForKey("k")->isEqual(NSString::make("v")));
            EXPECT_TRUE(NSThread::isMainThread());
        });
    // The test is on the main thread already, and still the block does not run inside this call:
    // "posted" is logged first.
    center->postNotificationName(UIApplicationUserDidTakeScreenshotNotification, sender, info);
    log.push_back("posted");
    LSPlatformDrainMainQueue();
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "observer:UIApplicationUserDidTakeScreenshotNotification"}));
    center->removeObserver(token);
}

TEST_F(NotificationTest, ObserverWithoutQueueIsCalledDuringThePostOnThePostingThread) {
    std::vector<std::string> log;
    // The second null is the queue: without one, the block runs before the post returns, so
    // "observer" comes first.
    Strong<NSObject> token = center->addObserverForName(UIApplicationDidEnterBackgroundNotification, nullptr, nullptr,
                                                        [&](NSNotification*) { log.push_back("observer"); });
    center->postNotificationName(UIApplicationDidEnterBackgroundNotification, nullptr);
    log.push_back("posted");
    EXPECT_EQ(log, (std::vector<std::string>{"observer", "posted"}));

    std::atomic<bool> onPoster{false};
    Strong<NSObject> bgToken = center->addObserverForName("LSBackgroundPost", nullptr, nullptr, [&](NSNotification*) {
        onPoster = !NSThread::isMainThread();
    });
    dispatch_sync(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), [] {});
    // The post comes from a thread of its own, and the block runs on that thread. Joining at once
    // means the block has finished before `onPoster` is read or goes out of scope.
    std::thread([&] { center->postNotificationName("LSBackgroundPost", nullptr); }).join();
    EXPECT_TRUE(onPoster.load());
    center->removeObserver(token);
    center->removeObserver(bgToken);
}

TEST_F(NotificationTest, RemovedTokenGetsNothingNotEvenAQueuedDelivery) {
    int calls = 0;
    Strong<NSObject> token = center->addObserverForName(UIApplicationDidBecomeActiveNotification, nullptr,
                                                        NSOperationQueue::mainQueue(), [&](NSNotification*) { ++calls; });
    center->postNotificationName(UIApplicationDidBecomeActiveNotification, nullptr);
    LSPlatformDrainMainQueue();
    EXPECT_EQ(calls, 1);

    // The delivery is already queued when the token is removed, so removal must also be honoured
    // at the time of delivery. The post after the removal finds no observer at all, and the count
    // stays at 1.
    center->postNotificationName(UIApplicationDidBecomeActiveNotification, nullptr);
    center->removeObserver(token);
    LSPlatformDrainMainQueue();
    center->postNotificationName(UIApplicationDidBecomeActiveNotification, nullptr);
    LSPlatformDrainMainQueue();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center->observerCount(), 0u);
}

TEST_F(NotificationTest, NameAndObjectFilter) {
    auto a = objc::make<NSObject>();
    auto b = objc::make<NSObject>();
    std::vector<std::string> log;
    // Needs both the name and the sender `a` to match.
    auto onlyA = center->addObserverForName("LSFilterTest", a, nullptr, [&](NSNotification*) { log.push_back("onlyA"); });
    // A null name accepts every name, here only from `b`.
    auto anyName = center->addObserverForName(nullptr, b, nullptr, [&](NSNotification* n) {
        log.push_back(std::string("anyName:") + n->name()->UTF8String());
    });
    center->postNotificationName("LSFilterTest", a);
    center->postNotificationName("LSFilterTest", b);
    center->postNotificationName("LSOther", b);
    // Matches neither observer: the name rules out the first and the sender rules out the second.
    // Four posts therefore give three entries.
    center->postNotificationName("LSOther", a);
    EXPECT_EQ(log, (std::vector<std::string>{"onlyA", "anyName:LSFilterTest", "anyName:LSOther"}));
    center->removeObserver(onlyA);
    center->removeObserver(anyName);
}

TEST_F(NotificationTest, SelectorObserverIsHeldWeaklyAndCanTakeNoArgument) {
    // Watches the observer without keeping it alive, to show whether anything else still does.
    Weak<NotificationTestObserver> weak;
    {
        auto observer = objc::make<NotificationTestObserver>();
        weak = observer.get();
        // The same object is registered twice for one name with different selectors; a single post
        // calls both methods.
        center->addObserver(observer, SEL_("changed:"), UIApplicationWillResignActiveNotification, nullptr);
        center->addObserver(observer, SEL_("bare"), UIApplicationWillResignActiveNotification, nullptr);
        center->postNotificationName(UIApplicationWillResignActiveNotification, nullptr);
        ASSERT_EQ(observer->received.size(), 1u);
        EXPECT_STREQ(observer->received[0]->name()->UTF8String(), "UIApplicationWillResignActiveNotification");
        EXPECT_EQ(observer->bare, 1);
        observer->received.clear();
    }
    EXPECT_TRUE(weak.expired()) << "the centre does not retain its observers";
    // Posting after the observer has gone must skip it without touching the freed object. Neither
    // of its two registrations counts any more, though nobody removed them.
    center->postNotificationName(UIApplicationWillResignActiveNotification, nullptr);
    EXPECT_EQ(center->observerCount(), 0u);
}

TEST_F(NotificationTest, RemoveObserverByNameLeavesOtherNames) {
    auto observer = objc::make<NotificationTestObserver>();
    center->addObserver(observer, SEL_("bare"), "LSOne", nullptr);
    center->addObserver(observer, SEL_("bare"), "LSTwo", nullptr);
    // Takes out only the registration for "LSOne"; the null object does not narrow it further. Of
    // the two posts that follow, just "LSTwo" arrives, so the count is 1.
    center->removeObserver(observer, "LSOne", nullptr);
    center->postNotificationName("LSOne", nullptr);
    center->postNotificationName("LSTwo", nullptr);
    EXPECT_EQ(observer->bare, 1);
    // Without a name, removal covers whatever registrations the observer has left, so the last
    // post changes nothing.
    center->removeObserver(observer);
    center->postNotificationName("LSTwo", nullptr);
    EXPECT_EQ(observer->bare, 1);
}
