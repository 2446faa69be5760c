#include "lustrine/core/LSThemeResourceStore.h"

namespace {

void LSThemeResourceStore_reloadActiveTheme(LSThemeResourceStore* /*self*/, SEL /*cmd*/) {}

id LSThemeResourceStore_classShared(id /*self*/, SEL /*cmd*/) { return LSThemeResourceStore::shared(); }

} // namespace

OBJC_CLASS_IMPL(LSThemeResourceStore, NSObject) {
    objc::class_addMethod(cls, SEL_("reloadActiveTheme"), &LSThemeResourceStore_reloadActiveTheme);
    objc::class_addMethod(objc::object_getClass(cls), SEL_("shared"), &LSThemeResourceStore_classShared);
}

LSThemeResourceStore* LSThemeResourceStore::shared() {
    static LSThemeResourceStore* const s_shared = objc::make<LSThemeResourceStore>().leak();
    return s_shared;
}
