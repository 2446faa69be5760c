#include "lustrine/hooks/loader/LSSmallViewNames.h"

#include "lustrine/hooks/loader/LSHostNames.h"

#include <array>
#include <iterator>
#include <span>

namespace {

const uint8_t kStoredRowLabelClass[] = {0x76, 0x82, 0x31, 0x93, 0xC5, 0x3C, 0x62, 0xC9, 0x31, 0x6C, 0xE5, 0x39, 0x65, 0xDB};
const uint8_t kStoredHongbaoTitleIvar[] = {0x6C, 0xEA, 0x2F, 0x7F, 0xB2, 0xED, 0x51, 0xAC, 0x12, 0x79, 0xA1, 0x1C};
const uint8_t kStoredHongbaoDescIvar[] = {0x89, 0xC7, 0x5A, 0x8C, 0xE6, 0x2C, 0xB5, 0xED, 0x56, 0xB8, 0xE5};
const uint8_t kStoredHongbaoFallbackClass[] = {0x0A, 0xB8, 0xD7, 0x7B, 0xAE, 0x30, 0x6F, 0xC0, 0x16, 0x73, 0xBD, 0xF8,
                                               0x5A, 0x98, 0xE9, 0x59, 0x99, 0xCF, 0x23, 0x66, 0x9B, 0x03, 0x7F, 0xB1};

const std::span<const uint8_t> kStoredNames[] = {
    kStoredRowLabelClass,
    kStoredHongbaoTitleIvar,
    kStoredHongbaoDescIvar,
    kStoredHongbaoFallbackClass,
};
static_assert(std::size(kStoredNames) == kLSSmallViewNameCount);

} // namespace

const std::string& LSSmallViewNameText(LSSmallViewName name) {
    static const auto s_text = [] {
        std::array<std::string, kLSSmallViewNameCount> text;
        for (size_t i = 0; i < text.size(); ++i) text[i] = LSUnscrambleHostName(kStoredNames[i]);
        return text;
    }();
    return s_text[static_cast<size_t>(name)];
}
