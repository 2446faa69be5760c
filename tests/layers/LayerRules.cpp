/*
 * Checks the include lines of a source tree against a table of folder prefixes. The scan walks the
 * three layer folders, sorts the files of each and reads them line by line; every include found is
 * turned into a path from the root and compared with the rules that cover the including file.
 * Counts and messages gather in one LayerScan, which is handed by reference to each file's check
 * and returned at the end.
 */
#include "LayerRules.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

const std::vector<LayerRule>& LayerRules() {
    static const std::vector<LayerRule> s_rules = {
        {"platform/", {"host/", "lustrine/"}, "platform includes neither host nor lustrine"},
        {"host/", {"lustrine/"}, "host includes no lustrine"},
        {"lustrine/", {"host/"}, "lustrine reaches the host through the runtime only"},
        {"lustrine/core/",
         {"lustrine/hooks/", "lustrine/settings/", "lustrine/themecenter/", "lustrine/editors/", "lustrine/widgets/",
          "lustrine/launch/"},
         "the data core includes nothing of the parts built on it"},
    };
    return s_rules;
}

namespace {

// Rule folders end in a slash, so "host/" does not match a path such as "hostile/A.h". A text
// shorter than the prefix simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool isSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".inc";
}

/// The included file as a path from the root: the file next to the including
/// one when a quoted include names one, else the include as written.
std::string resolve(const fs::path& root, const fs::path& including, const std::string& target, bool quoted) {
    if (quoted) {
        // From lustrine/core/A.cpp, "../launch/LSLaunchImage.h" becomes
        // lustrine/launch/LSLaunchImage.h, so a relative include cannot slip past the prefixes.
        const fs::path beside = (including.parent_path() / target).lexically_normal();
        std::error_code ec;
        if (fs::exists(beside, ec)) return beside.lexically_relative(root).generic_string();
    }
    return fs::path(target).lexically_normal().generic_string();
}

void checkFile(const fs::path& root, const fs::path& file, LayerScan& scan) {
    // Anchored at the line start, so an include behind // is not matched.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    const std::string name = file.lexically_relative(root).generic_string();
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        const std::string target = resolve(root, file, m[2].str(), m[1].str() == "\"");
        // The search goes on after a match because rules overlap: a file in lustrine/core/ falls
        // under both the "lustrine/" and the "lustrine/core/" rule.
        for (const LayerRule& rule : LayerRules()) {
            if (!startsWith(name, rule.from)) continue;
            for (std::string_view forbidden : rule.forbidden) {
                if (!startsWith(target, forbidden)) continue;
                scan.violations.push_back(name + ":" + std::to_string(number) + ": includes " + target + ": " +
                                          std::string(rule.says));
            }
        }
    }
    ++scan.filesRead;
}

} // namespace

LayerScan scanLayers(const fs::path& root) {
    LayerScan scan;
    // The base has its dots and links resolved, so that normalized paths of neighbouring files
    // still share its prefix when made relative.
    const fs::path base = fs::weakly_canonical(root);
    for (const char* layer : {"platform", "host", "lustrine"}) {
        std::error_code ec;
        if (!fs::is_directory(base / layer, ec)) continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base / layer)) {
            if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
        }
        // In a stable order, so that a report reads the same on every run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) checkFile(base, file, scan);
    }
    return scan;
}
