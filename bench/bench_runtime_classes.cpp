// What a method change costs as the number of registered classes grows, as
// it does in the host on a phone, with tens of thousands of classes.
//
// (1) One method change (a class's method replaced, then one send to an
//     instance of it) with the classes that the platform, the host model and
//     the extension register (a few hundred) and with 20,000. Target: the
//     second at most 1.5x the first.
// (2) The extension's start-up hook installation (every row of its install
//     table) with the same two counts. Each run installs in a fresh process
//     of this program, since a hook is installed once per process.
//
// The classes added to reach a count sit where a large app's do: most under
// NSObject, a fifth under UIView and a tenth under UIViewController (both
// of which the extension hooks), in chains of three, each with a method of
// its own and its method table already built by a look-up.

#include "bench/support/RatioReporter.h"
#include "host/HostClassTable.h"
#include "lustrine/hooks/loader/LSInstallTable.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

/// At least this many: the platform, host and extension register more.
constexpr int kFewClasses = 200;
constexpr int kManyClasses = 20'000;

NSInteger answerOne(NSObject*, SEL) { return 1; }
NSInteger answerTwo(NSObject*, SEL) { return 2; }

int registeredClasses() { return static_cast<int>(objc::objc_copyClassList().size()); }

/// Registers classes until `count` are registered.
void growClassesTo(int count) {
    static int s_added = 0;
    Class chainTop = nullptr;
    for (int n = registeredClasses(); n < count; ++n, ++s_added) {
        Class super;
        if (s_added % 3 != 0 && chainTop) super = chainTop;
        else if (s_added % 30 < 6) super = UIView::class_();
        else if (s_added % 30 < 9) super = UIViewController::class_();
        else super = NSObject::class_();
        std::string name = "BenchFiller" + std::to_string(s_added);
        Class cls = objc::objc_allocateClassPair(super, name.c_str());
        objc::class_addMethod(cls, objc::sel_registerName(("benchFiller" + std::to_string(s_added)).c_str()), &answerOne);
        objc::objc_registerClassPair(cls);
        objc::class_respondsToSelector(cls, SEL_("answer"));
        chainTop = s_added % 3 == 2 ? nullptr : cls;
    }
}

/// The class whose method the first benchmark changes, with a subclass that
/// inherits it, both with their tables built.
Class changedClass() {
    static Class s_cls = [] {
        Class cls = objc::objc_allocateClassPair(NSObject::class_(), "BenchChanged");
        objc::class_addMethod(cls, SEL_("answer"), &answerOne);
        objc::objc_registerClassPair(cls);
        Class sub = objc::objc_allocateClassPair(cls, "BenchChangedSub");
        objc::objc_registerClassPair(sub);
        objc::class_respondsToSelector(sub, SEL_("answer"));
        return cls;
    }();
    return s_cls;
}

void BM_MethodChange(benchmark::State& state) {
    Class cls = changedClass();
    growClassesTo(static_cast<int>(state.range(0)));
    Strong<NSObject> obj = objc::class_createInstance(cls);
    const objc::Imp imps[2] = {objc::makeImp(&answerOne), objc::makeImp(&answerTwo)};
    int turn = 0;
    for (auto _ : state) {
        objc::class_replaceMethodImp(cls, SEL_("answer"), imps[turn ^= 1]);
        benchmark::DoNotOptimize(objc::send<NSInteger>(obj.get(), SEL_("answer")));
    }
    state.counters["classes"] = registeredClasses();
}

/// What a child process started with `--install-with-classes=N` does: grows
/// to N classes, installs the whole install table, and prints the time it
/// took in nanoseconds and the number of hooks and methods installed.
int installChild(int count) {
    growClassesTo(count);
    auto start = std::chrono::steady_clock::now();
    LSInstallTally tally = LSInstallRows(1, static_cast<int>(LSInstallTable().size()));
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.0f %d %d\n", ns, tally.replaced + tally.added, registeredClasses());
    return 0;
}

struct ChildInstall {
    double ns = -1;
    int installed = 0;
    int classes = 0;
};

/// Runs one install in a fresh process of this program: a hook goes in once
/// per process, and a fork would time the copying of the parent's pages.
ChildInstall installInChild(int count) {
    ChildInstall out;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return out;
    self[n] = 0;
    std::string command = std::string("'") + self + "' --install-with-classes=" + std::to_string(count);
    FILE* child = popen(command.c_str(), "r");
    if (!child) return out;
    if (std::fscanf(child, "%lf %d %d", &out.ns, &out.installed, &out.classes) != 3) out.ns = -1;
    if (pclose(child) != 0) out.ns = -1;
    return out;
}

void BM_StartupHookInstall(benchmark::State& state) {
    ChildInstall last;
    for (auto _ : state) {
        last = installInChild(static_cast<int>(state.range(0)));
        if (last.ns < 0) {
            state.SkipWithError("the install in the child process failed");
            return;
        }
        state.SetIterationTime(last.ns / 1e9);
    }
    state.counters["classes"] = last.classes;
    state.counters["installed"] = last.installed;
}

// Registered one by one so that the runs go in order of class count: classes
// can be added but never taken away.
BENCHMARK(BM_MethodChange)->Arg(kFewClasses);
BENCHMARK(BM_StartupHookInstall)->Arg(kFewClasses)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MethodChange)->Arg(kManyClasses);
BENCHMARK(BM_StartupHookInstall)->Arg(kManyClasses)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// The median over repetitions when there are several, else the one run.
void summary(const ratiobench::RatioReporter& times) {
    const std::string few = "/" + std::to_string(kFewClasses), many = "/" + std::to_string(kManyClasses);
    const std::string changeFew = "BM_MethodChange" + few, changeMany = "BM_MethodChange" + many;
    const std::string installFew = "BM_StartupHookInstall" + few + "/iterations:20/manual_time";
    const std::string installMany = "BM_StartupHookInstall" + many + "/iterations:20/manual_time";
    auto classes = [&](const std::string& name) { return static_cast<int>(times.counter(name, "classes")); };
    const double changeFewNs = times.medianOrPlain(changeFew), changeManyNs = times.medianOrPlain(changeMany);
    const double installFewNs = times.medianOrPlain(installFew), installManyNs = times.medianOrPlain(installMany);
    if (changeFewNs > 0 && changeManyNs > 0)
        std::printf("method change: %.2f us with %d classes, %.2f us with %d: %.2fx (target <= 1.5x)\n",
                    changeFewNs / 1e3, classes(changeFew), changeManyNs / 1e3, classes(changeMany),
                    changeManyNs / changeFewNs);
    if (installFewNs > 0 && installManyNs > 0)
        std::printf("start-up hook installation: %.2f ms with %d classes, %.2f ms with %d\n", installFewNs / 1e6,
                    classes(installFew), installManyNs / 1e6, classes(installMany));
}

} // namespace

int main(int argc, char** argv) {
    // The host model's classes are registered when its library loads; naming
    // its table keeps the library linked.
    if (HostClassTable().empty()) return 1;
    constexpr std::string_view kChildFlag = "--install-with-classes=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(kChildFlag))
        return installChild(std::atoi(argv[1] + kChildFlag.size()));
    ratiobench::runBenchmarks(argc, argv, summary);
    return 0;
}
