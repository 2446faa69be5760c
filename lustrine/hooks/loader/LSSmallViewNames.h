#pragma once
// The host names that the hooks of the small views read (the highlight
// cell's row label, the red-packet message's labels), stored scrambled like
// the host-name table and turned into text once, on first use.

#include <cstddef>
#include <cstdint>
#include <string>

enum class LSSmallViewName : uint8_t {
    RowLabelClass,         ///< the label holder inside highlight cells
    HongbaoTitleIvar,      ///< red-packet message: its title label
    HongbaoDescIvar,       ///< red-packet message: its description label
    HongbaoFallbackClass,  ///< the class that declares those labels when the message view does not
};
inline constexpr size_t kLSSmallViewNameCount = static_cast<size_t>(LSSmallViewName::HongbaoFallbackClass) + 1;

/// The text of a small-view host name.
const std::string& LSSmallViewNameText(LSSmallViewName name);
