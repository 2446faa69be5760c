// A method change reaches the changed class and its subclasses, through every
// way a send can have remembered what it found (a class's table, a send
// site, a hook's slot for an inherited method), and leaves every other class
// as it was, so that its cost does not grow with the number of classes.
#include "RacedHookChain.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

NSInteger sendAnswer(Arg<const NSObject> obj) { return objc::send<NSInteger>(obj, SEL_("answer")); }

NSInteger answerOne(NSObject*, SEL) { return 1; }
NSInteger answerTwo(NSObject*, SEL) { return 2; }
NSInteger answerFive(NSObject*, SEL) { return 5; }
NSInteger answerSeven(NSObject*, SEL) { return 7; }

template <class F = NSInteger (*)(NSObject*, SEL)>
Class makeClass(const std::string& name, Class super, F fn = nullptr) {
    Class cls = objc::objc_allocateClassPair(super, name.c_str());
    EXPECT_NE(cls, nullptr) << name;
    if (fn) objc::class_addMethod(cls, SEL_("answer"), fn);
    objc::objc_registerClassPair(cls);
    return cls;
}

Strong<NSObject> instanceOf(Class cls) { return objc::class_createInstance(cls); }

TEST(RuntimeMethodChangeScope, AChangeAboveReachesEverySubclassAtAnyDepth) {
    Class base = makeClass("ScopeDepthBase", NSObject::class_(), &answerOne);
    Class middle = makeClass("ScopeDepthMiddle", base);
    Class leaf = makeClass("ScopeDepthLeaf", middle);
    auto leafObj = instanceOf(leaf);
    auto middleObj = instanceOf(middle);
    EXPECT_EQ(sendAnswer(leafObj.get()), 1);
    EXPECT_EQ(sendAnswer(middleObj.get()), 1);

    // An override between the leaf and the class it found the method on.
    ASSERT_TRUE(objc::class_addMethod(middle, SEL_("answer"), &answerTwo));
    EXPECT_EQ(sendAnswer(leafObj.get()), 2);
    EXPECT_EQ(sendAnswer(middleObj.get()), 2);
    EXPECT_EQ(sendAnswer(instanceOf(base)), 1);

    // A subclass registered after the site learnt its siblings follows too.
    Class late = makeClass("ScopeDepthLate", leaf);
    auto lateObj = instanceOf(late);
    EXPECT_EQ(sendAnswer(lateObj.get()), 2);
    objc::class_replaceMethodImp(middle, SEL_("answer"), objc::makeImp(&answerSeven));
    EXPECT_EQ(sendAnswer(lateObj.get()), 7);
    EXPECT_EQ(sendAnswer(leafObj.get()), 7);
}

TEST(RuntimeMethodChangeScope, AnInstanceMethodOfARootClassReachesItsClassObjects) {
    // Class objects answer the root class's instance methods, so a change
    // there reaches every metaclass below it.
    Class root = objc::objc_allocateClassPair(nullptr, "ScopeRoot");
    objc::class_addMethod(root, SEL_("answer"), &answerOne);
    objc::objc_registerClassPair(root);
    Class sub = makeClass("ScopeRootSub", root);
    const NSObject* subClassObject = sub;
    EXPECT_EQ(sendAnswer(subClassObject), 1);

    objc::class_replaceMethodImp(root, SEL_("answer"), objc::makeImp(&answerSeven));
    EXPECT_EQ(sendAnswer(subClassObject), 7);
    // A class method of its own then comes first.
    objc::class_addMethod(objc::object_getClass(sub), SEL_("answer"), &answerTwo);
    EXPECT_EQ(sendAnswer(subClassObject), 2);
    EXPECT_EQ(sendAnswer(static_cast<const NSObject*>(root)), 7);
}

