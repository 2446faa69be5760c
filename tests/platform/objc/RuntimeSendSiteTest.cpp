// Each send call site remembers the implementation it found for the last
// receiver classes. What it remembers must give way to every later change of
// the method tables, and must never let a call through that a plain look-up
// would refuse.
#include "RacedHookChain.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// One call site each: every test sends through these, so that a later send
// meets what an earlier one left in the site.
NSInteger sendAnswer(Arg<const NSObject> obj) { return objc::send<NSInteger>(obj, SEL_("answer")); }
// The selector is a parameter, so this one site meets different selectors for the same receiver
// class.
NSInteger sendSelector(const NSObject* obj, SEL sel) { return objc::send<NSInteger>(obj, sel); }

NSInteger answerOne(NSObject*, SEL) { return 1; }
NSInteger answerTwo(NSObject*, SEL) { return 2; }
NSInteger answerSeven(NSObject*, SEL) { return 7; }
// Answers the same selector with another return type, for a send that expects NSInteger.
double answerAsDouble(NSObject*, SEL) { return 0.5; }

/// A registered runtime class under `super` with `answer` implemented by `fn`
/// (or inherited when `fn` is null).
template <class F = NSInteger (*)(NSObject*, SEL)>
Class makeClass(const std::string& name, Class super = NSObject::class_(), F fn = nullptr) {
    Class cls = objc::objc_allocateClassPair(super, name.c_str());
    EXPECT_NE(cls, nullptr) << name;
    if (fn) objc::class_addMethod(cls, SEL_("answer"), fn);
    objc::objc_registerClassPair(cls);
    return cls;
}

Strong<NSObject> instanceOf(Class cls) { return objc::class_createInstance(cls); }

objc::Original<NSInteger()> orig_SiteHooked_answer;
// Adding 100 tells the outcomes apart: 101 means that the hook ran and reached answerOne, 1 that
// the site still used what it had learnt before the hook.
NSInteger hook_SiteHooked_answer(NSObject* self, SEL cmd) { return orig_SiteHooked_answer(self, cmd) + 100; }

TEST(RuntimeSendSite, AHookInstalledAfterTheSiteLearntTheMethodIsCalledOnTheNextSend) {
    Class cls = makeClass("SiteHooked", NSObject::class_(), &answerOne);
    auto obj = instanceOf(cls);
    EXPECT_EQ(sendAnswer(obj.get()), 1);
    // The first send lets the site learn the method; this one can go through what it learnt.
    EXPECT_EQ(sendAnswer(obj.get()), 1);

    MSHookMessageEx(cls, SEL_("answer"), &hook_SiteHooked_answer, &orig_SiteHooked_answer);
    EXPECT_EQ(sendAnswer(obj.get()), 101);
    EXPECT_EQ(sendAnswer(obj.get()), 101);
    // Calling the original with nil answers zero, as a send to nil does.
    EXPECT_EQ(orig_SiteHooked_answer(nullptr, SEL_("answer")), 0);
}

TEST(RuntimeSendSite, AMethodAddedToASubclassReplacesTheInheritedOneTheSiteLearnt) {
    Class base = makeClass("SiteBase", NSObject::class_(), &answerOne);
    Class sub = makeClass("SiteSub", base);
    auto obj = instanceOf(sub);
    // The site now knows SiteSub by an implementation that was found on SiteBase, which the new
    // override has to displace.
    EXPECT_EQ(sendAnswer(obj.get()), 1);

    ASSERT_TRUE(objc::class_addMethod(sub, SEL_("answer"), &answerTwo));
    EXPECT_EQ(sendAnswer(obj.get()), 2);
    EXPECT_EQ(sendAnswer(instanceOf(base)), 1);

    // Now the change is made above the override: instances of the base must see it, while the
    // subclass keeps answering 2.
    objc::class_replaceMethodImp(base, SEL_("answer"), objc::makeImp(&answerSeven));
    EXPECT_EQ(sendAnswer(instanceOf(base)), 7);
    EXPECT_EQ(sendAnswer(obj.get()), 2);
}

