#include "lustrine/core/LSSettingsKeys.h"

namespace {

#define LSDefaultOf(property) LSSettingDefault::valueOf(property)
#define LSNoDefault LSSettingDefault::none()
#define LS_ROW(custom, Type, name, Name, key, def, setRule, low, high, getRule)                                 \
    LSSettingRow{#name, "set" #Name ":", "com.vantrell." key, LSSettingType::Type, LSSettingDefault(def),          \
                 LSSettingSetRule::setRule, double(low), double(high), LSSettingGetRule::getRule, custom},
#define LS_SETTING(...) LS_ROW(false, __VA_ARGS__)
#define LS_SETTING_CUSTOM(...) LS_ROW(true, __VA_ARGS__)

constexpr LSSettingRow kRows[] = {
#include "lustrine/core/LSSettingsKeys.inc"
};

#undef LS_SETTING_CUSTOM
#undef LS_SETTING
#undef LS_ROW
#undef LSNoDefault
#undef LSDefaultOf

} // namespace

std::span<const LSSettingRow> LSSettingRows() { return kRows; }

const LSSettingRow* LSSettingRowForProperty(std::string_view property) {
    for (const LSSettingRow& row : kRows) {
        if (property == row.property) return &row;
    }
    return nullptr;
}
