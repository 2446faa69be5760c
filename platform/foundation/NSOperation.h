#pragma once
// Operation queues, reduced to what the notification centre, the URL session
// and their callers use: the main queue, and background queues that run
// blocks with a limit on how many run at once.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSString.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

inline constexpr NSInteger NSOperationQueueDefaultMaxConcurrentOperationCount = -1;

class NSOperationQueue : public NSObject {
    OBJC_CLASS(NSOperationQueue)
public:
    /// A background queue: concurrent unless the limit is set to 1.
    NSOperationQueue();
    static Strong<NSOperationQueue> make() { return objc::make<NSOperationQueue>(); }
    /// A background queue that runs one block at a time in FIFO order.
    static Strong<NSOperationQueue> serialQueue(NSStringArg name = "");
    /// Runs its blocks on the main queue.
    static NSOperationQueue* mainQueue();
    /// The operation queue whose block the current thread runs, or null.
    static NSOperationQueue* currentQueue();

    /// Enqueues and returns at once (also on the main queue from the main
    /// thread).
    void addOperationWithBlock(std::function<void()> block);

    NSInteger maxConcurrentOperationCount() const;
    /// -1 (the default) lets the pool decide; 1 makes the queue serial. The
    /// main queue stays at 1.
    void setMaxConcurrentOperationCount(NSInteger count);
    NSString* name() const { return m_name.get(); }
    void setName(NSStringArg name);
    /// Blocks waiting or running.
    NSUInteger operationCount() const;
    /// A suspended queue starts nothing new; running blocks finish.
    bool isSuspended() const;
    void setSuspended(bool suspended);
    /// Drops the blocks that have not started.
    void cancelAllOperations();
    /// Blocks the caller until every block, including ones added meanwhile,
    /// has run. Not for the main queue.
    void waitUntilAllOperationsAreFinished();
    /// Where blocks run; null means the shared global queue.
    OS_dispatch_queue* underlyingQueue() const { return m_underlying.get(); }
    void setUnderlyingQueue(OS_dispatch_queue* queue);

private:
    void startReady(std::unique_lock<std::mutex>& lock);

    bool m_isMain = false;
    Strong<NSString> m_name;
    dispatch_queue_t m_underlying;
    mutable std::mutex m_mutex;
    std::condition_variable m_idleCv;
    std::deque<std::function<void()>> m_pending;
    NSInteger m_max = NSOperationQueueDefaultMaxConcurrentOperationCount;
    NSInteger m_running = 0;
    bool m_suspended = false;
};