TEST(RuntimeSendSite, ReceiversOfManyClassesAtOneSiteEachReachTheirOwnMethod) {
    // More classes than a site keeps, and nil among them: those it doesn't
    // keep are looked up each time.
    struct Case {
        const char* name;
        NSInteger (*fn)(NSObject*, SEL);
        NSInteger expected;
    };
    // Neighbours in the list answer differently, the last and the first included, so an entry used
    // for the class before it shows up as a wrong number.
    const std::vector<Case> cases = {
        {"SiteManyA", &answerOne, 1},   {"SiteManyB", &answerTwo, 2},   {"SiteManyC", &answerSeven, 7},
        {"SiteManyD", &answerTwo, 2},   {"SiteManyE", &answerOne, 1},   {"SiteManyF", &answerSeven, 7},
    };
    std::vector<Strong<NSObject>> objects;
    for (const Case& c : cases) objects.push_back(instanceOf(makeClass(c.name, NSObject::class_(), c.fn)));

    // Later rounds meet each class again after the other five have passed through the site.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(sendAnswer(objects[i].get()), cases[i].expected) << cases[i].name << " round " << round;
            EXPECT_EQ(sendAnswer(nullptr), 0);
        }
    }
    // Two classes taking turns at one site.
    for (int i = 0; i < 10; ++i) {
        // Only objects 0 and 1 take part, so the answers must alternate between 1 and 2.
        EXPECT_EQ(sendAnswer(objects[i % 2].get()), cases[i % 2].expected);
    }
}

TEST(RuntimeSendSite, ASiteWhoseSelectorVariesSendsEachSelector) {
    Class cls = makeClass("SiteSelectors", NSObject::class_(), &answerOne);
    objc::class_addMethod(cls, SEL_("other"), &answerSeven);
    auto obj = instanceOf(cls);
    for (int i = 0; i < 6; ++i) {
        // The receiver's class stays the same while the selector alternates. An entry matched by
        // class alone would give the answer of the selector sent before.
        EXPECT_EQ(sendSelector(obj.get(), SEL_("answer")), 1);
        EXPECT_EQ(sendSelector(obj.get(), SEL_("other")), 7);
    }
    // What the site learnt for this class under the other two selectors must not stand in for one
    // that the class doesn't implement.
    EXPECT_THROW(sendSelector(obj.get(), SEL_("missing")), NSException);
}

TEST(RuntimeSendSite, AMismatchedSignatureStillRaisesAfterTheSiteLearntAnotherClass) {
    auto good = instanceOf(makeClass("SiteGoodSignature", NSObject::class_(), &answerOne));
    auto bad = instanceOf(makeClass("SiteBadSignature", NSObject::class_(), &answerAsDouble));
    EXPECT_EQ(sendAnswer(good.get()), 1);
    // Each round ends with a good send, so every further bad one meets a site that has just called
    // an integer method successfully.
    for (int i = 0; i < 3; ++i) {
        try {
            sendAnswer(bad.get());
            FAIL() << "a double method was called as an integer one";
        } catch (const NSException& e) {
            EXPECT_EQ(e.name(), NSInvalidArgumentException);
            // The message has to name both the receiver's class and the selector.
            EXPECT_NE(e.reason().find("SiteBadSignature answer"), std::string::npos) << e.reason();
        }
        EXPECT_EQ(sendAnswer(good.get()), 1);
    }
}

class SiteShape : public NSObject {
    OBJC_CLASS(SiteShape)
public:
    int m_sides = 3;
};
// Reads a field that only a SiteShape has, so it must not run on a receiver of another native
// type.
NSInteger SiteShape_sides(SiteShape* self, SEL) { return self->m_sides; }

} // namespace

OBJC_CLASS_IMPL(SiteShape, NSObject) { objc::class_addMethod(cls, SEL_("answer"), &SiteShape_sides); }

