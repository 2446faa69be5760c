#include "lustrine/ui/LSWeakProxy.h"

#include "platform/foundation/NSString.h"

struct LSWeakProxyImpl {
    static void LSWeakProxy_setupClass(Class cls);

static Strong<LSWeakProxy> WeakProxy_proxyWithTarget(Class, SEL, NSObject* target) {
    // Proxies have no initialiser: the object is ready as soon as it is made.
    auto proxy = objc::make<LSWeakProxy>();
    proxy->m_target = target;
    return proxy;
}

// The fast path: while the target lives every message goes to it unchanged.
static Strong<NSObject> WeakProxy_forwardingTargetForSelector(LSWeakProxy* self, SEL, SEL) { return self->target(); }

// Once the target is gone the runtime asks for a signature before it hands the
// message to forwardInvocation:. Every selector gets the signature of
// NSObject's init (an object result, no arguments), which any message can be
// swallowed under.
static Strong<NSString> WeakProxy_methodSignatureForSelector(LSWeakProxy*, SEL, SEL) {
    const char* types = objc::method_getTypeEncoding(NSObject::class_(), SEL_("init"));
    return NSStr(types ? types : "@@:");
}

// Swallows the message. The runtime gives the sender a zero value (nil, 0, NO)
// for a swallowed message, which is the nil return value the invocation gets.
static void WeakProxy_forwardInvocation(LSWeakProxy*, SEL, NSObject*) {}

};


OBJC_CLASS_IMPL_WITH(LSWeakProxy, NSProxy, LSWeakProxyImpl) {
    objc::class_addMethod(objc::object_getClass(cls), SEL_("proxyWithTarget:"), &WeakProxy_proxyWithTarget);
    objc::class_addMethod(cls, SEL_("forwardingTargetForSelector:"), &WeakProxy_forwardingTargetForSelector);
    objc::class_addMethod(cls, SEL_("methodSignatureForSelector:"), &WeakProxy_methodSignatureForSelector);
    objc::class_addMethod(cls, SEL_("forwardInvocation:"), &WeakProxy_forwardInvocation);
    objc::class_addIvar(cls, "_target", &LSWeakProxy::m_target);
}

Strong<LSWeakProxy> LSWeakProxy::proxyWithTarget(NSObject* target) {
    return objc::msg<Strong<LSWeakProxy>(NSObject*)>(class_(), SEL_("proxyWithTarget:"), target);
}
