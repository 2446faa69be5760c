/*
 * Fixed texts that the settings code refers to by constant, with one definition shared across the
 * including files. Most are shown as they stand, but a few are also formats, comparison keys or an
 * image name, and for those the exact spelling matters to the code.
 */
#pragma once
// The texts of the main settings screen and its restart flows, as the user
// reads them.

inline constexpr const char* kLSEntryModeBoth = "设置页 + 收纳";
inline constexpr const char* kLSEntryModeRowOnly = "仅设置页";
inline constexpr const char* kLSEntryModeManagerOnly = "仅收纳";
inline constexpr const char* kLSDefaultThemeName = "默认主题";
// Both %@ marks must stay, author first: bylineFor replaces them in that order and relies on
// finding two.
inline constexpr const char* kLSThemeBylineFormat = "by %@ · v%@";
inline constexpr const char* kLSInUseBadge = "使用中";
inline constexpr const char* kLSDockThemeTitle = "主题";
inline constexpr const char* kLSDockPersonaliseTitle = "个性化";
inline constexpr const char* kLSColourCardTitle = "修改配色";
inline constexpr const char* kLSColourCardOn = "已启用";
inline constexpr const char* kLSColourCardFollow = "跟随主题";
inline constexpr const char* kLSEntryCardTitle = "入口设置";
inline constexpr const char* kLSNoticeRowTitle = "使用须知";
// Row title and also the title of the changelog screen.
inline constexpr const char* kLSChangelogRowTitle = "更新日志";
// Written out by hand, like the newest entry of the built-in changelog, so a new version means
// changing both.
inline constexpr const char* kLSFooterVersion = "Lus v1.6.2";
inline constexpr const char* kLSFooterNotice = "仅供学习交流 · 禁止商业用途";
inline constexpr const char* kLSEntrySheetMessage = "重启微信后生效";
inline constexpr const char* kLSCancelTitle = "取消";
inline constexpr const char* kLSNoticeAcknowledge = "我已知晓";
inline constexpr const char* kLSNoticeParagraph1 = "1. Lustrine 完全免费，严禁任何形式的二次销售或倒卖。";
inline constexpr const char* kLSNoticeParagraph2 = "2. 本插件仅供个人学习与技术交流使用，请勿用于商业用途。";
inline constexpr const char* kLSNoticeParagraph3 = "3. 主题素材版权归原作者所有，请尊重创作者权益。";
inline constexpr const char* kLSNoticeParagraph4 = "4. 使用本插件所产生的一切后果由用户自行承担。";
inline constexpr const char* kLSNoticeParagraph5 = "5. 如侵犯了您的权益，请联系我们及时处理。";
// The tags double as keys: LSChangelogTagHex compares against new and improved to pick a colour.
inline constexpr const char* kLSChangelogTagNew = "新增";
inline constexpr const char* kLSChangelogTagImproved = "优化";
inline constexpr const char* kLSChangelogTagFixed = "修复";
inline constexpr const char* kLSCopiedToast = "已复制";
inline constexpr const char* kLSEnableThemeTitle = "启用主题";
inline constexpr const char* kLSEnableThemeMessage = "检测到已选择的主题，是否立即启用并重启？";
inline constexpr const char* kLSEnableNow = "立即启用";
inline constexpr const char* kLSLater = "稍后";
inline constexpr const char* kLSEnablingTheme = "正在启用主题...";
inline constexpr const char* kLSEnableDone = "启用完成";
inline constexpr const char* kLSRestarting = "正在重启...";
inline constexpr const char* kLSRestartPromptTitle = "需要重启微信";
inline constexpr const char* kLSRestartPromptMessage = "更改将在重启微信后生效";
inline constexpr const char* kLSRestartNow = "立即重启";
// Name of an image, not a text for the user.
inline constexpr const char* kLSAppIconName = "AppIcon60x60";
