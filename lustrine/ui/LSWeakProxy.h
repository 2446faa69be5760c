#pragma once
// A stand-in target for display links and timers. Both retain their target
// until they are invalidated, so a view that drives its own animation from
// one would never be released; the link holds this proxy instead, and the
// proxy holds the view weakly and hands every message on to it.

#include "platform/objc/Runtime.h"

class LSWeakProxy : public NSProxy {
    OBJC_CLASS(LSWeakProxy)
public:
    LSWeakProxy() = default;

    /// A new proxy holding `target` weakly (also the class method
    /// "proxyWithTarget:"). Nil gives a proxy that forwards to nothing.
    static Strong<LSWeakProxy> proxyWithTarget(NSObject* target);

    /// The target while it lives; null once it has been released.
    Strong<NSObject> target() const { return m_target.lock(); }

private:
    friend struct LSWeakProxyImpl;

    Weak<NSObject> m_target;
};
