#include "platform/objc/Runtime.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace objc {

struct Method {
    SEL sel;
    Imp imp;
};

} // namespace objc

namespace objc {

namespace {

std::recursive_mutex& runtimeLock() {
    static auto* m = new std::recursive_mutex();
    return *m;
}


std::map<std::string, Class, std::less<>>& classTable() {
    static auto* t = new std::map<std::string, Class, std::less<>>();
    return *t;
}

struct SelectorTable {
    std::shared_mutex mutex;
    std::unordered_map<std::string, objc_selector*> byName;
};

SelectorTable& selectorTable() {
    static auto* t = new SelectorTable();
    return *t;
}

/// Caches and method entries that a table change replaced. They are never
/// freed, since a sender on another thread may still be reading one, but they
/// stay reachable here so that a leak check reports only real leaks.
struct Retired {
    std::vector<const MethodCache*> caches;
    std::vector<const Method*> methods;
};

Retired& retired() {
    static auto* r = new Retired();
    return *r;
}

/// Called with the runtime lock held after `changed`'s own methods changed.
/// Only a send to an instance of it or of a subclass can find something else
/// now, so only their tables go, as the platform's runtime flushes per class:
/// a change costs the same however many other classes there are. Every table
/// goes before any generation moves on, so that a send site that reads a new
/// generation also finds the new tables of every class above its receiver.
void methodsChanged(Class changed) {
    static auto* affected = new std::vector<Class>();  // kept for its capacity; used under the lock
    affected->assign(1, changed);
    for (size_t i = 0; i < affected->size(); ++i) {
        const std::vector<Class>& subclasses = (*affected)[i]->subclasses;
        affected->insert(affected->end(), subclasses.begin(), subclasses.end());
    }
    for (Class c : *affected) {
        if (const MethodCache* old = c->cache.exchange(nullptr, std::memory_order_acq_rel)) retired().caches.push_back(old);
    }
    for (Class c : *affected) c->generation.fetch_add(1, std::memory_order_release);
}

/// Site entries that a newer one replaced; kept for the same reason as
/// retired caches. Separate from the runtime lock: filling a site never
/// waits for a method change to finish.
struct RetiredSiteEntries {
    std::mutex mutex;
    std::vector<const SiteEntry*> entries;
};

RetiredSiteEntries& retiredSiteEntries() {
    static auto* r = new RetiredSiteEntries();
    return *r;
}

const MethodCache* buildCache(Class cls) {
    std::vector<std::pair<SEL, const Imp*>> all;
    std::map<SEL, const Imp*> seen;
    for (Class c = cls; c; c = c->super) {
        for (auto& [sel, m] : c->methods) {
            if (!seen.count(sel)) seen.emplace(sel, &m->imp);
        }
    }
    uint32_t cap = 8;
    while (cap < seen.size() * 2) cap <<= 1;
    void* mem = ::operator new(sizeof(MethodCache) + sizeof(MethodCache::Entry) * (cap - 1));
    auto* cache = static_cast<MethodCache*>(mem);
    cache->mask = cap - 1;
    for (uint32_t i = 0; i < cap; ++i) cache->entries[i] = {nullptr, nullptr};
    for (auto& [sel, imp] : seen) {
        size_t i = selectorHash(sel) & cache->mask;
        while (cache->entries[i].sel) i = (i + 1) & cache->mask;
        cache->entries[i] = {sel, imp};
    }
    return cache;
}

Class makeClassObject(const std::string& name, Class super, bool meta) {
    auto* c = new objc_class();
    c->makeImmortal();
    c->name = name;
    c->super = super;
    c->meta = meta;
    if (super) super->subclasses.push_back(c);
    return c;
}

Class createPair(Class super, const char* name, Factory factory) {
    Class root = super;
    while (root && root->super) root = root->super;
    Class cls = makeClassObject(name, super, false);
    // Metaclass chain: a root metaclass inherits from the root class itself,
    // so class objects answer the root's instance methods.
    Class metaSuper = super ? object_getClass(super) : cls;
    Class meta = makeClassObject(name, metaSuper, true);
    Class rootMeta = root ? object_getClass(root) : meta;
    meta->setIsa(rootMeta);
    cls->setIsa(meta);
    cls->factory = factory ? factory : (super ? super->factory : nullptr);
    return cls;
}

} // namespace

// ---------------------------------------------------------------------------
// Selectors

SEL sel_registerName(const char* name) {
    auto& t = selectorTable();
    {
        std::shared_lock lock(t.mutex);
        auto it = t.byName.find(name);
        if (it != t.byName.end()) return it->second;
    }
    std::unique_lock lock(t.mutex);
    auto& slot = t.byName[name];
    if (!slot) slot = new objc_selector{name};
    return slot;
}

const char* sel_getName(SEL sel) { return sel ? sel->name.c_str() : "<null selector>"; }

// ---------------------------------------------------------------------------
// Classes

Class registerNativeClass(const char* name, Class super, Factory factory, void (*setup)(Class)) {
    Class cls;
    {
        std::lock_guard lock(runtimeLock());
        auto it = classTable().find(name);
        if (it != classTable().end()) return it->second;
        cls = createPair(super, name, factory);
        cls->registered = true;
        classTable().emplace(name, cls);
    }
    if (setup) setup(cls);
    return cls;
}

void class_setFactory(Class cls, Factory factory) {
    if (!cls) return;
    std::lock_guard lock(runtimeLock());
    cls->factory = factory;
}

Class objc_allocateClassPair(Class super, const char* name, size_t) {
    std::lock_guard lock(runtimeLock());
    if (classTable().count(name)) return nullptr;
    return createPair(super, name, nullptr);
}

void objc_registerClassPair(Class cls) {
    if (!cls || cls->meta) return;
    std::lock_guard lock(runtimeLock());
    if (cls->registered) return;
    cls->registered = true;
    classTable().emplace(cls->name, cls);
}

Class objc_lookUpClass(const char* name) {
    if (!name) return nullptr;
    std::lock_guard lock(runtimeLock());
    auto it = classTable().find(std::string_view(name));
    return it == classTable().end() ? nullptr : it->second;
}

Class objc_getClass(const char* name) { return objc_lookUpClass(name); }

std::vector<Class> objc_copyClassList() {
    std::lock_guard lock(runtimeLock());
    std::vector<Class> out;
    for (auto& [n, c] : classTable()) out.push_back(c);
    return out;
}

Class object_getClass(const Object* obj) { return obj ? obj->isa() : nullptr; }
const char* class_getName(Class cls) { return cls ? cls->name.c_str() : "nil"; }
Class class_getSuperclass(Class cls) { return cls ? cls->super : nullptr; }
bool class_isMetaClass(Class cls) { return cls && cls->meta; }

bool class_isSubclassOf(Class cls, Class ancestor) {
    for (Class c = cls; c; c = c->super)
        if (c == ancestor) return true;
    return false;
}

bool object_isKindOfClass(const Object* obj, Class cls) { return obj && class_isSubclassOf(obj->isa(), cls); }
bool object_isMemberOfClass(const Object* obj, Class cls) { return obj && obj->isa() == cls; }

Strong<Object> class_createInstance(Class cls) {
    if (!cls || !cls->factory) return nullptr;
    Object* o = cls->factory();
    if (!o) return nullptr;
    o->setIsa(cls);
    return Strong<Object>::adopt(o);
}

// ---------------------------------------------------------------------------
// Methods

static bool typesAgree(const std::string& declared, const char* given) {
    if (!given) return true;
    // Digits (frame offsets in older encodings) carry no meaning here.
    std::string g;
    for (const char* p = given; *p; ++p)
        if (*p < '0' || *p > '9') g.push_back(*p);
    return g == declared;
}

bool class_addMethodImp(Class cls, SEL sel, const Imp& imp, const char* types) {
    if (!cls || !sel || !imp) return false;
    if (!typesAgree(imp.types, types))
        NSException::raise(NSInvalidArgumentException, std::string("method type \"") + types + "\" does not match implementation \"" +
                                                           imp.types + "\" for " + sel->name);
    std::lock_guard lock(runtimeLock());
    if (cls->methods.count(sel)) return false;
    cls->methods.emplace(sel, new Method{sel, imp});
    methodsChanged(cls);
    return true;
}

Imp class_replaceMethodImp(Class cls, SEL sel, const Imp& imp) {
    if (!cls || !sel) return {};
    std::lock_guard lock(runtimeLock());
    Imp previous;
    auto it = cls->methods.find(sel);
    if (it != cls->methods.end()) {
        previous = it->second->imp;
        // Method entries are immutable: readers of an older cache keep a valid one.
        retired().methods.push_back(it->second);
        it->second = new Method{sel, imp};
    } else {
        cls->methods.emplace(sel, new Method{sel, imp});
    }
    methodsChanged(cls);
    return previous;
}

const Imp* lookupImpSlow(Class cls, SEL sel) {
    if (!cls) return nullptr;
    const MethodCache* cache;
    {
        std::lock_guard lock(runtimeLock());
        cache = cls->cache.load(std::memory_order_acquire);
        if (!cache) {
            cache = buildCache(cls);
            cls->cache.store(cache, std::memory_order_release);
        }
    }
    for (size_t i = selectorHash(sel) & cache->mask;; i = (i + 1) & cache->mask) {
        const auto& e = cache->entries[i];
        if (e.sel == sel) return e.imp;
        if (!e.sel) return nullptr;
    }
}

Imp class_getMethodImp(Class cls, SEL sel) {
    const Imp* imp = lookupImp(cls, sel);
    return imp ? *imp : Imp{};
}

std::vector<SEL> class_copyMethodList(Class cls) {
    std::vector<SEL> out;
    if (!cls) return out;
    std::lock_guard lock(runtimeLock());
    for (auto& [sel, m] : cls->methods) out.push_back(sel);
    std::sort(out.begin(), out.end(), [](SEL a, SEL b) { return a->name < b->name; });
    return out;
}

bool class_respondsToSelector(Class cls, SEL sel) { return lookupImp(cls, sel) != nullptr; }

const char* method_getTypeEncoding(Class cls, SEL sel) {
    const Imp* imp = lookupImp(cls, sel);
    return imp ? imp->types.c_str() : nullptr;
}

// ---------------------------------------------------------------------------
// Send sites

const SiteEntry kEmptySiteEntry{0, {}};

namespace {

/// Looks `sel` up from `lookUpFrom`, checks the implementation against the
/// site's signature and `obj` as its receiver, and records it under the
/// receiver's class and `from` while the site has room. Null when no class
/// from `lookUpFrom` up implements `sel`.
const Imp* learn(SendSite& site, Object* obj, Class from, Class lookUpFrom, SEL sel, const std::type_info& sig) {
    Class receiver = obj->isa();
    // Read before the look-up: a target is stamped with a generation no
    // newer than the tables it was learnt from.
    const uint64_t generation = receiver->generation.load(std::memory_order_acquire);
    const SiteEntry* known = site.entry.load(std::memory_order_acquire);
    for (unsigned i = 0; i < known->count; ++i) {
        const SiteTarget& t = known->targets[i];
        if (t.receiver == receiver && t.from == from && t.sel == sel && t.generation == generation) return t.imp;
    }
    const Imp* imp = lookupImp(lookUpFrom, sel);
    if (!imp) return nullptr;
    if (imp->sig != &sig) checkSignatureSlow(obj, sel, *imp, sig);
    imp->checkSelf(obj);
    // The receiver's generation answers for a look-up only when it started at
    // the receiver's class or above it; a slot's original called with an
    // unrelated receiver is looked up every time.
    if (lookUpFrom != receiver && !class_isSubclassOf(receiver, lookUpFrom)) return imp;

    // Targets whose class changed since are dropped; the others stay, the
    // one just learnt first. A site that sees more receivers than it holds
    // keeps those it has and looks the others up on every send.
    SiteTarget kept[SiteEntry::kCapacity];
    unsigned keptCount = 0;
    for (unsigned i = 0; i < known->count; ++i) {
        const SiteTarget& t = known->targets[i];
        if (t.generation != t.receiver->generation.load(std::memory_order_acquire)) continue;
        if (t.receiver == receiver && t.from == from && t.sel == sel) continue;
        kept[keptCount++] = t;
    }
    if (keptCount == SiteEntry::kCapacity) return imp;

    auto* learnt = new SiteEntry{0, {}};
    learnt->targets[learnt->count++] = SiteTarget{generation, receiver, from, sel, imp->invoker, imp->raw, imp};
    for (unsigned i = 0; i < keptCount; ++i) learnt->targets[learnt->count++] = kept[i];
    if (!site.entry.compare_exchange_strong(known, learnt, std::memory_order_acq_rel, std::memory_order_acquire)) {
        // Another thread published first; this entry was never visible.
        delete learnt;
        return imp;
    }
    if (known != &kEmptySiteEntry) {
        auto& r = retiredSiteEntries();
        std::lock_guard lock(r.mutex);
        r.entries.push_back(known);
    }
    return imp;
}

} // namespace

const Imp* siteMiss(SendSite& site, Object* obj, SEL sel, const std::type_info& sig) {
    return learn(site, obj, obj->isa(), obj->isa(), sel, sig);
}

const Imp* siteMissFrom(SendSite& site, Object* obj, Class from, SEL sel, const std::type_info& sig) {
    return from ? learn(site, obj, from, from, sel, sig) : nullptr;
}

const Imp* siteMissSuper(SendSite& site, Object* obj, Class cls, SEL sel, const std::type_info& sig) {
    Class super = class_getSuperclass(cls);
    const Imp* imp = super ? learn(site, obj, cls, super, sel, sig) : nullptr;
    if (!imp) raiseUnrecognizedSelector(obj, sel);
    return imp;
}

void raiseTypeMismatch(const char* what, const std::string& detail) {
    NSException::raise(NSInvalidArgumentException, std::string("type mismatch (") + what + "): " + detail);
}

void raiseUnrecognizedSelector(const Object* self, SEL sel) {
    char buf[32];
    snprintf(buf, sizeof buf, "%p", static_cast<const void*>(self));
    bool isClass = self && class_isMetaClass(self->isa());
    NSException::raise(NSInvalidArgumentException, std::string(isClass ? "+[" : "-[") + class_getName(self ? self->isa() : nullptr) +
                                                       " " + sel_getName(sel) + "]: unrecognized selector sent to " +
                                                       (isClass ? "class " : "instance ") + buf);
}

void checkSignatureSlow(const Object* self, SEL sel, const Imp& imp, const std::type_info& wanted) {
    if (*imp.sig != wanted) raiseBadSignature(self, sel, imp, wanted);
}

void Imp::checkSelfSlow(Object* self) const {
    if (!acceptsSelf(self)) raiseTypeMismatch("receiver", types);
    checkedClass.store(self->isa(), std::memory_order_relaxed);
}

void raiseBadSignature(const Object* self, SEL sel, const Imp& imp, const std::type_info& wanted) {
    NSException::raise(NSInvalidArgumentException, std::string("-[") + class_getName(self ? self->isa() : nullptr) + " " +
                                                       sel_getName(sel) + "] called with signature " + wanted.name() +
                                                       " but implemented as \"" + imp.types + "\"");
}

Strong<Object> forwardingTargetOrSwallow(Object* self, SEL sel, bool* swallowed) {
    *swallowed = false;
    static const SEL fwdTarget = sel_registerName("forwardingTargetForSelector:");
    static const SEL fwdInvocation = sel_registerName("forwardInvocation:");
    Class cls = self->isa();
    if (const Imp* imp = lookupImp(cls, fwdTarget)) {
        Strong<Object> target = invokeImp<Strong<Object>>(*imp, self, fwdTarget, sel);
        if (target && target.get() != self) return target;
    }
    if (const Imp* imp = lookupImp(cls, fwdInvocation)) {
        invokeImp<void>(*imp, self, fwdInvocation, static_cast<Object*>(nullptr));
        *swallowed = true;
        return nullptr;
    }
    raiseUnrecognizedSelector(self, sel);
}

Strong<Object> sendBoxed(Object* self, SEL sel, std::span<Object* const> args) {
    if (!self) return nullptr;
    const Imp* imp = lookupImp(self->isa(), sel);
    if (!imp) {
        bool swallowed = false;
        Strong<Object> target = forwardingTargetOrSwallow(self, sel, &swallowed);
        if (swallowed) return nullptr;
        return sendBoxed(target.get(), sel, args);
    }
    if (!imp->boxed) NSException::raise(NSInvalidArgumentException, std::string("cannot send ") + sel_getName(sel) + " with boxed arguments (\"" + imp->types + "\")");
    if (args.size() != imp->argCount)
        NSException::raise(NSInvalidArgumentException, std::string(sel_getName(sel)) + " takes " + std::to_string(imp->argCount) + " arguments");
    return imp->boxed(*imp, self, sel, args);
}

bool respondsToSelector(const Object* obj, SEL sel) {
    if (!obj) return false;
    static const SEL responds = sel_registerName("respondsToSelector:");
    if (const Imp* imp = lookupImp(obj->isa(), responds)) {
        return invokeImp<bool>(*imp, const_cast<Object*>(obj), responds, sel);
    }
    return lookupImp(obj->isa(), sel) != nullptr;
}

// ---------------------------------------------------------------------------
// Hooking

const Imp* OriginalSlot::current() const {
    if (!m_filled) return nullptr;
    if (m_own) return &m_own;
    return lookupImp(m_super, m_sel);
}

void OriginalSlot::fill(const Imp& own, Class inheritedFrom, SEL sel) {
    m_own = own;
    m_super = inheritedFrom;
    m_sel = sel;
    m_filled = true;
}

bool hookMessage(Class cls, SEL sel, const Imp& replacement, OriginalSlot* slot, const std::type_info& slotSig) {
    if (!cls || !sel || !slot) return false;
    std::lock_guard lock(runtimeLock());
    auto own = cls->methods.find(sel);
    const Imp* existing = own != cls->methods.end() ? &own->second->imp : lookupImp(cls, sel);
    if (!existing) return false;  // nothing to replace anywhere in the chain
    if (*existing->sig != *replacement.sig || *replacement.sig != slotSig)
        NSException::raise(NSInvalidArgumentException, std::string("hook for ") + class_getName(cls) + " " + sel_getName(sel) +
                                                           " has signature \"" + replacement.types + "\", method has \"" +
                                                           existing->types + "\"");
    // The slot is filled before the replacement is visible.
    if (own != cls->methods.end()) slot->fill(own->second->imp, nullptr, sel);
    else slot->fill(Imp{}, cls->super, sel);
    class_replaceMethodImp(cls, sel, replacement);
    return true;
}

// ---------------------------------------------------------------------------
// Instance variables

void class_addIvarRecord(Class cls, Ivar* ivar) {
    std::lock_guard lock(runtimeLock());
    cls->ivars.push_back(ivar);
}

const Ivar* class_getInstanceVariable(Class cls, const char* name) {
    if (!name) return nullptr;
    std::lock_guard lock(runtimeLock());
    for (Class c = cls; c; c = c->super)
        for (Ivar* iv : c->ivars)
            if (iv->name == name) return iv;
    return nullptr;
}

std::vector<const Ivar*> class_copyIvarList(Class cls) {
    std::vector<const Ivar*> out;
    if (!cls) return out;
    std::lock_guard lock(runtimeLock());
    out.assign(cls->ivars.begin(), cls->ivars.end());
    return out;
}

Object* object_getIvar(Object* obj, const Ivar* iv) {
    if (!obj || !iv || !iv->isObject) return nullptr;
    return iv->borrow(obj);
}

void object_setIvar(Object* obj, const Ivar* iv, Object* value) {
    if (!obj || !iv) return;
    iv->set(obj, value);
}

// ---------------------------------------------------------------------------
// Roots

Class Object::class_() {
    static const Class s_cls = registerNativeClass("NSObject", nullptr, &detail::defaultFactory<Object>, &setupRootClass);
    return s_cls;
}
[[maybe_unused]] static const Class s_rootRegistered = Object::class_();

static Object* proxyFactory() { return new NSProxy(); }

static bool NSProxy_respondsToSelector(Object* self, SEL, SEL sel) {
    static const SEL fwdTarget = sel_registerName("forwardingTargetForSelector:");
    if (lookupImp(self->isa(), sel)) return true;
    if (const Imp* imp = lookupImp(self->isa(), fwdTarget)) {
        Strong<Object> t = invokeImp<Strong<Object>>(*imp, self, fwdTarget, sel);
        return t && t.get() != self && respondsToSelector(t.get(), sel);
    }
    return false;
}

Class NSProxy::class_() {
    static const Class s_cls = registerNativeClass("NSProxy", nullptr, &proxyFactory, [](Class cls) {
        class_addMethod(cls, sel_registerName("respondsToSelector:"), &NSProxy_respondsToSelector);
    });
    return s_cls;
}
[[maybe_unused]] static const Class s_proxyRegistered = NSProxy::class_();

Class BlockBase::class_() {
    static const Class s_cls = registerNativeClass("NSBlock", Object::class_(), nullptr, nullptr);
    return s_cls;
}

IsaSetter::IsaSetter(Object* obj, Class cls) { obj->setIsa(cls); }

} // namespace objc
