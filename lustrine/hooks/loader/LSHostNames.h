#pragma once
// The host-name table: the run-time names of the host classes that the
// extension calls by their roles. The names are kept scrambled in the library
// and turned back into text only where a class is looked up, each into a
// string of its own, so no fixed buffer limits how long a name may be.
//
// The names are those of the host version the extension targets; a class that
// the running host does not have is simply not found.

#include "platform/objc/Runtime.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The roles, in install order of their classes.
enum class LSHostRole : uint8_t {
    HostSettings,
    HostSettingsAlt,
    PluginManager,
    PluginManagerPage,
    BasePage,
    BaseTablePage,
    ColorConfig,
    InputToolbarStyle,
    BubbleImageProvider,
    ChatBackgroundManager,
    ChatTopTips,
    ChatHeaderBar,
    ChatHeaderBar2,
    ChatPage,
    InputToolView,
    InputTalkButton,
    InputTextContainer,
    SearchBar,
    SessionList,
    ChatPanel,
    PanelScroll,
    ChatScroll,
    NavBarView,
    CardCellBackground,
    TablePage,
    CollectionPage,
    BackgroundTable,
    CollectionPage2,
    WalletEntry,
    WalletCell,
    IconImageView,
    SettingCell,
    MomentsPage,
    MomentsHeader,
    MomentsContent,
    MomentsCell,
    FadingNavPage,
    HomeStylePage,
    ContactsPage,
    ItemIconView,
    HeadView,
    RoundCardTable,
    RoundCardHeaderFooter,
    StoryFront,
    StoryFrontBar,
    Discover,
    CellClearPage,
    FinderTab,
    CellClearPage2,
    ChatsPage,
    RoundCardPage,
    MePage,
    AvatarView,
    RoundAvatarView,
    ChatContent,
    BubbleText,
    ColorFilterView,
    MessageCell,
    HongbaoCover,
    TipsButton,
    WhiteCellList,
    HighlightCell,
    HongbaoMessage,
    HongbaoLayout,
    MenuItem,
    PlusMenu,
    Badge,
    Banner,
    BannerController,
    GlobalBgPage,
    AlphaCell,
    BarButton,
    BaseController,
    NavigationBar,
    ButtonPage,
    ClearView,
    PageBgView,
    ChatSearchBar,
    ChatPageTable,
    SeparatorCell,
    SessionCell,
    Moments,
    MomentsEffect,
    MomentsColor,
    MomentsCellA,
    MomentsCellB,
    MomentsCellC,
    PageLayout,
};

/// Number of roles in the table.
inline constexpr size_t kLSHostRoleCount = static_cast<size_t>(LSHostRole::PageLayout) + 1;

struct LSHostNameEntry {
    LSHostRole role;
    /// The role's own name, as the extension's code calls it.
    const char* roleName;
    /// The run-time name in its stored, scrambled form.
    std::span<const uint8_t> stored;
};

/// Every entry, indexed by role.
std::span<const LSHostNameEntry> LSHostNameTable();
const LSHostNameEntry& LSHostNameEntryForRole(LSHostRole role);

/// The text of a stored name. Any length works.
std::string LSUnscrambleHostName(std::span<const uint8_t> stored);
/// The stored form of a name: the inverse of LSUnscrambleHostName.
std::vector<uint8_t> LSScrambleHostName(std::string_view name);

/// The run-time class name behind a role.
std::string LSHostClassName(LSHostRole role);
/// The host class that plays a role, or null when the host has none.
Class LSHostClass(LSHostRole role);
