#pragma once
// The device: an iPhone on iOS 17.0 unless a test says otherwise. The vendor
// identifier is made once per process and can be set (to nil, too) by tests.
// Battery values read -1 and unknown while monitoring is off, as UIKit's do.

#include "platform/foundation/NSUUID.h"
#include "platform/uikit/UITraitCollection.h"

#include <string>

enum UIDeviceBatteryState : NSInteger {
    UIDeviceBatteryStateUnknown = 0,
    UIDeviceBatteryStateUnplugged = 1,
    UIDeviceBatteryStateCharging = 2,
    UIDeviceBatteryStateFull = 3,
};

enum UIDeviceOrientation : NSInteger {
    UIDeviceOrientationUnknown = 0,
    UIDeviceOrientationPortrait = 1,
};

class UIDevice : public NSObject {
    OBJC_CLASS(UIDevice)
public:
    UIDevice() = default;
    static UIDevice* currentDevice();

    Strong<NSString> systemVersion() const { return objc::send<Strong<NSString>>(this, SEL_("systemVersion")); }
    void setSystemVersion(const std::string& v) { m_systemVersion = v; }
    std::string systemName() const { return "iOS"; }
    std::string model() const { return "iPhone"; }
    std::string localizedModel() const { return "iPhone"; }
    /// The name the user gave the device ("iPhone" unless a test sets another).
    std::string name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    UIUserInterfaceIdiom userInterfaceIdiom() const { return UIUserInterfaceIdiomPhone; }
    UIDeviceOrientation orientation() const { return UIDeviceOrientationPortrait; }

    NSUUID* identifierForVendor() const { return objc::send<NSUUID*>(this, SEL_("identifierForVendor")); }
    /// Tests: replace the identifier (nil makes the device answer nil).
    void setIdentifierForVendor(Arg<NSUUID> uuid) { m_identifierForVendor = uuid; }

    bool isBatteryMonitoringEnabled() const { return m_batteryMonitoring; }
    void setBatteryMonitoringEnabled(bool e) { m_batteryMonitoring = e; }
    /// 0…1, or -1 while monitoring is off.
    float batteryLevel() const { return m_batteryMonitoring ? m_batteryLevel : -1.0f; }
    UIDeviceBatteryState batteryState() const { return m_batteryMonitoring ? m_batteryState : UIDeviceBatteryStateUnknown; }
    /// Tests: the battery as the device would report it.
    void setBatteryLevel(float level) { m_batteryLevel = level; }
    void setBatteryState(UIDeviceBatteryState state) { m_batteryState = state; }

private:
    friend struct UIDeviceImpl;

    std::string m_systemVersion = "17.0";
    std::string m_name = "iPhone";
    Strong<NSUUID> m_identifierForVendor = NSUUID::UUID();
    bool m_batteryMonitoring = false;
    float m_batteryLevel = 0.8f;
    UIDeviceBatteryState m_batteryState = UIDeviceBatteryStateUnplugged;
};
