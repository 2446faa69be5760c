// Message send through the runtime against a plain C++ virtual call, and a
// hooked send that calls its original against an unhooked one. Targets: a
// send costs at most 5x a virtual call; a hooked send at most 2x a plain send.
#include "bench/support/RatioReporter.h"
#include "platform/objc/Runtime.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// The virtual call to compare with has to stay one: with a hierarchy the
// compiler can see whole (an anonymous namespace, or a single overrider) it
// calls the override directly or inlines it, and the loop then times an
// addition. Two overriders with external linkage keep the call indirect, as a
// call into a class defined elsewhere is.
struct BenchVirtualBase {
    virtual ~BenchVirtualBase() = default;
    virtual long step(long v) = 0;
};
struct BenchVirtualImpl final : BenchVirtualBase {
    long m_total = 0;
    long step(long v) override { return m_total += v; }
};
struct BenchVirtualOther final : BenchVirtualBase {
    long m_total = 0;
    long step(long v) override { return m_total -= v; }
};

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
// An object argument and an object result: each is cast back to the class the
// implementation and the caller name.
static void BenchCounter_setPeer(BenchCounter* self, SEL, BenchCounter* peer) { self->m_total += peer->m_total; }
static Strong<BenchCounter> BenchCounter_peer(BenchCounter* self, SEL) { return self; }
OBJC_CLASS_IMPL(BenchCounter, NSObject) {
    objc::class_addMethod(cls, SEL_("step:"), &BenchCounter_step);
    objc::class_addMethod(cls, SEL_("setPeer:"), &BenchCounter_setPeer);
    objc::class_addMethod(cls, SEL_("peer"), &BenchCounter_peer);
}
OBJC_CLASS_IMPL(BenchHooked, BenchCounter) {
    objc::class_addMethod(cls, SEL_("step:"), &BenchCounter_step);
}

static objc::Original<long(long)> orig_BenchHooked_step;
static long hook_BenchHooked_step(BenchCounter* self, SEL cmd, long v) { return orig_BenchHooked_step(self, cmd, v); }

static BenchVirtualBase* makeVirtual() {
    static BenchVirtualImpl impl;
    static BenchVirtualOther otherImpl;
    bool other = false;
    benchmark::DoNotOptimize(other);
    BenchVirtualBase* p = other ? static_cast<BenchVirtualBase*>(&otherImpl) : &impl;
    benchmark::DoNotOptimize(p);
    return p;
}

static void BM_VirtualCall(benchmark::State& state) {
    BenchVirtualBase* obj = makeVirtual();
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

static void BM_MessageSendObjectArgument(benchmark::State& state) {
    auto obj = objc::make<BenchCounter>();
    auto peer = objc::make<BenchCounter>();
    NSObject* arg = peer.get();
    for (auto _ : state) {
        objc::send<void>(obj.get(), SEL_("setPeer:"), arg);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MessageSendObjectArgument);

static void BM_MessageSendObjectResult(benchmark::State& state) {
    auto obj = objc::make<BenchCounter>();
    for (auto _ : state) benchmark::DoNotOptimize(objc::send<Strong<BenchCounter>>(obj.get(), SEL_("peer")));
}
BENCHMARK(BM_MessageSendObjectResult);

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
// The median over repetitions when there are several, else the one run.
void summary(const ratiobench::RatioReporter& times) {
    const double virt = times.medianOrPlain("BM_VirtualCall"), send = times.medianOrPlain("BM_MessageSend");
    const double hooked = times.medianOrPlain("BM_HookedSendCallingOriginal");
    if (virt > 0 && send > 0) {
        std::printf("send / virtual call: %.2fx (target <= 5x)\n", send / virt);
        std::printf("hooked send / send: %.2fx (target <= 2x)\n", hooked / send);
    }
}
} // namespace

int main(int argc, char** argv) {
    ratiobench::runBenchmarks(argc, argv, summary);
    return 0;
}
