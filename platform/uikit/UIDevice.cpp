/*
 * Answers the device's Objective-C selectors from one shared C++ object. The class set-up binds
 * each selector to a small function that turns the object's fields or accessors into runtime
 * values. Since every caller of currentDevice gets that same object, a value set through its
 * setters stays in force for later readers.
 */
#include "platform/uikit/UIDevice.h"

struct UIDeviceImpl {
    static void UIDevice_setupClass(Class cls);

// Reads the field itself: the C++ systemVersion() sends this same selector, so calling it here
// would recurse without end. identifierForVendor below reads its field for the same reason.
static Strong<NSString> Device_systemVersion(UIDevice* self, SEL) { return NSString::make(self->m_systemVersion); }
static Strong<NSString> Device_systemName(UIDevice* self, SEL) { return NSString::make(self->systemName()); }
static Strong<NSString> Device_model(UIDevice* self, SEL) { return NSString::make(self->model()); }
static NSUUID* Device_identifierForVendor(UIDevice* self, SEL) { return self->m_identifierForVendor.get(); }
static float Device_batteryLevel(UIDevice* self, SEL) { return self->batteryLevel(); }
static NSInteger Device_batteryState(UIDevice* self, SEL) { return self->batteryState(); }
static NSInteger Device_idiom(UIDevice* self, SEL) { return self->userInterfaceIdiom(); }
static UIDevice* Device_current(NSObject*, SEL) { return UIDevice::currentDevice(); }
};

OBJC_CLASS_IMPL_WITH(UIDevice, NSObject, UIDeviceImpl) {
    objc::class_addMethod(cls, SEL_("systemVersion"), &Device_systemVersion);
    objc::class_addMethod(cls, SEL_("systemName"), &Device_systemName);
    objc::class_addMethod(cls, SEL_("model"), &Device_model);
    objc::class_addMethod(cls, SEL_("identifierForVendor"), &Device_identifierForVendor);
    objc::class_addMethod(cls, SEL_("batteryLevel"), &Device_batteryLevel);
    objc::class_addMethod(cls, SEL_("batteryState"), &Device_batteryState);
    objc::class_addMethod(cls, SEL_("userInterfaceIdiom"), &Device_idiom);
    // Added to the metaclass, which makes it a class method.
    objc::class_addMethod(objc::object_getClass(cls), SEL_("currentDevice"), &Device_current);
}

UIDevice* UIDevice::currentDevice() {
    static UIDevice* s_device = [] {
        auto* d = new UIDevice();
        d->makeImmortal();
        return d;
    }();
    return s_device;
}
