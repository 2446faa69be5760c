// Message send through the runtime against a plain C++ virtual call, and a
// hooked send that calls its original against an unhooked one. Targets: a
// send costs at most 5x a virtual call; a hooked send at most 2x a plain send.
#include "platform/objc/Runtime.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct VirtualBase {
    virtual ~VirtualBase() = default;
    virtual long step(long v) = 0;
};
struct VirtualImpl final : VirtualBase {
    long m_total = 0;
    long step(long v) override { return m_total += v; }
};

} // namespace

class BenchCounter : public NSObject {
    OBJC_CLASS(BenchCounter)
public:
    long step(long v) { return objc::send<long>(this, SEL_("step:"), v); }
    long m_total = 0;
};
class BenchHooked : public BenchCounter {
    OBJC_CLASS(BenchHooked)
};

static long BenchCounter_step(BenchCounter* self, SEL, long v) { return self->m_total += v; }
OBJC_CLASS_IMPL(BenchCounter, NSObject) { objc::class_addMethod(cls, SEL_("step:"), &BenchCounter_step); }
OBJC_CLASS_IMPL(BenchHooked, BenchCounter) {
    objc::class_addMethod(cls, SEL_("step:"), &BenchCounter_step);
}

static objc::Original<long(long)> orig_BenchHooked_step;
static long hook_BenchHooked_step(BenchCounter* self, SEL cmd, long v) { return orig_BenchHooked_step(self, cmd, v); }

static VirtualBase* makeVirtual() {
    static VirtualImpl impl;
    VirtualBase* p = &impl;
    benchmark::DoNotOptimize(p);
    return p;
}

static void BM_VirtualCall(benchmark::State& state) {
    VirtualBase* obj = makeVirtual();
    long v = 1;
    for (auto _ : state) benchmark::DoNotOptimize(obj->step(v));
}
BENCHMARK(BM_VirtualCall);

static void BM_MessageSend(benchmark::State& state) {
    auto obj = objc::make<BenchCounter>();
    long v = 1;
    for (auto _ : state) benchmark::DoNotOptimize(obj->step(v));
}
BENCHMARK(BM_MessageSend);

static void BM_HookedSendCallingOriginal(benchmark::State& state) {
    static bool hooked = [] {
        MSHookMessageEx(BenchHooked::class_(), SEL_("step:"), &hook_BenchHooked_step, &orig_BenchHooked_step);
        return true;
    }();
    benchmark::DoNotOptimize(hooked);
    auto obj = objc::make<BenchHooked>();
    long v = 1;
    for (auto _ : state) benchmark::DoNotOptimize(obj->step(v));
}
BENCHMARK(BM_HookedSendCallingOriginal);

namespace {
// Collects the per-iteration times so the ratios can be stated at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) m_ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double virt = m_ns["BM_VirtualCall"], send = m_ns["BM_MessageSend"], hooked = m_ns["BM_HookedSendCallingOriginal"];
        if (virt > 0 && send > 0) {
            std::printf("send / virtual call: %.2fx (target <= 5x)\n", send / virt);
            std::printf("hooked send / send: %.2fx (target <= 2x)\n", hooked / send);
        }
    }

private:
    std::map<std::string, double> m_ns;
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
