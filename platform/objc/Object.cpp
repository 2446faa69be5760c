#include "platform/objc/Runtime.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace objc {

struct WeakControl {
    std::mutex mutex;
    Object* object;              // null once the object is being destroyed
    std::atomic<int32_t> refs;   // weak references plus one for the object
};

struct Association {
    AssociationPolicy policy;
    Strong<Object> strong;
    Weak<Object> weak;
};

struct SideTable {
    std::mutex mutex;
    WeakControl* weak = nullptr;
    std::map<const void*, Association> associations;
};

Object::~Object() = default;

namespace {

/// Objects whose last reference went while another object was being destroyed
/// on the same thread. Destroying them there would nest one destruction inside
/// the other, once per level of a nested collection, until a deep enough one
/// (a parsed file or a server's reply a few hundred thousand levels deep)
/// overflows the stack; instead the outermost destruction destroys them one
/// after the other, in the order their references went. It is plain data, so
/// that it still works while the thread's other thread-locals are destroyed.
struct DeferredDestructions {
    static constexpr size_t kLocalSlots = 32;

    bool running;
    size_t head;
    size_t tail;
    size_t capacity;        // of `heap`, when it is in use
    const Object** heap;    // replaces `local` once more are waiting than it holds
    const Object* local[kLocalSlots];

    const Object** slots() { return heap ? heap : local; }
    size_t slotCount() const { return heap ? capacity : kLocalSlots; }

    /// False when no room could be made; the caller then destroys at once.
    bool push(const Object* obj) {
        if (tail == slotCount() && !makeRoom()) return false;
        slots()[tail++] = obj;
        return true;
    }
    const Object* pop() {
        if (head == tail) {
            head = tail = 0;
            return nullptr;
        }
        return slots()[head++];
    }
    void releaseStorage() {
        std::free(heap);
        heap = nullptr;
        capacity = head = tail = 0;
    }

private:
    bool makeRoom() {
        const size_t waiting = tail - head;
        if (head > 0 && waiting <= slotCount() / 2) {
            std::memmove(slots(), slots() + head, waiting * sizeof(const Object*));
        } else {
            size_t grown = slotCount() * 2;
            auto* fresh = static_cast<const Object**>(std::malloc(grown * sizeof(const Object*)));
            if (!fresh) return false;
            std::memcpy(fresh, slots() + head, waiting * sizeof(const Object*));
            std::free(heap);
            heap = fresh;
            capacity = grown;
        }
        head = 0;
        tail = waiting;
        return true;
    }
};

constinit thread_local DeferredDestructions t_deferred{};

} // namespace

void Object::retain() const {
    if (m_refs.load(std::memory_order_relaxed) >= kImmortal) return;
    m_refs.fetch_add(1, std::memory_order_relaxed);
}

bool Object::tryRetain() const {
    int32_t n = m_refs.load(std::memory_order_relaxed);
    while (n > 0) {
        if (n >= kImmortal) return true;
        if (m_refs.compare_exchange_weak(n, n + 1, std::memory_order_acquire, std::memory_order_relaxed)) return true;
    }
    return false;
}

void Object::release() const {
    if (m_refs.load(std::memory_order_relaxed) >= kImmortal) return;
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    DeferredDestructions& deferred = t_deferred;
    if (deferred.running) {
        if (!deferred.push(this)) destroy();
        return;
    }
    // Everything that dies because of this object dies before release returns,
    // as it would if each were destroyed where its last reference went.
    deferred.running = true;
    destroy();
    while (const Object* next = deferred.pop()) next->destroy();
    deferred.releaseStorage();
    deferred.running = false;
}

void Object::destroy() const {
    SideTable* side = m_side.load(std::memory_order_acquire);
    if (side) {
        WeakControl* ctl;
        {
            std::lock_guard lock(side->mutex);
            ctl = side->weak;
        }
        if (ctl) {
            // Weak readers take this lock before touching the object, so once it
            // is cleared no reader can reach memory that is about to be freed.
            { std::lock_guard lock(ctl->mutex); ctl->object = nullptr; }
            weakControlRelease(ctl);
        }
        // Associated values go after the weak references are cleared, as
        // Objective-C does it; their release may run arbitrary code.
        std::map<const void*, Association> assoc;
        {
            std::lock_guard lock(side->mutex);
            assoc.swap(side->associations);
        }
        assoc.clear();
        delete side;
    }
    delete this;
}

SideTable* Object::sideTable(bool create) const {
    SideTable* s = m_side.load(std::memory_order_acquire);
    if (s || !create) return s;
    auto* fresh = new SideTable();
    if (m_side.compare_exchange_strong(s, fresh, std::memory_order_acq_rel)) return fresh;
    delete fresh;
    return s;
}

WeakControl* weakControlFor(const Object* obj) {
    if (!obj) return nullptr;
    SideTable* side = obj->sideTable(true);
    std::lock_guard lock(side->mutex);
    if (!side->weak) side->weak = new WeakControl{{}, const_cast<Object*>(obj), {1}};
    side->weak->refs.fetch_add(1, std::memory_order_relaxed);
    return side->weak;
}

void weakControlRetain(WeakControl* c) { c->refs.fetch_add(1, std::memory_order_relaxed); }

void weakControlRelease(WeakControl* c) {
    if (c->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete c;
}

Object* weakControlLoad(WeakControl* c) {
    std::lock_guard lock(c->mutex);
    Object* o = c->object;
    if (o && o->tryRetain()) return o;
    return nullptr;
}

Object* weakControlPeek(WeakControl* c) {
    std::lock_guard lock(c->mutex);
    Object* o = c->object;
    return o && o->retainCount() > 0 ? o : nullptr;
}

void objc_setAssociatedObject(Object* obj, const void* key, Arg<Object> value, AssociationPolicy policy) {
    if (!obj || !key) return;
    Association a{policy, nullptr, nullptr};
    if (value) {
        switch (policy) {
        case AssociationPolicy::Assign: a.weak = value; break;
        case AssociationPolicy::Retain:
        case AssociationPolicy::RetainNonatomic: a.strong = value; break;
        case AssociationPolicy::Copy:
        case AssociationPolicy::CopyNonatomic: a.strong = value->copy(); break;
        }
    }
    SideTable* side = obj->sideTable(true);
    Association old;
    {
        std::lock_guard lock(side->mutex);
        auto it = side->associations.find(key);
        if (it != side->associations.end()) {
            old = std::move(it->second);
            if (value) it->second = std::move(a);
            else side->associations.erase(it);
        } else if (value) {
            side->associations.emplace(key, std::move(a));
        }
    }
    // `old` releases its value here, outside the lock.
}

Object* objc_getAssociatedObject(const Object* obj, const void* key) {
    if (!obj || !key) return nullptr;
    SideTable* side = obj->sideTable(false);
    if (!side) return nullptr;
    std::lock_guard lock(side->mutex);
    auto it = side->associations.find(key);
    if (it == side->associations.end()) return nullptr;
    if (it->second.policy == AssociationPolicy::Assign) {
        // A weak value is borrowed; it is alive while someone else owns it.
        return it->second.weak.borrow();
    }
    return it->second.strong.get();
}

void objc_removeAssociatedObjects(Object* obj) {
    if (!obj) return;
    SideTable* side = obj->sideTable(false);
    if (!side) return;
    std::map<const void*, Association> assoc;
    {
        std::lock_guard lock(side->mutex);
        assoc.swap(side->associations);
    }
}

} // namespace objc