namespace {

TEST(RuntimeSendSite, AReceiverOfTheWrongNativeTypeStillRaisesAfterTheSiteLearntARightOne) {
    auto shape = objc::make<SiteShape>();
    EXPECT_EQ(sendAnswer(shape.get()), 3);
    // A runtime class whose instances are plain objects, given the shape's
    // implementation: its receivers are not shapes.
    Class impostor = objc::objc_allocateClassPair(NSObject::class_(), "SiteImpostor");
    // The Imp is taken from SiteShape and added unchanged, so the impostor holds the
    // implementation that the site has just called for a real shape. Only a check of the receiver
    // itself can tell the two apart.
    const objc::Imp shapeSides = objc::class_getMethodImp(SiteShape::class_(), SEL_("answer"));
    objc::class_addMethodImp(impostor, SEL_("answer"), shapeSides, nullptr);
    objc::objc_registerClassPair(impostor);
    auto obj = instanceOf(impostor);
    EXPECT_THROW(sendAnswer(obj.get()), NSException);
    // Sent twice, since the first refusal must not leave an entry behind that lets the second call
    // through.
    EXPECT_THROW(sendAnswer(obj.get()), NSException);
    EXPECT_EQ(sendAnswer(shape.get()), 3);
}

class SiteForwarder : public NSProxy {
    OBJC_CLASS(SiteForwarder)
public:
    Strong<NSObject> m_target;
};
// The last SEL is the selector being forwarded. It is ignored, so whatever is asked about goes to
// m_target.
Strong<NSObject> SiteForwarder_target(SiteForwarder* self, SEL, SEL) { return self->m_target; }

} // namespace

OBJC_CLASS_IMPL(SiteForwarder, NSProxy) {
    objc::class_addMethod(cls, SEL_("forwardingTargetForSelector:"), &SiteForwarder_target);
}

namespace {

TEST(RuntimeSendSite, AForwardingReceiverAtALearntSiteReachesItsTarget) {
    auto direct = instanceOf(makeClass("SiteDirect", NSObject::class_(), &answerTwo));
    auto proxy = objc::make<SiteForwarder>();
    proxy->m_target = instanceOf(makeClass("SiteForwardTarget", NSObject::class_(), &answerSeven));
    // Taking turns with a class that implements `answer` itself shows whether the proxy gets a
    // learnt method by mistake: 7 comes from the target, 2 would be the direct class's answer.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sendAnswer(direct.get()), 2);
        EXPECT_EQ(sendAnswer(proxy.get()), 7);
    }
}

// The class above which middleAnswer continues its look-up. It has to be this fixed class and not
// the receiver's own: for a SiteSuperLeaf, starting above the leaf would find middleAnswer again
// and never end. The test sets it before the first send.
Class g_superMiddle = nullptr;
NSInteger middleAnswer(NSObject* self, SEL cmd) { return objc::sendSuper<NSInteger>(self, g_superMiddle, cmd) + 10; }

objc::Original<NSInteger()> orig_SiteSuperBase_answer;
NSInteger hook_SiteSuperBase_answer(NSObject* self, SEL cmd) { return orig_SiteSuperBase_answer(self, cmd) + 100; }

TEST(RuntimeSendSite, ASendToSuperFollowsChangesAboveForEveryReceiverClass) {
    Class base = makeClass("SiteSuperBase", NSObject::class_(), &answerOne);
    g_superMiddle = makeClass("SiteSuperMiddle", base, &middleAnswer);
    // Three receiver classes share middleAnswer, and with it the single super send inside it.
    std::vector<Strong<NSObject>> receivers = {instanceOf(g_superMiddle),
                                               instanceOf(makeClass("SiteSuperLeaf", g_superMiddle)),
                                               instanceOf(makeClass("SiteSuperOtherLeaf", g_superMiddle))};
    auto answers = [&] {
        std::vector<NSInteger> out;
        for (int round = 0; round < 2; ++round)
            for (auto& r : receivers) out.push_back(sendAnswer(r.get()));
        return out;
    };
    // SiteSuperBase answers 1 and middleAnswer adds 10, for three receivers in two rounds. The
    // second round meets what the first left in the sites.
    EXPECT_EQ(answers(), std::vector<NSInteger>(6, 11));
    MSHookMessageEx(base, SEL_("answer"), &hook_SiteSuperBase_answer, &orig_SiteSuperBase_answer);
    // 1 from answerOne, 100 from the hook below the super send, then 10 from middleAnswer.
    EXPECT_EQ(answers(), std::vector<NSInteger>(6, 111));
    // Replacing the base's method outright drops the hook too.
    objc::class_replaceMethodImp(base, SEL_("answer"), objc::makeImp(&answerSeven));
    EXPECT_EQ(answers(), std::vector<NSInteger>(6, 17));
    EXPECT_THROW(objc::sendSuper<NSInteger>(receivers[0].get(), g_superMiddle, SEL_("missing")), NSException);
}

