// The hooks that LSHooks.inc marks pending, each installed by its own row on
// a class of its own: a replaced method's original gets every argument it
// was sent and its answer comes back unchanged; an added method does nothing
// and answers NO. And the command that lists them lists exactly these.

#include "lustrine/hooks/loader/LSHooks.h"
#include "lustrine/hooks/loader/LSInstallTable.h"
#include "platform/coregraphics/CGColor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// --- values that tell every argument position and both calls apart

std::vector<Strong<NSObject>>& sampleObjects() {
    static std::vector<Strong<NSObject>> s_objects;
    return s_objects;
}

template <class T>
T sample(int position, int call) {
    const int n = 10 * call + position + 1;
    if constexpr (std::is_same_v<T, id> || std::is_same_v<T, Strong<NSObject>>) {
        while (sampleObjects().size() <= size_t(n)) sampleObjects().push_back(objc::make<NSObject>());
        if constexpr (std::is_same_v<T, id>) return sampleObjects()[n].get();
        else return sampleObjects()[n];
    } else if constexpr (std::is_same_v<T, CGColorRef>) {
        static std::vector<CGColorRef> s_colours;
        while (s_colours.size() <= size_t(n)) s_colours.push_back(CGColorCreateSRGB(0.1, 0.2, 0.3, 1));
        return s_colours[n];
    } else if constexpr (std::is_same_v<T, CGRect>) {
        return CGRectMake(n, n + 0.5, n + 1, n + 2);
    } else if constexpr (std::is_same_v<T, CGPoint>) {
        return CGPointMake(n, n + 0.5);
    } else if constexpr (std::is_same_v<T, CGSize>) {
        return CGSizeMake(n, n + 0.5);
    } else if constexpr (std::is_same_v<T, UIEdgeInsets>) {
        return UIEdgeInsetsMake(n, n + 1, n + 2, n + 3);
    } else if constexpr (std::is_same_v<T, BOOL>) {
        return (position + call) % 2 == 0;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(n);
    } else {
        static_assert(std::is_arithmetic_v<T>, "a type the probe has no sample of");
        return static_cast<T>(n) + static_cast<T>(std::is_floating_point_v<T> ? 0.25 : 0);
    }
}

template <class T>
std::string text(const T& v) {
    std::ostringstream out;
    if constexpr (std::is_pointer_v<T>) out << "pointer " << static_cast<const void*>(v);
    else if constexpr (std::is_same_v<T, Strong<NSObject>>) out << "pointer " << static_cast<const void*>(v.get());
    else if constexpr (std::is_same_v<T, CGColorRef>) out << "colour " << static_cast<const void*>(v.get());
    else if constexpr (std::is_same_v<T, CGRect>)
        out << v.origin.x << "," << v.origin.y << "," << v.size.width << "," << v.size.height;
    else if constexpr (std::is_same_v<T, CGPoint>) out << v.x << "," << v.y;
    else if constexpr (std::is_same_v<T, CGSize>) out << v.width << "," << v.height;
    else if constexpr (std::is_same_v<T, UIEdgeInsets>) out << v.top << "," << v.left << "," << v.bottom << "," << v.right;
    else if constexpr (std::is_enum_v<T>) out << static_cast<long long>(v);
    else out << v;
    return out.str();
}

// --- the host's side: an original that notes what it was sent

struct Received {
    int calls = 0;
    std::vector<std::string> arguments;
};

Received& received() {
    static Received s_received;
    return s_received;
}

constexpr int kAnswerPosition = 7;

template <class R, class... A>
R recordingOriginal(id, SEL, A... args) {
    ++received().calls;
    received().arguments = {text(args)...};
    if constexpr (!std::is_void_v<R>) return sample<R>(kAnswerPosition, 0);
}

template <class Self>
Class baseFor() {
    if constexpr (std::is_same_v<Self, UIView*>) return UIView::class_();
    else if constexpr (std::is_same_v<Self, UIViewController*>) return UIViewController::class_();
    else if constexpr (std::is_same_v<Self, CALayer*>) return CALayer::class_();
    else return NSObject::class_();
}

/// A new class under the one the body takes as its receiver.
Class probeClass(Class base, const std::string& name) {
    Class cls = objc::objc_allocateClassPair(base, name.c_str());
    objc::objc_registerClassPair(cls);
    return cls;
}

template <class Self, class Signature>
struct Probe;

template <class Self, class R, class... A>
struct Probe<Self, R(A...)> {
    static void replaced(const LSReplacedSite& site, const std::string& name) {
        Class cls = probeClass(baseFor<Self>(), name);
        ASSERT_NE(cls, nullptr);
        Class target = site.classSide ? objc::object_getClass(cls) : cls;
        SEL sel = objc::sel_registerName(site.selector);
        ASSERT_TRUE(objc::class_addMethod(target, sel, &recordingOriginal<R, A...>));
        site.install(target, sel);
        ASSERT_TRUE(site.slot->filled());
        ASSERT_EQ(objc::class_getMethodImp(target, sel).raw, site.body);

        Strong<objc::Object> instance = site.classSide ? nullptr : objc::class_createInstance(cls);
        id receiver = site.classSide ? static_cast<id>(cls) : instance.get();
        ASSERT_NE(receiver, nullptr);
        for (int call = 0; call < 2; ++call) send(receiver, sel, call, std::index_sequence_for<A...>());
    }

