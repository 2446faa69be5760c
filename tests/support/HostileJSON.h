#pragma once
// JSON files of hostile themes: small once zipped, nested far deeper than any
// reader should follow.

#include <cstddef>
#include <string>
#include <string_view>

namespace hostilejson {

/// How deep the hostile files nest: what a 5 KB archive holds.
inline constexpr size_t kDepth = 300000;

/// A JSON object that would be a usable manifest or configuration (id and
/// name first) if one of its values did not nest arrays `depth` deep.
inline std::string deeplyNested(std::string_view themeId = "t.deep", size_t depth = kDepth) {
    std::string text = R"({"themeId": ")" + std::string(themeId) + R"(", "theme_id": ")" + std::string(themeId) +
                       R"(", "name": "Deep", "nav_title_color": "#123456", "weui_colors": )";
    text.append(depth, '[');
    text.append(depth, ']');
    return text + "}";
}

} // namespace hostilejson
