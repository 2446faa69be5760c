/*
 * SetUp makes a uniquely named temporary folder and points the platform's container root at it, so
 * that code under test and path() agree on where files lie.
 */
#pragma once
// A fresh app container for each test, removed afterwards.

#include "platform/foundation/NSPathUtilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "fnd-test-XXXXXX").string();
        // The call replaces the X characters in the buffer itself, so the name is valid only
        // afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_root = templ;
        LSPlatformSetContainerRoot(m_root);
    }
    void TearDown() override {
        // With an error code the removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    std::string path(const std::string& rel) const { return m_root + "/" + rel; }

    std::string m_root;
};
