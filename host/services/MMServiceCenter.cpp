#include "host/services/MMServiceCenter.h"

#include "host/HostSupport.h"

struct MMServiceCenterImpl {
    static void MMServiceCenter_setupClass(Class cls);

static MMServiceCenter* MMServiceCenter_defaultCenter(NSObject*, SEL) { return MMServiceCenter::defaultCenter(); }

static NSObject* MMServiceCenter_getService(MMServiceCenter* self, SEL, Class serviceClass) {
    if (!serviceClass) return nullptr;
    std::lock_guard lock(self->m_lock);
    auto it = self->m_services.find(serviceClass);
    if (it != self->m_services.end()) return it->second.get();
    Strong<NSObject> service = objc::class_createInstance(serviceClass);
    if (!service) return nullptr;
    // Services set themselves up in "init", as the host's do; a service that
    // asks the centre for another one there finds the lock re-entrant.
    objc::send<Strong<NSObject>>(service.get(), SEL_("init"));
    NSObject* result = service.get();
    self->m_services[serviceClass] = std::move(service);
    return result;
}

};

OBJC_CLASS_IMPL_WITH(MMServiceCenter, NSObject, MMServiceCenterImpl) {
    HostAddClassMethod(cls, "defaultCenter", &MMServiceCenter_defaultCenter);
    HostAddMethod(cls, "getService:", &MMServiceCenter_getService);
}

MMServiceCenter* MMServiceCenter::defaultCenter() {
    static MMServiceCenter* s_center = objc::make<MMServiceCenter>().leak();
    return s_center;
}

bool MMServiceCenter::hasService(Class serviceClass) const {
    std::lock_guard lock(m_lock);
    return m_services.count(serviceClass) != 0;
}

void MMServiceCenter::removeAllServices() {
    std::map<Class, Strong<NSObject>> old;
    {
        std::lock_guard lock(m_lock);
        old.swap(m_services);
    }
}
