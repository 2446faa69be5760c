#pragma once
// The host's service centre: one instance of every service class, made on
// first request.

#include "platform/objc/Runtime.h"

#include <map>
#include <mutex>

class MMServiceCenter : public NSObject {
    OBJC_CLASS(MMServiceCenter)
public:
    MMServiceCenter() = default;

    /// "+defaultCenter": the process-wide centre.
    static MMServiceCenter* defaultCenter();
    /// "getService:": the one instance of `serviceClass`, made on first use;
    /// nil for nil or a class that cannot make instances.
    NSObject* getService(Class serviceClass) { return objc::send<NSObject*>(this, SEL_("getService:"), serviceClass); }
    template <class T>
    T* service() { return objc::as<T>(getService(T::class_())); }
    /// Whether the service of that class exists already.
    bool hasService(Class serviceClass) const;
    /// Drops every service (the data set is loaded again on next use).
    void removeAllServices();

private:
    friend struct MMServiceCenterImpl;

    std::map<Class, Strong<NSObject>> m_services;
    mutable std::recursive_mutex m_lock;
};
