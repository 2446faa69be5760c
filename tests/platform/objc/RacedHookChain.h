#pragma once
// Senders on several threads while a chain of hooks goes in on a class whose
// "answer" answers 1. Each hook adds 10 to what its original answers, so a
// sender must see 1, 11, 21, ... in that order, each step at most once, and
// end on the last hook's answer.

#include "platform/objc/Runtime.h"

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace racedhooks {

constexpr int kHookCount = 4;
constexpr NSInteger kFinal = 1 + 10 * kHookCount;
constexpr int kThreads = 4;

// One chain per `Tag`, so that each test hooks with originals of its own.
template <class Tag, int K>
objc::Original<NSInteger()> orig_answer;
template <class Tag, int K>
NSInteger hook_answer(NSObject* self, SEL cmd) {
    return orig_answer<Tag, K>(self, cmd) + 10;
}
template <class Tag, int... K>
void installChain(Class cls, std::integer_sequence<int, K...>) {
    (MSHookMessageEx(cls, SEL_("answer"), &hook_answer<Tag, K>, &orig_answer<Tag, K>), ...);
}

/// Sends "answer" to `receiver` from kThreads threads while the chain is
/// installed on `hooked`; answers what each thread saw go wrong, "" where
/// nothing did.
template <class Tag>
std::vector<std::string> sendWhileHooking(NSObject* receiver, Class hooked) {
    std::atomic<int> running{0};
    std::vector<std::string> faults(kThreads);
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            running.fetch_add(1);
            NSInteger last = 1;
            // Bounded, so that a site stuck on an old implementation fails
            // the test instead of hanging it.
            for (long i = 0; i < 200'000'000 && last != kFinal; ++i) {
                NSInteger got = objc::send<NSInteger>(receiver, SEL_("answer"));
                if (got < last || (got - 1) % 10 != 0 || got > kFinal) {
                    faults[t] = "saw " + std::to_string(got) + " after " + std::to_string(last);
                    return;
                }
                last = got;
            }
            if (last != kFinal) faults[t] = "never saw the last hook, stuck at " + std::to_string(last);
        });
    }
    while (running.load() < kThreads) std::this_thread::yield();
    installChain<Tag>(hooked, std::make_integer_sequence<int, kHookCount>());
    for (auto& s : senders) s.join();
    return faults;
}

} // namespace racedhooks
