#pragma once
// The device position that HTML widgets read for their weather requests:
// kept in the standard user defaults and mirrored in two process-wide values.
// Each start asks the location service for one fix.

#include "platform/corelocation/CLLocationManager.h"

inline constexpr const char* kLSWidgetLatitudeKey = "com.lustrine.widget.lat";
inline constexpr const char* kLSWidgetLongitudeKey = "com.lustrine.widget.lng";

/// Loads the stored position into the process-wide values and starts one
/// position request (hundred-metre accuracy); the first fix is stored and
/// ends the updates. Start-up calls it once per launch.
extern "C" void LSStartWidgetLocation();

/// The position in degrees; 0 until one has been stored.
double LSWidgetLatitude();
double LSWidgetLongitude();

/// The location manager's delegate: stores the last location of an update
/// and stops the manager; ignores failures.
class LSWidgetLocationDelegate : public NSObject {
    OBJC_CLASS(LSWidgetLocationDelegate)
public:
    LSWidgetLocationDelegate() = default;
};

/// The one manager (nil before the first start), for tests.
CLLocationManager* LSWidgetLocationManager();
