// Shows the runtime at work: a class with a method, a hook on it that calls
// its original, and key-value coding over an instance variable.
#include "platform/foundation/NSValue.h"
#include "platform/objc/Runtime.h"

#include <cstdio>

class DemoLamp : public NSObject {
    OBJC_CLASS(DemoLamp)
public:
    // Dispatches by selector instead of reading m_level, so the caller sees whatever
    // implementation is currently installed, including the hook.
    double brightness() const { return objc::send<double>(this, SEL_("brightness")); }
    double m_level = 0.4;
};

static double DemoLamp_brightness(DemoLamp* self, SEL) { return self->m_level; }
OBJC_CLASS_IMPL(DemoLamp, NSObject) {
    objc::class_addMethod(cls, SEL_("brightness"), &DemoLamp_brightness);
    // The key "level" used in main reaches this variable because key-value coding also tries the
    // key with a leading underscore.
    objc::class_addIvar(cls, "_level", &DemoLamp::m_level);
}

static objc::Original<double()> orig_DemoLamp_brightness;
// Calling self->brightness() here would dispatch back into this hook and recurse without end.
static double hook_DemoLamp_brightness(DemoLamp* self, SEL cmd) { return orig_DemoLamp_brightness(self, cmd) * 2; }

int main() {
    auto lamp = objc::make<DemoLamp>();
    std::printf("class %s, brightness %.2f\n", objc::class_getName(lamp->isa()), lamp->brightness());
    // Fills orig_DemoLamp_brightness, which the hook needs; from here 0.4 reads as 0.80.
    MSHookMessageEx(objc::objc_getClass("DemoLamp"), SEL_("brightness"), &hook_DemoLamp_brightness,
                    &orig_DemoLamp_brightness);
    std::printf("after hooking: brightness %.2f (original doubled)\n", lamp->brightness());
    // Changes the stored level only; the hook stays installed, so the next line prints 0.60.
    lamp->setValueForKey(NSNumber::numberWithDouble(0.3), "level");
    std::printf("after setValue:0.3 forKey:level: brightness %.2f\n", lamp->brightness());
    try {
        lamp->valueForKey("colour");
    } catch (const NSException& e) {
        std::printf("unknown key raises %s\n", e.name().c_str());
    }
    return 0;
}
