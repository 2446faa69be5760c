/*
 * Keeps the last known position in two process-wide values, so the getters answer at once without
 * reading the defaults. Starting seeds the values from the defaults and turns updates on; the
 * delegate then writes a new fix to both places and stops the manager. The delegate is reached
 * through the selectors registered in its class implementation.
 */
#include "lustrine/widgets/LSWidgetLocation.h"

#include "platform/foundation/NSUserDefaults.h"

#include <atomic>

namespace {

// Atomic, so the getters can read them without a lock.
std::atomic<double> s_latitude{0};
std::atomic<double> s_longitude{0};
// Both live for the rest of the process once made.
CLLocationManager* s_manager = nullptr;
LSWidgetLocationDelegate* s_delegate = nullptr;

void Delegate_didUpdateLocations(LSWidgetLocationDelegate*, SEL, NSObject* manager, NSArray* locations) {
    // An empty update, or a last entry that is not a CLLocation, keeps the old position and lets
    // the updates run on.
    auto* last = locations && locations->count() > 0 ? objc::as<CLLocation>(locations->lastObject()) : nullptr;
    if (!last) return;
    const CLLocationCoordinate2D c = last->coordinate();
    s_latitude.store(c.latitude);
    s_longitude.store(c.longitude);
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setDouble(c.latitude, kLSWidgetLatitudeKey);
    defaults->setDouble(c.longitude, kLSWidgetLongitudeKey);
    defaults->synchronize();
    if (auto* m = objc::as<CLLocationManager>(manager)) m->stopUpdatingLocation();
}

// A failure leaves the stored position as it was.
void Delegate_didFail(LSWidgetLocationDelegate*, SEL, NSObject*, NSError*) {}

} // namespace

OBJC_CLASS_IMPL(LSWidgetLocationDelegate, NSObject) {
    objc::class_addMethod(cls, SEL_("locationManager:didUpdateLocations:"), &Delegate_didUpdateLocations);
    objc::class_addMethod(cls, SEL_("locationManager:didFailWithError:"), &Delegate_didFail);
}

extern "C" void LSStartWidgetLocation() {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    s_latitude.store(defaults->doubleForKey(kLSWidgetLatitudeKey));
    s_longitude.store(defaults->doubleForKey(kLSWidgetLongitudeKey));
    // A later call reuses both objects but still reloads the stored values and asks for updates
    // again.
    if (!s_manager) {
        s_delegate = objc::make<LSWidgetLocationDelegate>().leak();
        s_manager = objc::make<CLLocationManager>().leak();
        s_manager->setDelegate(s_delegate);
        s_manager->setDesiredAccuracy(kCLLocationAccuracyHundredMeters);
    }
    // No permission is asked for here: fixes arrive only when the host app
    // already may read the position.
    s_manager->startUpdatingLocation();
}

double LSWidgetLatitude() { return s_latitude.load(); }

double LSWidgetLongitude() { return s_longitude.load(); }

CLLocationManager* LSWidgetLocationManager() { return s_manager; }
