#pragma once
// A fresh app container for one test: a temporary folder made the
// container's root, with the user defaults, the Documents path, the settings
// store, the theme registry and the file-image cache all forgotten, so that
// nothing of an earlier test in the same process leaks in. The folder goes
// when the object does.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUserDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class FreshContainer {
public:
    /// Makes "<tmp>/<prefix>-XXXXXX" and points everything at it.
    explicit FreshContainer(const std::string& prefix = "lustrine-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary container";
            return;
        }
        m_root = pattern;
        reset();
    }
    ~FreshContainer() {
        if (m_root.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    FreshContainer(const FreshContainer&) = delete;
    FreshContainer& operator=(const FreshContainer&) = delete;

    /// Points the platform at the root again and forgets every cached value
    /// that depends on it (also after a test moved the root elsewhere).
    void reset() const {
        LSPlatformSetContainerRoot(m_root);
        NSUserDefaults::resetStandardUserDefaultsForTesting();
        LSResetDocumentsPathForTesting();
        LSSettings::resetSharedForTesting();
        LSThemeRegistry::resetSharedForTesting();
        LSClearImageCache();
    }

    const std::string& root() const { return m_root; }
    std::filesystem::path path() const { return m_root; }

private:
    std::string m_root;
};