TEST(RuntimeMethodChangeScope, AChangeKeepsTheTablesOfClassesOutsideItsSubtree) {
    // Root ─┬─ A ── A1
    //       └─ B ── B1
    Class root = makeClass("ScopeTreeRoot", NSObject::class_(), &answerOne);
    std::map<std::string, Class> tree = {{"root", root}};
    tree["A"] = makeClass("ScopeTreeA", root);
    tree["A1"] = makeClass("ScopeTreeA1", tree["A"]);
    tree["B"] = makeClass("ScopeTreeB", root, &answerTwo);
    tree["B1"] = makeClass("ScopeTreeB1", tree["B"]);
    const std::map<std::string, NSInteger> before = {{"root", 1}, {"A", 1}, {"A1", 1}, {"B", 2}, {"B1", 2}};

    struct Case {
        const char* changed;
        std::vector<std::string> dropped;
    };
    const std::vector<Case> cases = {
        {"B1", {"B1"}},
        {"A", {"A", "A1"}},
        {"B", {"B", "B1"}},
        {"root", {"root", "A", "A1", "B", "B1"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        std::map<std::string, const objc::MethodCache*> tables;
        std::map<std::string, uint64_t> generations;
        for (auto& [name, cls] : tree) {
            EXPECT_EQ(sendAnswer(instanceOf(cls)), before.at(name)) << name;
            tables[name] = cls->cache.load();
            generations[name] = cls->generation.load();
            ASSERT_NE(tables[name], nullptr) << name;
        }
        // A selector nobody sends, so that every answer stays as it was.
        std::string unused = "scopeUnused" + std::to_string(n++);
        ASSERT_TRUE(objc::class_addMethod(tree[c.changed], objc::sel_registerName(unused.c_str()), &answerFive));
        for (auto& [name, cls] : tree) {
            bool dropped = std::find(c.dropped.begin(), c.dropped.end(), name) != c.dropped.end();
            EXPECT_EQ(cls->cache.load() == nullptr, dropped) << name;
            EXPECT_EQ(cls->generation.load() != generations[name], dropped) << name;
            EXPECT_EQ(objc::class_respondsToSelector(cls, objc::sel_registerName(unused.c_str())), dropped) << name;
        }
    }
}

objc::Original<NSInteger()> orig_ScopeSlotMiddle_answer;
NSInteger hook_ScopeSlotMiddle_answer(NSObject* self, SEL cmd) { return orig_ScopeSlotMiddle_answer(self, cmd) + 100; }

TEST(RuntimeMethodChangeScope, TheSlotOfAnInheritedMethodFollowsAChangeOnAnyClassAboveIt) {
    // Base implements the method; the hook goes on Middle, which inherits it
    // through Upper.
    Class base = makeClass("ScopeSlotBase", NSObject::class_(), &answerOne);
    Class upper = makeClass("ScopeSlotUpper", base);
    Class middle = makeClass("ScopeSlotMiddle", upper);
    Class leaf = makeClass("ScopeSlotLeaf", middle);
    MSHookMessageEx(middle, SEL_("answer"), &hook_ScopeSlotMiddle_answer, &orig_ScopeSlotMiddle_answer);
    std::vector<Strong<NSObject>> receivers = {instanceOf(middle), instanceOf(leaf)};
    auto answers = [&] {
        std::vector<NSInteger> out;
        for (int round = 0; round < 2; ++round)
            for (auto& r : receivers) out.push_back(sendAnswer(r.get()));
        return out;
    };
    EXPECT_EQ(answers(), std::vector<NSInteger>(4, 101));
    // The class between the hooked one and the implementing one gains its own.
    ASSERT_TRUE(objc::class_addMethod(upper, SEL_("answer"), &answerFive));
    EXPECT_EQ(answers(), std::vector<NSInteger>(4, 105));
    objc::class_replaceMethodImp(upper, SEL_("answer"), objc::makeImp(&answerSeven));
    EXPECT_EQ(answers(), std::vector<NSInteger>(4, 107));
    // A change on the leaf below leaves the slot reaching Upper.
    receivers.push_back(instanceOf(makeClass("ScopeSlotLateLeaf", leaf)));
    EXPECT_EQ(answers(), std::vector<NSInteger>(6, 107));

    // The original called for a receiver outside the hooked class's subtree:
    // its class never changes, so the slot must not remember what it found.
    auto outsider = instanceOf(makeClass("ScopeSlotOutsider", NSObject::class_()));
    EXPECT_EQ(orig_ScopeSlotMiddle_answer(outsider.get(), SEL_("answer")), 7);
    objc::class_replaceMethodImp(upper, SEL_("answer"), objc::makeImp(&answerTwo));
    EXPECT_EQ(orig_ScopeSlotMiddle_answer(outsider.get(), SEL_("answer")), 2);
    EXPECT_EQ(answers(), std::vector<NSInteger>(6, 102));
}

struct ScopeRaced {};

TEST(RuntimeMethodChangeScope, SendersToASubclassOnOtherThreadsMoveOnToEachHookAboveAndNeverBack) {
    Class base = makeClass("ScopeRacedBase", NSObject::class_(), &answerOne);
    Class leaf = makeClass("ScopeRacedLeaf", makeClass("ScopeRacedMiddle", base));
    auto obj = instanceOf(leaf);
    const std::vector<std::string> faults = racedhooks::sendWhileHooking<ScopeRaced>(obj.get(), base);
    for (int t = 0; t < racedhooks::kThreads; ++t) EXPECT_EQ(faults[t], "") << "thread " << t;
    EXPECT_EQ(sendAnswer(obj.get()), racedhooks::kFinal);
}

} // namespace
