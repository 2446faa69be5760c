// Releasing objects: what dies because another object dies is destroyed after
// it, never inside it, so freeing takes no stack per level of nesting, and
// every such object is gone before the outer release returns.

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSValue.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>
#include <vector>

class ReleaseNode : public NSObject {
    OBJC_CLASS(ReleaseNode)
public:
    ReleaseNode() = default;
    ReleaseNode(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    ~ReleaseNode() override {
        if (!m_log) return;
        m_log->push_back(m_name);
        // A child this destructor lets go of reads as gone at once, even
        // though it is destroyed only after this destructor ends.
        if (m_children.empty()) return;
        Weak<NSObject> first = m_children.front().get();
        m_children.front().reset();
        m_log->push_back(first.lock() ? "first child still readable" : "first child gone");
    }

    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
    std::vector<Strong<NSObject>> m_children;
};

OBJC_CLASS_IMPL(ReleaseNode, NSObject) {}

namespace {

constexpr int kMillion = 1'000'000;

/// Runs `body` on a thread with a 512 KB stack, as the phone's background
/// threads have.
void onSmallStack(void (*body)()) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, [](void* arg) -> void* {
        reinterpret_cast<void (*)()>(arg)();
        return nullptr;
    }, reinterpret_cast<void*>(body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST(Release, AMillionLevelsOfNestedCollectionsAreFreed) {
    onSmallStack([] {
        Strong<NSObject> arrays = NSNumber::numberWithInt(1);
        for (int i = 0; i < kMillion; ++i) arrays = NSArray::arrayWithObjects({arrays});
        Weak<NSObject> innermostArray;
        {
            NSObject* at = arrays.get();
            while (auto* a = objc::as<NSArray>(at)) {
                innermostArray = at;
                at = a->objectAtIndex(0);
            }
        }
        arrays.reset();
        EXPECT_FALSE(innermostArray.lock());

        // Dictionaries weigh more; a fifth of the depth is still far past
        // what a stack holds when each level is freed inside the one above.
        Strong<NSObject> dicts = NSString::make("leaf");
        for (int i = 0; i < kMillion / 5; ++i) {
            auto d = NSMutableDictionary::dictionary();
            d->setObject(dicts, "k");
            dicts = d;
        }
        dicts.reset();
    });
}

TEST(Release, DependentsDieAfterTheirOwnerInReleaseOrderBeforeReleaseReturns) {
    std::vector<std::string> log;
    {
        auto root = objc::make<ReleaseNode>("root", &log);
        auto a = objc::make<ReleaseNode>("a", &log);
        a->m_children.push_back(objc::make<ReleaseNode>("a1", &log));
        root->m_children.push_back(a);
        root->m_children.push_back(objc::make<ReleaseNode>("b", &log));
        // An associated value goes with its owner's destruction as well.
        static char kKey;
        objc::objc_setAssociatedObject(root.get(), &kKey, objc::make<ReleaseNode>("associated", &log),
                                       objc::AssociationPolicy::Retain);
        a.reset();
        EXPECT_TRUE(log.empty());
    }
    const std::vector<std::string> expected{"root", "first child gone", "associated", "a", "first child gone", "b", "a1"};
    EXPECT_EQ(log, expected);
}

TEST(Release, AnObjectReleasedOutsideAnyDestructionDiesAtOnce) {
    std::vector<std::string> log;
    auto holder = objc::make<ReleaseNode>("holder", nullptr);
    holder->m_children.push_back(objc::make<ReleaseNode>("child", &log));
    holder->m_children.clear();
    EXPECT_EQ(log, std::vector<std::string>{"child"});
}

} // namespace
