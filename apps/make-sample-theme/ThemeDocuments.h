#pragma once
// The text files of the sample theme: the manifest ("theme.json"), the
// download descriptor ("info.json") and the configuration of colours and
// sizes ("theme_config.json"), as pretty-printed UTF-8 JSON with a fixed key
// order.

#include <string>

/// The theme's identity, shared by all three documents.
inline constexpr const char* kSampleThemeId = "sample.aurora";
inline constexpr const char* kSampleThemeName = "极光";
inline constexpr const char* kSampleThemeAuthor = "Lustrine";
inline constexpr const char* kSampleThemeVersion = "1.0.0";
inline constexpr const char* kSampleThemeDescription =
    "暮色与极光：浅色外观是淡紫与蜜桃色的黄昏天空，深色外观是星夜下流动的绿紫极光。"
    "含各页面背景、动态聊天背景、导航栏与标签栏、聊天页顶栏与输入框、置顶消息卡片、三套轮换气泡、语音波纹动画、标签栏图标和一枚铭牌配件。";

std::string SampleThemeManifest();
std::string SampleThemeInfo();
std::string SampleThemeConfig();
