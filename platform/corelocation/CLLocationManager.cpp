/*
 * Keeps a process-wide list of started location managers and passes fixes and errors to their
 * delegates. Starting and stopping edit the list under one mutex; a delivery takes a strong
 * snapshot of it, then posts one main-queue block per manager. Each block checks again that its
 * manager is updating and that its delegate answers the selector, since both may change before it
 * runs.
 */
#include "platform/corelocation/CLLocationManager.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Service {
    std::mutex mutex;
    // Weak entries, so being started does not keep a manager alive.
    std::vector<Weak<CLLocationManager>> updating;
    bool authorized = true;
};

Service& service() {
    static Service* s = new Service;
    return *s;
}

// Returns strong references, so callers can use the managers after the lock is released.
std::vector<Strong<CLLocationManager>> updatingManagers() {
    Service& s = service();
    std::lock_guard lock(s.mutex);
    std::vector<Strong<CLLocationManager>> out;
    for (const Weak<CLLocationManager>& w : s.updating) {
        if (Strong<CLLocationManager> m = w.lock()) out.push_back(m);
    }
    return out;
}

void forget(CLLocationManager* manager) {
    Service& s = service();
    std::lock_guard lock(s.mutex);
    // Entries whose manager is already gone are swept out in the same pass.
    std::erase_if(s.updating, [manager](const Weak<CLLocationManager>& w) {
        Strong<CLLocationManager> m = w.lock();
        return !m || m.get() == manager;
    });
}

} // namespace

OBJC_CLASS_IMPL(CLLocation, NSObject) {}

Strong<CLLocation> CLLocation::locationWithLatitude(CLLocationDegrees latitude, CLLocationDegrees longitude) {
    auto l = objc::make<CLLocation>();
    l->m_coordinate = {latitude, longitude};
    return l;
}

OBJC_CLASS_IMPL(CLLocationManager, NSObject) {}

CLLocationManager::~CLLocationManager() = default;

void CLLocationManager::startUpdatingLocation() {
    // A second start must not add a second entry, or each fix would arrive twice.
    if (m_updating) return;
    m_updating = true;
    Service& s = service();
    std::lock_guard lock(s.mutex);
    s.updating.emplace_back(this);
}

void CLLocationManager::stopUpdatingLocation() {
    m_updating = false;
    forget(this);
}

void LSLocationServiceSetAuthorized(bool authorized) {
    Service& s = service();
    std::lock_guard lock(s.mutex);
    s.authorized = authorized;
}

void LSLocationServiceDeliverFix(CLLocationDegrees latitude, CLLocationDegrees longitude) {
    {
        Service& s = service();
        std::lock_guard lock(s.mutex);
        // Permission is judged when the fix is handed in. The lock ends with this block because
        // updatingManagers takes the same non-recursive mutex.
        if (!s.authorized) return;
    }
    for (Strong<CLLocationManager>& m : updatingManagers()) {
        dispatch_async(dispatch_get_main_queue(), [m, latitude, longitude] {
            // The manager may have been stopped after the block was queued; the captured m keeps
            // it alive until then.
            if (!m->isUpdatingLocation()) return;
            Strong<NSObject> delegate(m->delegate());
            SEL sel = SEL_("locationManager:didUpdateLocations:");
            if (!delegate || !delegate->respondsToSelector(sel)) return;
            Strong<NSArray> list = NSArray::arrayWithObject(CLLocation::locationWithLatitude(latitude, longitude));
            objc::send<void>(delegate.get(), sel, static_cast<NSObject*>(m.get()), list.get());
        });
    }
}

void LSLocationServiceDeliverError(Arg<NSError> error) {
    // The blocks run after this call returns, so each one holds its own reference to the error.
    Strong<NSError> kept(error);
    for (Strong<CLLocationManager>& m : updatingManagers()) {
        dispatch_async(dispatch_get_main_queue(), [m, kept] {
            if (!m->isUpdatingLocation()) return;
            Strong<NSObject> delegate(m->delegate());
            SEL sel = SEL_("locationManager:didFailWithError:");
            if (!delegate || !delegate->respondsToSelector(sel)) return;
            objc::send<void>(delegate.get(), sel, static_cast<NSObject*>(m.get()), kept.get());
        });
    }
}

size_t LSLocationServiceUpdatingCount() { return updatingManagers().size(); }
