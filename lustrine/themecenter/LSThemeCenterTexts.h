#pragma once
// The texts of the theme centre, its local tab and its theme switch, as the
// user reads them.

inline constexpr const char* kLSCentreTabLocal = "我的主题";
inline constexpr const char* kLSCentreTabServer = "主题中心";
inline constexpr const char* kLSCentreTitle = "主题";
inline constexpr const char* kLSCentrePreviewTitle = "预览";
inline constexpr const char* kLSCentreSearchServer = "搜索主题中心";
inline constexpr const char* kLSCentreSearchLocal = "搜索本地主题";
inline constexpr const char* kLSCentreNoticeTitle = "提示";
inline constexpr const char* kLSCentreSyncBuiltIn = "默认主题无需同步";
inline constexpr const char* kLSCentreOK = "好";
inline constexpr const char* kLSCentreSyncing = "同步配置中...";
inline constexpr const char* kLSCentreSyncFailed = "同步失败";
inline constexpr const char* kLSCentreSyncDone = "同步成功";
inline constexpr const char* kLSCentreSyncDoneMessage = "配置已更新，重启微信生效";
inline constexpr const char* kLSCentreRestartNow = "立即重启";
inline constexpr const char* kLSCentreLater = "稍后";
inline constexpr const char* kLSCentreUpToDate = "已是最新";
inline constexpr const char* kLSCentreUpToDateMessage = "当前配置与服务端一致";
inline constexpr const char* kLSCentreActivate = "启用";
inline constexpr const char* kLSCentreActivateTitle = "启用主题";
inline constexpr const char* kLSCentreActivateMessage = "切换主题后需重启微信生效";
inline constexpr const char* kLSCentreActivateAndRestart = "启用并重启";
inline constexpr const char* kLSCentreCancel = "取消";
inline constexpr const char* kLSCentreSwitching = "正在切换主题...";
inline constexpr const char* kLSCentreSwitchDone = "切换完成";
inline constexpr const char* kLSCentreRestarting = "正在重启...";
inline constexpr const char* kLSCentreApplySettings = "应用设置";
inline constexpr const char* kLSCentreRowNavBar = "顶栏";
inline constexpr const char* kLSCentreRowTabBar = "底栏";
inline constexpr const char* kLSCentreRowBubble = "气泡";
inline constexpr const char* kLSCentreRowPageBg = "页面背景";
inline constexpr const char* kLSCentreRowChatBg = "聊天背景";
inline constexpr const char* kLSCentreRowMoments = "朋友圈";
inline constexpr const char* kLSCentreRowLaunch = "启动图";
inline constexpr const char* kLSCentreRowHideMeBar = "隐藏「我」页顶栏";
inline constexpr const char* kLSCentreRowBarColour = "底栏颜色";
inline constexpr const char* kLSCentreBarDefault = "默认";
inline constexpr const char* kLSCentreBarTransparent = "透明";
inline constexpr const char* kLSCentreBarCustom = "自定义";
inline constexpr const char* kLSCentreRowCellAlpha = "列表透明度";
inline constexpr const char* kLSCentreRowCellColour = "列表颜色";
inline constexpr const char* kLSCentreRowSmartDark = "智能暗黑";
inline constexpr const char* kLSCentreBarColourTitle = "自定义底栏颜色";
inline constexpr const char* kLSCentreBarColourMessage = "输入 hex 色值（如 #F5E6D0）";
inline constexpr const char* kLSCentreConfirm = "确定";
inline constexpr const char* kLSCentreFollowSystem = "跟随系统";
inline constexpr const char* kLSCentreFollowSystemDefault = "跟随系统（默认）";
inline constexpr const char* kLSCentreCustomColour = "自定义颜色";
inline constexpr const char* kLSCentreCellColourTitle = "自定义列表颜色";
inline constexpr const char* kLSCentreCellColourMessage = "输入 hex 色值（如 #FFFFFF）";
inline constexpr const char* kLSCentreOn = "已开启";
inline constexpr const char* kLSCentreOff = "已关闭";
inline constexpr const char* kLSCentreNoMatch = "无匹配结果";
inline constexpr const char* kLSCentreNoLocalThemes = "暂无本地主题";
inline constexpr const char* kLSCentreUnknown = "未知";
inline constexpr const char* kLSCentreInUse = "使用中";
inline constexpr const char* kLSCentreThemeCountFormat = "%lu 个主题";
inline constexpr const char* kLSCentreDelete = "删除";
inline constexpr const char* kLSCentreUnknownTheme = "未知主题";
inline constexpr const char* kLSCentreChildCountFormat = " · %lu个子主题";
inline constexpr const char* kLSCentreDeleteTitleFormat = "删除「%@」?";
inline constexpr const char* kLSCentreDeleteChildrenFormat = "将同时删除 %lu 个子主题";
inline constexpr const char* kLSCentreHexPlaceholder = "#RRGGBB";
inline constexpr const char* kLSCentreVersionFormat = " · v%@";
inline constexpr const char* kLSCentreChildMetaFormat = "%@ · v%@";
inline constexpr const char* kLSCentreDefaultAuthor = "Lustrine";
inline constexpr const char* kLSCentreDefaultVersion = "1.0";
inline constexpr const char* kLSCentreTransparentValue = "transparent";
inline constexpr const char* kLSCentreAppIcon = "AppIcon60x60";
inline constexpr const char* kLSCentrePercentFormat = "%ld%%";

// Texts of this build's own.
/// The server tab's line when the server offers nothing.
inline constexpr const char* kLSCentreServerEmpty = "暂无可用主题";
/// A theme that cannot be activated (gone since the list was drawn).
inline constexpr const char* kLSCentreSwitchFailed = "切换失败";
/// A colour entry that is no hex colour.
inline constexpr const char* kLSCentreBadColourTitle = "颜色格式错误";
inline constexpr const char* kLSCentreBadColourMessage = "请输入 6 位或 8 位 hex 色值，如 #F5E6D0";
