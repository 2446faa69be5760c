#pragma once
// The include rules between the layers, and a reader that checks a tree's
// sources against them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// Files under `from` include nothing under any folder of `forbidden`.
struct LayerRule {
    std::string_view from;
    std::vector<std::string_view> forbidden;
    /// The rule in words, for the report.
    std::string_view says;
};

const std::vector<LayerRule>& LayerRules();

struct LayerScan {
    /// Sources of the layers that were read.
    size_t filesRead = 0;
    /// One line per broken rule: "file:line: includes target: rule".
    std::vector<std::string> violations;
};

/// Reads every source file (.h, .cpp, .inc) under the layer folders of `root`
/// and checks each of its includes. A quoted include that names a file next
/// to the including one is taken as that file, as the compiler takes it.
LayerScan scanLayers(const std::filesystem::path& root);
