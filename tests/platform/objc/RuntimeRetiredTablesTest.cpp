// Method tables that a hook or a new method replaces must stay readable (a
// sender on another thread may still hold an entry of one) and must stay
// reachable, so that a leak check run over the whole suite shows real leaks
// instead of every cache the runtime ever dropped.
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define LS_HAVE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define LS_HAVE_LEAK_CHECK 1
#endif
#endif

namespace {

NSInteger answerOne(NSObject*, SEL) { return 1; }
NSInteger answerTwo(NSObject*, SEL) { return 2; }
NSInteger answerExtra(NSObject*, SEL) { return 7; }

#if defined(LS_HAVE_LEAK_CHECK)
objc::Original<NSInteger()> orig_answer;
NSInteger hook_answer(NSObject* self, SEL cmd) { return orig_answer(self, cmd) + 10; }
#endif

/// A fresh class with one method, its cache already built by a first send.
Class classWithBuiltCache(const char* name, Strong<NSObject>* instance) {
    Class cls = objc::objc_allocateClassPair(NSObject::class_(), name);
    objc::class_addMethod(cls, SEL_("answer"), &answerOne);
    objc::objc_registerClassPair(cls);
    *instance = objc::class_createInstance(cls);
    EXPECT_EQ(objc::send<NSInteger>(instance->get(), SEL_("answer")), 1);
    return cls;
}

} // namespace

TEST(RuntimeRetiredTables, AnEntryReadBeforeAReplacementStillCallsTheOldImplementation) {
    Strong<NSObject> obj;
    Class cls = classWithBuiltCache("RetiredTablesReplaced", &obj);
    const objc::Imp* before = objc::lookupImp(cls, SEL_("answer"));
    ASSERT_NE(before, nullptr);

    objc::class_replaceMethodImp(cls, SEL_("answer"), objc::makeImp(&answerTwo));
    objc::class_addMethod(cls, SEL_("extra"), &answerExtra);

    // The entry read earlier belongs to a retired table; reading it is what a
    // sender racing with the change does.
    EXPECT_EQ(objc::invokeImp<NSInteger>(*before, obj.get(), SEL_("answer")), 1);
    EXPECT_EQ(objc::send<NSInteger>(obj.get(), SEL_("answer")), 2);
    EXPECT_EQ(objc::send<NSInteger>(obj.get(), SEL_("extra")), 7);
}

TEST(RuntimeRetiredTables, DroppedCachesAndReplacedMethodsAreNotReportedAsLeaks) {
#if !defined(LS_HAVE_LEAK_CHECK)
    GTEST_SKIP() << "needs a build with AddressSanitizer";
#else
    Strong<NSObject> obj;
    Class cls = classWithBuiltCache("RetiredTablesHooked", &obj);
    // Each change drops the class's cache; the hook also replaces a method entry.
    for (int i = 0; i < 4; ++i) {
        std::string sel = "extra" + std::to_string(i);
        objc::class_addMethod(cls, objc::sel_registerName(sel.c_str()), &answerExtra);
        EXPECT_EQ(objc::send<NSInteger>(obj.get(), SEL_("answer")), 1);
    }
    MSHookMessageEx(cls, SEL_("answer"), &hook_answer, &orig_answer);
    EXPECT_EQ(objc::send<NSInteger>(obj.get(), SEL_("answer")), 11);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}