    template <size_t... I>
    static void send(id receiver, SEL sel, int call, std::index_sequence<I...>) {
        received() = {};
        const std::tuple<A...> args(sample<A>(int(I), call)...);
        if constexpr (std::is_void_v<R>) {
            objc::send<void>(receiver, sel, std::get<I>(args)...);
        } else {
            const R answer = objc::send<R>(receiver, sel, std::get<I>(args)...);
            EXPECT_EQ(text(answer), text(sample<R>(kAnswerPosition, 0))) << "call " << call;
        }
        EXPECT_EQ(received().calls, 1) << "call " << call;
        EXPECT_EQ(received().arguments, (std::vector<std::string>{text(std::get<I>(args))...})) << "call " << call;
    }

    static void added(const LSAddedSite& site, const std::string& name) {
        Class cls = probeClass(baseFor<Self>(), name);
        ASSERT_NE(cls, nullptr);
        SEL sel = objc::sel_registerName(site.selector);
        ASSERT_TRUE(site.add(cls, sel, site.types));
        Strong<objc::Object> instance = objc::class_createInstance(cls);
        ASSERT_NE(instance, nullptr);
        call(instance.get(), sel, std::index_sequence_for<A...>());
    }

    template <size_t... I>
    static void call(id receiver, SEL sel, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) objc::send<void>(receiver, sel, sample<A>(int(I), 0)...);
        else EXPECT_EQ(objc::send<R>(receiver, sel, sample<A>(int(I), 0)...), R());
    }
};

using ReplacedProbe = void (*)(const LSReplacedSite&, const std::string&);
using AddedProbe = void (*)(const LSAddedSite&, const std::string&);

// The probes in the rows' order, typed by the same rows that made the table.
const std::vector<ReplacedProbe> kReplacedProbes = {
#define LS_HOOK_CLASS(Role, Kind, Group)
#define LS_HOOK(Role, Name, Selector, Side, Self, Ret, Params, Mark) &Probe<Self, Ret Params>::replaced,
#define LS_ADDED(Role, Name, Selector, Types, Self, Ret, Params, Mark)
#include "lustrine/hooks/loader/LSHooks.inc"
#undef LS_ADDED
#undef LS_HOOK
#undef LS_HOOK_CLASS
};

const std::vector<AddedProbe> kAddedProbes = {
#define LS_HOOK_CLASS(Role, Kind, Group)
#define LS_HOOK(Role, Name, Selector, Side, Self, Ret, Params, Mark)
#define LS_ADDED(Role, Name, Selector, Types, Self, Ret, Params, Mark) &Probe<Self, Ret Params>::added,
#include "lustrine/hooks/loader/LSHooks.inc"
#undef LS_ADDED
#undef LS_HOOK
#undef LS_HOOK_CLASS
};

std::string where(const LSInstallRow& row, const char* selector) {
    return "row " + std::to_string(row.number) + " " + row.hostClass.name() + " " + selector;
}

} // namespace

TEST(PendingHooks, AReplacedMethodHandsEveryArgumentToTheOriginalAndItsAnswerBack) {
    size_t next = 0;
    int probed = 0;
    for (const LSInstallRow& row : LSInstallTable()) {
        for (const LSReplacedSite& site : row.replaced) {
            ASSERT_LT(next, kReplacedProbes.size());
            const ReplacedProbe probe = kReplacedProbes[next++];
            if (!site.pending) continue;
            SCOPED_TRACE(where(row, site.selector));
            probe(site, "LSPendingProbe" + std::to_string(probed++));
        }
    }
    EXPECT_EQ(next, kReplacedProbes.size());
    EXPECT_EQ(probed, 0);
}

TEST(PendingHooks, AnAddedMethodDoesNothingAndAnswersNo) {
    size_t next = 0;
    int probed = 0;
    for (const LSInstallRow& row : LSInstallTable()) {
        for (const LSAddedSite& method : row.added) {
            ASSERT_LT(next, kAddedProbes.size());
            const AddedProbe probe = kAddedProbes[next++];
            if (!method.pending) continue;
            SCOPED_TRACE(where(row, method.selector));
            probe(method, "LSPendingAddedProbe" + std::to_string(probed++));
        }
    }
    EXPECT_EQ(next, kAddedProbes.size());
    EXPECT_EQ(probed, 0);
}

TEST(PendingHooks, TheCommandListsEveryPendingMethodInInstallOrder) {
    std::vector<std::string> expected;
    for (const LSInstallRow& row : LSInstallTable()) {
        const std::string cls = row.hostClass.name();
        for (const LSReplacedSite& site : row.replaced)
            if (site.pending) expected.push_back((site.classSide ? "+[" : "-[") + cls + " " + site.selector + "]");
        for (const LSAddedSite& method : row.added)
            if (method.pending) expected.push_back("-[" + cls + " " + method.selector + "]");
    }

    const std::string command = std::string(LUSTRINE_BINARY_DIR) + "/bin/lustrine-hooks pending";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> lines;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, out)) lines.emplace_back(buffer);
    ASSERT_EQ(pclose(out), 0);

    ASSERT_EQ(lines.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(lines[i].find(" " + expected[i] + " "), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(" pending "), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines.back(), "0 of 275 replaced methods and 0 of 30 added methods are still to be built\n");
}
