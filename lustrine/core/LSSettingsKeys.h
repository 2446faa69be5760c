#pragma once
// The settings table as data: one LSSettingRow per row of LSSettingsKeys.inc,
// in table order. The store reads its keys, defaults and rules from here, and
// the tests walk the same rows.

#include "platform/foundation/Foundation.h"

#include <span>
#include <string_view>

/// Prefix of every settings key.
inline constexpr std::string_view kLSSettingsKeyPrefix = "com.vantrell.";

enum class LSSettingType { Bool, Int, Double, Float, String, Array, Dict };

/// What a setter does with its argument before (or instead of) storing it.
enum class LSSettingSetRule {
    None,
    /// Held to [low, high].
    Clamp,
    /// Raised to low when below it.
    AtLeast,
    /// An empty or nil string removes the key.
    EmptyRemoves,
    /// EmptyRemoves, then the shared image cache is emptied.
    EmptyRemovesClearsCache,
    /// An empty or nil string stores the default instead.
    EmptyStoresDefault,
    /// The string is stored as it comes; nil removes the key.
    StoredUnchanged,
    /// Nil removes the key.
    NilRemoves,
    /// The value is written to a mirror file as well as to the key.
    MirrorFile,
    /// EmptyRemoves, and the mirror file is written or deleted.
    EmptyRemovesMirrorFile,
};

/// What a getter does with the stored value.
enum class LSSettingGetRule {
    None,
    /// A missing string reads as the default.
    NilDefault,
    /// Held to [low, high].
    Clamp,
    /// A stored value below low reads as the default.
    AtLeastElseDefault,
    /// A stored value of zero or less reads as the default.
    PositiveElseDefault,
};

/// A row's default: a number (bools as 0 or 1), a text, the current value of
/// another property, or none (collections).
struct LSSettingDefault {
    double number = 0;
    const char* text = nullptr;
    const char* ofProperty = nullptr;

    constexpr LSSettingDefault(bool b) : number(b ? 1 : 0) {}
    constexpr LSSettingDefault(int n) : number(n) {}
    constexpr LSSettingDefault(double n) : number(n) {}
    constexpr LSSettingDefault(const char* s) : text(s) {}

    static constexpr LSSettingDefault valueOf(const char* property) {
        LSSettingDefault d(0);
        d.ofProperty = property;
        return d;
    }
    static constexpr LSSettingDefault none() { return LSSettingDefault(0); }
};

struct LSSettingRow {
    const char* property;
    /// The setter's selector, "setX:".
    const char* setterSelector;
    /// The full key, prefix included.
    const char* key;
    LSSettingType type;
    LSSettingDefault def;
    LSSettingSetRule setRule;
    double low;
    double high;
    LSSettingGetRule getRule;
    /// Whether the accessors are written by hand rather than made from the row.
    bool custom;
};

/// Every row of the settings table, in table order.
std::span<const LSSettingRow> LSSettingRows();
/// The row of a property, or null.
const LSSettingRow* LSSettingRowForProperty(std::string_view property);
