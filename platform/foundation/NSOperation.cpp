/*
 * Runs blocks on dispatch queues while limiting how many of one operation queue's blocks are under
 * way at once. Added blocks wait in a pending list; startReady moves them to the dispatch queue
 * while the limit allows, and each finished block calls it again to fill the freed slot. The main
 * queue skips the pending list and only keeps a count. The mutex guards the list and the counters,
 * and is never held while a block runs.
 */
#include "platform/foundation/NSOperation.h"
#include "platform/foundation/DispatchInternal.h"

namespace {

// Null on a thread that is not running an operation block.
thread_local NSOperationQueue* t_currentOperationQueue = nullptr;

// Restores the previous value instead of null, so a nested scope gives the outer queue back. Being
// a destructor, it also does so when the block throws.
struct OperationQueueScope {
    explicit OperationQueueScope(NSOperationQueue* q) : m_previous(t_currentOperationQueue) { t_currentOperationQueue = q; }
    ~OperationQueueScope() { t_currentOperationQueue = m_previous; }
    NSOperationQueue* m_previous;
};

} // namespace

OBJC_CLASS_IMPL(NSOperationQueue, NSObject) {}

NSOperationQueue::NSOperationQueue() = default;

Strong<NSOperationQueue> NSOperationQueue::serialQueue(NSStringArg name) {
    auto q = make();
    q->setName(name);
    q->setMaxConcurrentOperationCount(1);
    return q;
}

NSOperationQueue* NSOperationQueue::mainQueue() {
    static NSOperationQueue* q = [] {
        auto* main = new NSOperationQueue();
        main->makeImmortal();
        main->m_isMain = true;
        // Set directly, because setMaxConcurrentOperationCount ignores the main queue.
        main->m_max = 1;
        main->m_name = NSString::make("NSOperationQueue Main Queue");
        main->m_underlying = dispatch_get_main_queue();
        return main;
    }();
    return q;
}

NSOperationQueue* NSOperationQueue::currentQueue() { return t_currentOperationQueue; }

void NSOperationQueue::addOperationWithBlock(std::function<void()> block) {
    if (!block) return;
    if (m_isMain) {
        // The main queue is already serial, so blocks go straight to it.
        {
            std::lock_guard lock(m_mutex);
            // Counted from the moment it is queued, since these blocks never enter m_pending and
            // operationCount would otherwise miss them.
            ++m_running;
        }
        dispatch_async(dispatch_get_main_queue(), [this, block = std::move(block)] {
            struct Done {
                NSOperationQueue* q;
                ~Done() {
                    std::lock_guard lock(q->m_mutex);
                    --q->m_running;
                }
            } done{this};
            OperationQueueScope scope(this);
            block();
        });
        return;
    }
    std::unique_lock lock(m_mutex);
    m_pending.push_back(std::move(block));
    startReady(lock);
}

void NSOperationQueue::startReady(std::unique_lock<std::mutex>& lock) {
    // A negative limit means no limit. With a limit of 2 and three blocks pending, two start and
    // the third waits until one finishes.
    while (!m_suspended && !m_pending.empty() && (m_max < 0 || m_running < m_max)) {
        std::function<void()> block = std::move(m_pending.front());
        m_pending.pop_front();
        // The slot is taken before the unlock, so another thread entering during the gap cannot
        // exceed the limit.
        ++m_running;
        // Keeps the queue alive until the block is done, even if its owner lets go of it.
        Strong<NSOperationQueue> self(this);
        OS_dispatch_queue* target = m_underlying ? m_underlying.get() : dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0);
        lock.unlock();
        dispatch_async(target, [self, block = std::move(block)] {
            {
                OperationQueueScope scope(self.get());
                block();
            }
            std::unique_lock inner(self->m_mutex);
            --self->m_running;
            self->startReady(inner);
            // Tested after startReady, which may have started more work and released the lock
            // meanwhile.
            if (self->m_running == 0 && self->m_pending.empty()) self->m_idleCv.notify_all();
        });
        lock.lock();
    }
}

NSInteger NSOperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(m_mutex);
    return m_max;
}

void NSOperationQueue::setMaxConcurrentOperationCount(NSInteger count) {
    if (m_isMain) return;
    std::unique_lock lock(m_mutex);
    // A limit of 0 would let nothing start, so it becomes 1. Raising the limit can free slots,
    // hence the call to startReady.
    m_max = count == 0 ? 1 : count;
    startReady(lock);
}

void NSOperationQueue::setName(NSStringArg name) {
    std::lock_guard lock(m_mutex);
    m_name = NSString::make(name.view());
}

NSUInteger NSOperationQueue::operationCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size() + static_cast<NSUInteger>(m_running);
}

bool NSOperationQueue::isSuspended() const {
    std::lock_guard lock(m_mutex);
    return m_suspended;
}

void NSOperationQueue::setSuspended(bool suspended) {
    if (m_isMain) return;
    std::unique_lock lock(m_mutex);
    // Suspending only holds back blocks not yet started; those under way run to their end.
    m_suspended = suspended;
    startReady(lock);
}

void NSOperationQueue::cancelAllOperations() {
    // Declared before the lock, so the dropped blocks and what they captured are destroyed after
    // the unlock.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(m_mutex);
    dropped.swap(m_pending);
    if (m_running == 0) m_idleCv.notify_all();
}

void NSOperationQueue::waitUntilAllOperationsAreFinished() {
    if (m_isMain) return;
    std::unique_lock lock(m_mutex);
    lsdispatch::BlockingScope blocking;
    m_idleCv.wait(lock, [this] { return m_running == 0 && (m_pending.empty() || m_suspended); });
}

void NSOperationQueue::setUnderlyingQueue(OS_dispatch_queue* queue) {
    if (m_isMain) return;
    std::lock_guard lock(m_mutex);
    // Takes effect for blocks started from now on; null returns to the global queue.
    m_underlying = queue;
}
