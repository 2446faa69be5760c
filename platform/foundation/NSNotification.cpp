/*
 * Keeps a mutex-guarded list of observer registrations and delivers posted notifications to those
 * whose name and sender filters match. A post copies the matching entries while holding the lock,
 * then delivers without it, so a handler may add, remove or post without deadlocking. Shared
 * ownership keeps a copied entry alive after it leaves the list, and its removed flag tells a
 * delivery still under way to skip it. Selector observers and blocks without a queue run before
 * the post returns; blocks with a queue are handed to that queue.
 */
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSOperation.h"
#include "platform/foundation/NSRunLoop.h"

#include <atomic>
#include <optional>

namespace {

/// The token that addObserverForName answers.
class LSNotificationObserverToken : public NSObject {
    OBJC_CLASS(LSNotificationObserverToken)
};

} // namespace

OBJC_CLASS_IMPL_NAMED(LSNotificationObserverToken, "__NSObserver", NSObject) {}

// One observer in either of two forms. A non-null sel marks the target/selector form, and delivery
// branches on that field.
struct NSNotificationCenter::Registration {
    std::optional<std::string> name;  // none: every name
    const NSObject* object = nullptr;  // identity only; null: any sender
    // Block form
    Block block;
    Strong<NSOperationQueue> queue;
    const NSObject* token = nullptr;
    // Target/selector form
    Weak<NSObject> observer;
    // A plain address for removal to compare, so the weak reference need not be locked.
    const NSObject* observerIdentity = nullptr;
    SEL sel = nullptr;
    // Atomic because removal sets it under the centre's mutex while deliveries read it without
    // that mutex.
    std::atomic<bool> removed{false};

    bool matches(std::string_view postedName, const NSObject* postedObject) const {
        if (name && *name != postedName) return false;
        return !object || object == postedObject;
    }
};

OBJC_CLASS_IMPL(NSNotification, NSObject) {}

Strong<NSNotification> NSNotification::notificationWithName(NSStringArg name, NSObject* object,
                                                            const NSDictionary* userInfo) {
    auto n = objc::make<NSNotification>();
    n->m_name = NSString::make(name.view());
    n->m_object = object;
    n->m_userInfo = const_cast<NSDictionary*>(userInfo);
    return n;
}

OBJC_CLASS_IMPL(NSNotificationCenter, NSObject) {}

NSNotificationCenter* NSNotificationCenter::defaultCenter() {
    // The static initialiser runs once even when several threads make the first call together.
    static NSNotificationCenter* center = [] {
        auto* c = new NSNotificationCenter();
        c->makeImmortal();
        return c;
    }();
    return center;
}

Strong<NSObject> NSNotificationCenter::addObserverForName(NSStringArg name, NSObject* object, NSOperationQueue* queue,
                                                          Block block) {
    Strong<NSObject> token = objc::make<LSNotificationObserverToken>();
    // With no block nothing is registered, but the caller still gets a token it can pass to
    // removeObserver.
    if (!block) return token;
    auto reg = std::make_shared<Registration>();
    if (!name.isNil()) reg->name = name.str();
    reg->object = object;
    reg->block = std::move(block);
    reg->queue = queue;
    reg->token = token.get();
    std::lock_guard lock(m_mutex);
    m_registrations.push_back(std::move(reg));
    return token;
}

void NSNotificationCenter::addObserver(NSObject* observer, SEL sel, NSStringArg name, NSObject* object) {
    if (!observer || !sel) return;
    auto reg = std::make_shared<Registration>();
    if (!name.isNil()) reg->name = name.str();
    reg->object = object;
    reg->observer = observer;
    reg->observerIdentity = observer;
    reg->sel = sel;
    std::lock_guard lock(m_mutex);
    m_registrations.push_back(std::move(reg));
}

void NSNotificationCenter::removeObserver(NSObject* observer) {
    if (!observer) return;
    std::vector<std::shared_ptr<Registration>> removed;  // released outside the lock
    std::lock_guard lock(m_mutex);
    std::erase_if(m_registrations, [&](const std::shared_ptr<Registration>& r) {
        if (r->token != observer && r->observerIdentity != observer) return false;
        // Posts that have already copied this entry, and blocks already queued, see the flag even
        // though the entry leaves the list here.
        r->removed.store(true);
        removed.push_back(r);
        return true;
    });
}

void NSNotificationCenter::removeObserver(NSObject* observer, NSStringArg name, NSObject* object) {
    if (!observer) return;
    // Declared before the lock guard, so it is destroyed after the unlock; destructors of captured
    // objects can then call the centre again.
    std::vector<std::shared_ptr<Registration>> removed;
    std::lock_guard lock(m_mutex);
    std::erase_if(m_registrations, [&](const std::shared_ptr<Registration>& r) {
        if (r->token != observer && r->observerIdentity != observer) return false;
        if (!name.isNil() && r->name && *r->name != name.view()) return false;
        if (object && r->object && r->object != object) return false;
        r->removed.store(true);
        removed.push_back(r);
        return true;
    });
}

void NSNotificationCenter::postNotification(Arg<NSNotification> notification) {
    if (!notification) return;
    Strong<NSNotification> note(notification);
    // The view borrows the notification's own string, which note keeps alive for the whole post.
    const std::string_view name = note->name() ? note->name()->view() : std::string_view();
    std::vector<std::shared_ptr<Registration>> targets;
    {
        std::lock_guard lock(m_mutex);
        // Observers whose object is gone are dropped on the way.
        std::erase_if(m_registrations, [](const std::shared_ptr<Registration>& r) {
            // The sel test spares block registrations, whose weak observer is never set.
            return r->sel && r->observer.expired();
        });
        for (auto& r : m_registrations)
            if (r->matches(name, note->object())) targets.push_back(r);
    }
    for (auto& r : targets) {
        // Checked before each delivery, so an observer removed by an earlier handler of this same
        // post is skipped.
        if (r->removed.load()) continue;
        if (r->sel) {
            // The strong reference keeps the observer alive for the call; if it died after the
            // list was copied, nothing is sent.
            if (Strong<NSObject> observer = r->observer.lock()) LSSendWithOptionalObject(observer.get(), r->sel, note.get());
            continue;
        }
        if (!r->queue) {
            r->block(note.get());
            continue;
        }
        // Capturing r and note keeps both alive until the queue runs the block.
        r->queue->addOperationWithBlock([r, note] {
            if (!r->removed.load()) r->block(note.get());
        });
    }
}

void NSNotificationCenter::postNotificationName(NSStringArg name, NSObject* object, const NSDictionary* userInfo) {
    postNotification(NSNotification::notificationWithName(name, object, userInfo));
}

size_t NSNotificationCenter::observerCount() const {
    std::lock_guard lock(m_mutex);
    // Selector observers that have died still count until the next post drops them.
    return m_registrations.size();
}
