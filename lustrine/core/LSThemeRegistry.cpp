#include "lustrine/core/LSThemeRegistry.h"

namespace {

id LSThemeRegistry_classShared(id /*self*/, SEL /*cmd*/) { return LSThemeRegistry::shared(); }

} // namespace

OBJC_CLASS_IMPL(LSThemeRegistry, NSObject) {
    objc::class_addMethod(objc::object_getClass(cls), SEL_("shared"), &LSThemeRegistry_classShared);
}

LSThemeRegistry* LSThemeRegistry::shared() {
    static LSThemeRegistry* const s_shared = objc::make<LSThemeRegistry>().leak();
    return s_shared;
}
