#pragma once
// The host classes that the extension installs hooks on, as data: one row per
// class group in install order, with the role it plays, the run-time name the
// host registers it under, its superclass, the selectors the extension
// replaces and the methods it adds. The host's registration test walks this
// table; the extension keeps its own copy of the names.

#include <string_view>
#include <vector>

struct HostAddedMethod {
    std::string_view name;
    /// Type string given to class_addMethod ("v@:", "v@:@", "B@:", "B@:@@").
    std::string_view types;
};

struct HostClassRow {
    int number;
    /// The role name the extension's design uses for the class.
    std::string_view role;
    /// The name the class is registered under (objc_getClass).
    std::string_view runtimeName;
    /// The run-time name of its superclass.
    std::string_view superclassName;
    /// YES for the platform's own classes (UIKit, QuartzCore); their
    /// superclass is the platform's business and listed for reference only.
    bool platformClass;
    /// Selectors as the host declares them; class methods begin with "+".
    std::vector<std::string_view> replaced;
    std::vector<HostAddedMethod> added;
};

/// The 109 rows.
const std::vector<HostClassRow>& HostClassTable();
/// The row of a role name, or null.
const HostClassRow* HostClassRowForRole(std::string_view role);
/// The run-time class name behind a role name, or null.
const char* HostClassNameForRole(std::string_view role);

/// Whether a selector of the table is a class method.
inline bool HostSelectorIsClassSide(std::string_view selector) { return !selector.empty() && selector[0] == '+'; }
/// The selector's name without the class-side mark.
inline std::string_view HostSelectorName(std::string_view selector) {
    return HostSelectorIsClassSide(selector) ? selector.substr(1) : selector;
}
