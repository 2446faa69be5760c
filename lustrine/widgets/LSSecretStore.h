#pragma once
// A small store of secrets: each value in a file of its own, readable and
// writable by the owner only (folder 0700, files 0600), under the
// container's Library folder, never in the user defaults that backups and
// other readers see in clear.

#include "platform/foundation/NSString.h"

#include <optional>
#include <string>

class LSSecretStore {
public:
    /// The folder holding the secrets (Library/Lustrine/Secrets).
    static std::string folder();
    /// The secret stored under `name`; nothing when there is none or the
    /// name is not one plain path component.
    static std::optional<std::string> read(std::string_view name);
    /// Stores the secret (an empty value removes it); false when it could not be written.
    static bool write(std::string_view name, std::string_view value);
};

/// The weather service's key. A key still held in the settings store (where
/// older builds kept it) is moved into the secret store on the way, and the
/// settings key is removed.
Strong<NSString> LSWidgetWeatherKey();
/// Stores the weather key in the secret store (empty removes it).
bool LSWidgetSetWeatherKey(NSStringArg key);
