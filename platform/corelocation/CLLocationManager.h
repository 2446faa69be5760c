#pragma once
// Location: a model of the device's location service. A manager that has
// been started receives the fixes that the service is handed (a test or the
// runner sets them with LSLocationServiceDeliverFix), on the main queue,
// through its delegate's "locationManager:didUpdateLocations:" with an array
// of one CLLocation; a failure goes to "locationManager:didFailWithError:".
// Nothing arrives while the app has no permission (LSLocationServiceSetAuthorized).

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSError.h"

using CLLocationDegrees = double;
using CLLocationAccuracy = double;

inline constexpr CLLocationAccuracy kCLLocationAccuracyBest = -1;
inline constexpr CLLocationAccuracy kCLLocationAccuracyNearestTenMeters = 10;
inline constexpr CLLocationAccuracy kCLLocationAccuracyHundredMeters = 100;
inline constexpr CLLocationAccuracy kCLLocationAccuracyKilometer = 1000;

struct CLLocationCoordinate2D {
    CLLocationDegrees latitude = 0;
    CLLocationDegrees longitude = 0;
};

class CLLocation : public NSObject {
    OBJC_CLASS(CLLocation)
public:
    CLLocation() = default;
    static Strong<CLLocation> locationWithLatitude(CLLocationDegrees latitude, CLLocationDegrees longitude);
    CLLocationCoordinate2D coordinate() const { return m_coordinate; }

private:
    CLLocationCoordinate2D m_coordinate;
};

class CLLocationManager : public NSObject {
    OBJC_CLASS(CLLocationManager)
public:
    CLLocationManager() = default;
    ~CLLocationManager() override;

    /// Held weakly, as the framework does.
    NSObject* delegate() const { return m_delegate.borrow(); }
    void setDelegate(NSObject* delegate) { m_delegate = delegate; }
    CLLocationAccuracy desiredAccuracy() const { return m_desiredAccuracy; }
    void setDesiredAccuracy(CLLocationAccuracy accuracy) { m_desiredAccuracy = accuracy; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return m_updating; }

private:
    Weak<NSObject> m_delegate;
    CLLocationAccuracy m_desiredAccuracy = kCLLocationAccuracyBest;
    bool m_updating = false;
};

/// Whether the app may read the position (default yes).
void LSLocationServiceSetAuthorized(bool authorized);
/// Queues a fix for every manager that is updating (when authorised).
void LSLocationServiceDeliverFix(CLLocationDegrees latitude, CLLocationDegrees longitude);
/// Queues a failure for every manager that is updating.
void LSLocationServiceDeliverError(Arg<NSError> error);
/// How many managers are updating now (tests).
size_t LSLocationServiceUpdatingCount();