objc::Original<NSInteger()> orig_SiteInheritedMiddle_answer;
NSInteger hook_SiteInheritedMiddle_answer(NSObject* self, SEL cmd) {
    return orig_SiteInheritedMiddle_answer(self, cmd) + 100;
}
objc::Original<NSInteger()> orig_SiteInheritedBase_answer;
NSInteger hook_SiteInheritedBase_answer(NSObject* self, SEL cmd) {
    return orig_SiteInheritedBase_answer(self, cmd) + 1000;
}

TEST(RuntimeSendSite, TheOriginalOfAnInheritedMethodKeepsFollowingTheSuperclass) {
    Class base = makeClass("SiteInheritedBase", NSObject::class_(), &answerOne);
    Class middle = makeClass("SiteInheritedMiddle", base);
    // The middle class has no `answer` of its own, so its original has to stand for whatever the
    // base implements at the time of the call, not for what was found when the hook went in.
    MSHookMessageEx(middle, SEL_("answer"), &hook_SiteInheritedMiddle_answer, &orig_SiteInheritedMiddle_answer);
    std::vector<Strong<NSObject>> receivers = {instanceOf(middle), instanceOf(makeClass("SiteInheritedLeaf", middle))};
    auto answers = [&] {
        std::vector<NSInteger> out;
        for (int round = 0; round < 2; ++round)
            for (auto& r : receivers) out.push_back(sendAnswer(r.get()));
        return out;
    };
    EXPECT_EQ(answers(), std::vector<NSInteger>(4, 101));
    objc::class_replaceMethodImp(base, SEL_("answer"), objc::makeImp(&answerSeven));
    // The middle hook was not installed again; its original alone picks up the new 7, and 100 is
    // added as before.
    EXPECT_EQ(answers(), std::vector<NSInteger>(4, 107));
    MSHookMessageEx(base, SEL_("answer"), &hook_SiteInheritedBase_answer, &orig_SiteInheritedBase_answer);
    // The two hooks now stack: the middle one calls its original, which reaches the base's hook
    // and then answerSeven, so 7 + 1000 + 100.
    EXPECT_EQ(answers(), std::vector<NSInteger>(4, 1107));
    // An instance of the base never passes through the middle class's hook, so its 100 is absent.
    EXPECT_EQ(sendAnswer(instanceOf(base)), 1007);
}

// Serves only as a template argument, giving this test its own hooks and originals in racedhooks.
struct SiteRaced {};

TEST(RuntimeSendSite, SendersOnOtherThreadsMoveOnToEachHookAndNeverBack) {
    Class cls = makeClass("SiteRaced", NSObject::class_(), &answerOne);
    auto obj = instanceOf(cls);
    // The hooks go on the receiver's own class. The threads are joined before this returns, so the
    // faults can be read without locking.
    const std::vector<std::string> faults = racedhooks::sendWhileHooking<SiteRaced>(obj.get(), cls);
    for (int t = 0; t < racedhooks::kThreads; ++t) EXPECT_EQ(faults[t], "") << "thread " << t;
    // This thread's site must also end on the full chain: 1 + 4 * 10 = 41.
    EXPECT_EQ(sendAnswer(obj.get()), racedhooks::kFinal);
}

} // namespace
