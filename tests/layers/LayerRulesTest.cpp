// The layers hold by their includes: platform includes neither host nor
// lustrine, host includes no lustrine, lustrine includes no host, and the data
// core includes nothing of the parts of the extension built on it. Every
// source file of the three layers is read; tests, apps and benchmarks may
// include all of them.

#include "LayerRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace fs = std::filesystem;

TEST(LayerRules, EveryIncludeOfTheTreeKeepsItsLayer) {
    const LayerScan scan = scanLayers(LUSTRINE_SOURCE_DIR);
    // A wrong root finds nothing and would pass without reading a line.
    EXPECT_GT(scan.filesRead, 300u);
    std::string report;
    for (const std::string& v : scan.violations) report += v + "\n";
    EXPECT_TRUE(scan.violations.empty()) << report;
}

namespace {

/// A tree of its own under the temporary folder, removed afterwards.
class ScratchTree {
public:
    ScratchTree() {
        m_root = fs::temp_directory_path() / ("layer-rules-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_root);
    }
    ~ScratchTree() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void write(const std::string& file, const std::string& text) {
        fs::create_directories((m_root / file).parent_path());
        std::ofstream(m_root / file) << text;
    }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};

struct IncludeCase {
    const char* file;
    const char* line;
    bool breaks;
};

const IncludeCase kIncludeCases[] = {
    {"platform/uikit/A.cpp", "#include \"host/HostClassTable.h\"", true},
    {"platform/uikit/A.cpp", "#include <lustrine/core/LSSettings.h>", true},
    {"platform/uikit/A.cpp", "#include \"platform/uikit/UIView.h\"", false},
    {"platform/uikit/A.h", "  #  include \"../../lustrine/core/LSSettings.h\"", true},
    {"host/services/A.cpp", "#include \"lustrine/hooks/loader/LSStartup.h\"", true},
    {"host/services/A.cpp", "#include \"platform/uikit/UIView.h\"", false},
    {"lustrine/hooks/chat/A.cpp", "#include \"host/services/WCColorMgr.h\"", true},
    {"lustrine/hooks/chat/A.cpp", "#include \"lustrine/core/LSSettings.h\"", false},
    {"lustrine/core/A.cpp", "#include \"lustrine/hooks/pages/LSWeUIColors.h\"", true},
    {"lustrine/core/A.cpp", "#include \"lustrine/settings/LSOwnAccount.h\"", true},
    {"lustrine/core/A.cpp", "#include \"lustrine/themecenter/LSThemeAPIClient.h\"", true},
    {"lustrine/core/A.cpp", "#include \"lustrine/editors/beautify/A.h\"", true},
    {"lustrine/core/A.cpp", "#include \"lustrine/widgets/LSWidgetLocation.h\"", true},
    {"lustrine/core/A.cpp", "#include \"lustrine/launch/LSLaunchImage.h\"", true},
    {"lustrine/core/A.cpp", "#include \"../launch/LSLaunchImage.h\"", true},
    {"lustrine/core/A.cpp", "#include \"lustrine/ui/LSWeakProxy.h\"", false},
    {"lustrine/core/A.inc", "#include \"LSSettings.h\"", false},
    {"lustrine/core/A.cpp", "// #include \"lustrine/hooks/loader/LSStartup.h\"", false},
    {"lustrine/hooks/loader/A.h", "#include \"lustrine/launch/LSLaunchImage.h\"", false},
};

} // namespace

TEST(LayerRules, AWrongIncludeIsNamedWithItsFileAndLine) {
    for (const IncludeCase& c : kIncludeCases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        ScratchTree tree;
        // The targets exist, so that a relative include resolves as the
        // compiler would resolve it.
        for (const char* target : {"lustrine/core/LSSettings.h", "lustrine/launch/LSLaunchImage.h"})
            tree.write(target, "#pragma once\n");
        tree.write(c.file, std::string("#pragma once\n\n") + c.line + "\n");
        const LayerScan scan = scanLayers(tree.root());
        if (!c.breaks) {
            EXPECT_TRUE(scan.violations.empty()) << scan.violations.front();
            continue;
        }
        ASSERT_EQ(scan.violations.size(), 1u);
        EXPECT_EQ(scan.violations[0].rfind(std::string(c.file) + ":3: ", 0), 0u) << scan.violations[0];
    }
}

TEST(LayerRules, FilesOutsideTheLayersMayIncludeAll) {
    ScratchTree tree;
    tree.write("tests/lustrine/A.cpp", "#include \"host/HostClassTable.h\"\n#include \"lustrine/core/LSSettings.h\"\n");
    tree.write("apps/lustrine-host/main.cpp", "#include \"host/launcher/HostLauncher.h\"\n");
    tree.write("platform/uikit/notes.md", "#include \"host/HostClassTable.h\"\n");
    const LayerScan scan = scanLayers(tree.root());
    EXPECT_EQ(scan.filesRead, 0u);
    EXPECT_TRUE(scan.violations.empty());
}
