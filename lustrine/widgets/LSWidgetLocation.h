#pragma once
// The device position that HTML widgets read for their weather requests:
// kept in the standard user defaults and mirrored in two process-wide values.

inline constexpr const char* kLSWidgetLatitudeKey = "com.lustrine.widget.lat";
inline constexpr const char* kLSWidgetLongitudeKey = "com.lustrine.widget.lng";

/// Loads the stored position into the process-wide values. Start-up calls it
/// once.
extern "C" void LSStartWidgetLocation();

/// The position in degrees; 0 until one has been stored.
double LSWidgetLatitude();
double LSWidgetLongitude();
