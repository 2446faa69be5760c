/*
 * Tracks open transactions and runs each completion block when its transaction is committed and
 * the animations it waits for have ended. Explicit transactions form a stack; settings made
 * outside it go to one implicit frame, created on demand and committed by a queued flush.
 * animationAdded makes the open frames wait on a token, and animationEnded releases them. Commit,
 * flush and animationEnded all finish through complete(), so either event may come last.
 */
#include "platform/quartzcore/CATransaction.h"

#include "platform/foundation/Dispatch.h"
#include "platform/quartzcore/CAAnimation.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// Shared ownership keeps a committed frame alive in `waiting` after it has left the stack.
// `pending` counts the animations that still hold back its block.
struct Frame {
    bool disableActions = false;
    bool hasDuration = false;
    CFTimeInterval duration = 0.25;
    Strong<CAMediaTimingFunction> timing;
    std::function<void()> completion;
    size_t pending = 0;
    bool committed = false;
    bool completed = false;
};
using FramePtr = std::shared_ptr<Frame>;

struct State {
    std::vector<FramePtr> open;   // explicit transactions, innermost last
    FramePtr implicit;            // made on demand; commits at the next turn of the main loop
    uint64_t nextToken = 0;
    std::map<uint64_t, std::vector<FramePtr>> waiting;  // animation token → frames it holds open
};

State& state() {
    static State s;
    return s;
}

void complete(const FramePtr& f) {
    // Callers need not check anything first: the call does nothing until both conditions hold, and
    // nothing after the block has run.
    if (f->completed || !f->committed || f->pending > 0) return;
    f->completed = true;
    // The frame is marked and emptied before the call, so a block that re-enters the transaction
    // code cannot run twice.
    auto block = std::move(f->completion);
    f->completion = nullptr;
    if (block) block();
}

FramePtr implicitFrame() {
    State& s = state();
    if (!s.implicit) {
        s.implicit = std::make_shared<Frame>();
        // Queued once per implicit frame, when it is made.
        dispatch_async(dispatch_get_main_queue(), [] { CATransaction::flush(); });
    }
    return s.implicit;
}

/// The frame that settings go to: the innermost explicit one, else the implicit one.
FramePtr current() {
    State& s = state();
    if (!s.open.empty()) return s.open.back();
    return implicitFrame();
}

// Unlike current(), this may return null and does not create an implicit frame, so reading a
// setting queues no flush.
const Frame* currentForReading() {
    State& s = state();
    if (!s.open.empty()) return s.open.back().get();
    return s.implicit.get();
}

} // namespace

void CATransaction::begin() {
    auto f = std::make_shared<Frame>();
    State& s = state();
    // A nested transaction starts from its parent's settings.
    if (const Frame* parent = currentForReading()) {
        // The completion block and the pending count are not inherited; they belong to one frame.
        f->disableActions = parent->disableActions;
        f->hasDuration = parent->hasDuration;
        f->duration = parent->duration;
        f->timing = parent->timing;
    }
    s.open.push_back(f);
}

void CATransaction::commit() {
    State& s = state();
    if (s.open.empty()) return;
    FramePtr f = s.open.back();
    // Popped before completing, so a block run here sees the enclosing transaction as current.
    s.open.pop_back();
    f->committed = true;
    complete(f);
}

void CATransaction::flush() {
    State& s = state();
    // Detached first, so settings made by the block go to a new implicit frame.
    FramePtr f = std::move(s.implicit);
    s.implicit = nullptr;
    if (!f) return;
    f->committed = true;
    complete(f);
}

bool CATransaction::disableActions() {
    const Frame* f = currentForReading();
    return f && f->disableActions;
}

void CATransaction::setDisableActions(bool flag) { current()->disableActions = flag; }

CFTimeInterval CATransaction::animationDuration() {
    const Frame* f = currentForReading();
    return f && f->hasDuration ? f->duration : 0.25;
}

void CATransaction::setAnimationDuration(CFTimeInterval d) {
    FramePtr f = current();
    f->hasDuration = true;
    f->duration = d;
}

CAMediaTimingFunction* CATransaction::animationTimingFunction() {
    const Frame* f = currentForReading();
    return f ? f->timing.get() : nullptr;
}

void CATransaction::setAnimationTimingFunction(CAMediaTimingFunction* fn) { current()->timing = fn; }

void CATransaction::setCompletionBlock(std::function<void()> block) { current()->completion = std::move(block); }

int CATransaction::depth() { return static_cast<int>(state().open.size()); }

uint64_t CATransaction::animationAdded() {
    State& s = state();
    std::vector<FramePtr> frames = s.open;
    // Outermost first, which is also the order in which animationEnded completes them.
    if (s.implicit) frames.insert(frames.begin(), s.implicit);
    // Token 0 means that no frame is waiting; real tokens start at 1.
    if (frames.empty()) return 0;
    uint64_t token = ++s.nextToken;
    // With two nested transactions, one animation raises both counts to 1, and its end can
    // complete both.
    for (const auto& f : frames) ++f->pending;
    s.waiting[token] = std::move(frames);
    return token;
}

void CATransaction::animationEnded(uint64_t token) {
    if (token == 0) return;
    State& s = state();
    auto it = s.waiting.find(token);
    if (it == s.waiting.end()) return;
    std::vector<FramePtr> frames = std::move(it->second);
    // The entry is removed before any block runs, since a block may add animations and change the
    // map. A repeated end for the same token finds nothing.
    s.waiting.erase(it);
    for (const auto& f : frames) {
        if (f->pending > 0) --f->pending;
        complete(f);
    }
}
