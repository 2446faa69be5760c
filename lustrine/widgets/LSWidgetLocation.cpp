#include "lustrine/widgets/LSWidgetLocation.h"

#include "platform/foundation/NSUserDefaults.h"

#include <atomic>

namespace {

std::atomic<double> s_latitude{0};
std::atomic<double> s_longitude{0};

} // namespace

extern "C" void LSStartWidgetLocation() {
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    s_latitude.store(defaults->doubleForKey(kLSWidgetLatitudeKey));
    s_longitude.store(defaults->doubleForKey(kLSWidgetLongitudeKey));
    // This platform has no location service, so no new fix is asked for: the
    // widgets work with the position stored last.
}

double LSWidgetLatitude() { return s_latitude.load(); }

double LSWidgetLongitude() { return s_longitude.load(); }
