#pragma once
// The install table: every method the extension replaces or adds on a host or
// UIKit class, made from the rows of LSHooks.inc. One row per class group in
// install order; each replaced selector carries its hook body and its own
// original slot, each added method its type string, and each whether its body
// is still to be built. Start-up walks the rows; tests walk the same rows.

#include "lustrine/hooks/loader/LSHostNames.h"
#include "platform/objc/Runtime.h"

#include <optional>
#include <vector>

/// The class of a row: a role looked up through the host-name table, or a
/// class that the host and UIKit register under a name everybody knows.
struct LSHostClassRef {
    LSHostClassRef(LSHostRole r) : role(r) {}
    LSHostClassRef(const char* name) : literalName(name) {}

    std::optional<LSHostRole> role;
    const char* literalName = nullptr;

    /// The class in the running host, or null when it has none.
    Class resolve() const;
    /// The name looked up (the unscrambled name for a role).
    std::string name() const;
};

/// One replaced method.
struct LSReplacedSite {
    /// The selector as the host declares it.
    const char* selector;
    /// Whether it is a class method, replaced on the metaclass.
    bool classSide;
    /// Installs the body on `target` (the class or its metaclass) and fills
    /// the slot. Raises NSInvalidArgumentException when the body's signature
    /// is not the method's.
    void (*install)(Class target, SEL sel);
    /// The slot the host's original goes to; read by the body.
    objc::OriginalSlot* slot;
    /// The body, to tell it apart from the host's implementation.
    objc::RawFn body;
    /// Whether the body is still to be built: it only calls the original.
    bool pending;
};

/// One added method.
struct LSAddedSite {
    const char* selector;
    /// The type string, "v@:", "v@:@", "B@:" or "B@:@@".
    const char* types;
    /// Adds the method unless the class already has one of its own; raises
    /// when the type string does not fit the body.
    bool (*add)(Class cls, SEL sel, const char* types);
    objc::RawFn body;
    /// Whether the body is still to be built: it does nothing.
    bool pending;
};

struct LSInstallRow {
    int number;
    LSHostClassRef hostClass;
    /// The file of lustrine/hooks/ that holds the bodies, as "chat/ChatPage".
    const char* group;
    std::vector<LSReplacedSite> replaced;
    std::vector<LSAddedSite> added;
};

/// The 109 rows in install order.
const std::vector<LSInstallRow>& LSInstallTable();

/// Rows 1 to this one enter the extension's settings into the host; they are
/// installed even when the extension is switched off.
inline constexpr int kLSSettingsEntryLastRow = 4;

/// How an install went.
struct LSInstallTally {
    /// Rows whose class the host has.
    int rowsFound = 0;
    /// Replacements that took (their slot is filled).
    int replaced = 0;
    /// Methods added.
    int added = 0;
    /// Hooks and added methods refused because the host's method differs.
    int refused = 0;
};

/// Installs rows `first` to `last` (numbers, inclusive) in order. A row whose
/// class is missing is skipped; a replacement or addition that the runtime
/// refuses leaves its slot empty and the host's method as it was, and the
/// install goes on.
LSInstallTally LSInstallRows(int first, int last);
