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

// --- Names read by the bubble, voice and tool-bar hooks.

/// Host names other than classes that the bubble hooks read.
enum class LSBubbleHostName : uint8_t {
    /// Instance variable holding a chat message, on the views that show one.
    MessageIvar,
    /// Instance variable of the bubble image provider naming the bubble it draws.
    BubbleNameIvar,
    /// The host's name of the sent text bubble.
    SenderBubble,
    /// The host's name of the received text bubble.
    ReceiverBubble,
};

/// The text of one of those names.
const std::string& LSBubbleHostNameText(LSBubbleHostName name);

// --- Chat screen: the instance variables, keys, selectors and class-name
// words that the chat page hooks and the chat skinning helpers read from the
// host's chat controller, its input bar, its header views and its messages.

enum class LSChatHostName : uint8_t {
    WallpaperView,      ///< chat controller: the host's own chat wallpaper view
    InputToolView,      ///< chat controller: the input tool bar
    ToolView,           ///< input tool bar: its inner bar row
    TextView,           ///< input tool bar: its text field
    MessageTable,       ///< chat controller: the message table
    MessageList,        ///< chat controller: the messages, one per table section
    SenderContact,      ///< message: the writer's contact
    UserName,           ///< contact: its account id
    RealUserName,       ///< contact: the account behind an alias
    GetContact,         ///< chat controller: selector answering the chat's contact
    InputSkipWord,      ///< class-name word of input-bar views that keep their own colour
    HeaderWord,         ///< class-name word of the chat's own header bar
    NavContentWord,     ///< class-name word of a navigation bar's content view
    NavButtonWord,      ///< class-name word of a navigation bar's button views
    NavBackgroundWord,  ///< class-name word of a navigation bar's background view
};
inline constexpr size_t kLSChatHostNameCount = static_cast<size_t>(LSChatHostName::NavBackgroundWord) + 1;

/// The text of a chat-screen host name.
const std::string& LSChatHostNameText(LSChatHostName name);

// --- Page backgrounds: the host class-name fragments and keys that the page
// background helpers test, stored scrambled like the class names above.

enum class LSPageBackgroundWord : uint8_t {
    /// The host's list pages that get a background view behind them (with
    /// "MoreView", the Me page, which is kept as text).
    ContactsPage,
    DiscoverPage,
    SessionListPage,
    /// Pages that never get the table background variant: they lay
    /// backgrounds of their own.
    ChatPage,
    TimelinePage,
    ContactCardPage,
    /// Views inside a table page's cells that are cleared with the cell.
    CellLabel,
    CellRowLabel,
    /// The controller's table, and its table manager (whose "tableView" is the table).
    TableIvar,
    TableManagerKey,
};
inline constexpr size_t kLSPageBackgroundWordCount = static_cast<size_t>(LSPageBackgroundWord::TableManagerKey) + 1;

/// The text of a page background word, unscrambled once and then kept.
const std::string& LSPageBackgroundWordText(LSPageBackgroundWord word);

// --- Page chrome: the host class-name fragments that the bar, list and
// clearing passes test, stored scrambled like the names above.

enum class LSPageChromeWord : uint8_t {
    /// Host bar backdrops inside a page's root view.
    BarBackdrop,
    /// Pages whose bar lets the theme's bar image show.
    ClearBarPageA,
    ClearBarPageB,
    /// Containers whose children the list clearing hides.
    BackdropContainer,
    /// Views whose blur children are hidden and backgrounds cleared.
    EffectHolder,
    /// Strips the effect pass hides.
    HiddenStrip,
    /// Views the effect pass walks into.
    EffectParent,
    /// Cell content the cell clearing leaves alone: avatars and rich text.
    CellSkipAvatar,
    CellSkipText,
    /// Search bar and search field backdrops that the restyle hides.
    SearchBarBackdrop,
    SearchFieldBackdrop,
    /// The host search box's own background holder.
    SearchBox,
    /// Pages that also get the table page background as they appear.
    TablePageA,
    TablePageB,
    /// Pages the generic appear hook leaves alone: they lay backgrounds of their own.
    ExcludedA,
    ExcludedB,
    ExcludedC,
    /// A timeline page that is no Moments page.
    MomentsException,
    /// Views the keep-clear mark does not spread to.
    SpreadSkipA,
    SpreadSkipB,
    SpreadSkipC,
};
inline constexpr size_t kLSPageChromeWordCount = static_cast<size_t>(LSPageChromeWord::SpreadSkipC) + 1;

/// The text of a page chrome word, unscrambled once and then kept.
const std::string& LSPageChromeWordText(LSPageChromeWord word);

// --- Cell and item icons: the class-name word, class name and instance
// variables by which the icon hooks find the host's icon views and the
// account a session avatar stands for, stored scrambled like the names above.

enum class LSCellIconHostName : uint8_t {
    /// Class-name word of the icon image view inside settings-style cells.
    IconViewWord,
    /// Class name of the icon image view of an enterprise entry.
    ItemIconViewClass,
    /// Session avatar: the contact it shows.
    HeadContactIvar,
    /// Session avatar: the container holding its image views.
    HeadContainerIvar,
    /// Contact: the account whose head image it shows.
    HeadImageUserName,
};
inline constexpr size_t kLSCellIconHostNameCount = static_cast<size_t>(LSCellIconHostName::HeadImageUserName) + 1;

/// The text of a cell icon host name, unscrambled once and then kept.
const std::string& LSCellIconHostNameText(LSCellIconHostName name);

// --- Navigation bars: the class-name fragments by which the bar hooks tell
// the host's pages apart, stored scrambled like the names above.

enum class LSNavBarWord : uint8_t {
    /// Pages that keep the host's own bar (with every class of our own).
    HostBarA,
    HostBarB,
    HostBarC,
    HostBarD,
    HostBarE,
    HostBarF,
    HostBarG,
    HostBarH,
    HostBarI,
    HostBarJ,
    HostBarK,
    HostBarL,
    HostBarM,
    HostBarN,
    /// The Me pages: they keep the host's bar when the user hides the bar there.
    MePageA,
    MePageB,
    /// Pages themed even while their bar is hidden.
    AlwaysThemedA,
    AlwaysThemedB,
    AlwaysThemedC,
    /// The one page beside the timeline pages that draws its own header (equal name).
    OwnHeaderPage,
    /// The Moments page proper (equal name).
    MomentsPage,
    /// Pages whose bar the host fades in and out while scrolling, and one
    /// more that only the first test of the bar pass knows.
    FadingBar,
    FadingBarExtra,
    /// The chat page, which lays its own bar image.
    ChatPage,
    /// A page with a header card whose strip and separators go.
    HeaderCardPage,
    /// The ancestor view of a page that is cleared on layout.
    Container,
    /// Pages whose swipe back the host turns off and the theme turns on again.
    SwipeBack,
};
inline constexpr size_t kLSNavBarWordCount = static_cast<size_t>(LSNavBarWord::SwipeBack) + 1;

/// The text of a navigation bar word, unscrambled once and then kept.
const std::string& LSNavBarWordText(LSNavBarWord word);

// --- The glass style: the class-name fragments by which the glass bars find
// the host's bar views, backdrops, input bar and text fields, the host's
// contact lookup and its keys, stored scrambled like the names above.

enum class LSGlassHostName : uint8_t {
    /// A host navigation bar view inside a page's root view.
    NavBarView,
    /// Pages whose bar buttons become glass "plus" buttons.
    PlusPage,
    /// Backdrop views the glass passes hide: two fragments and a suffix.
    BackdropA,
    BackdropB,
    BackdropSuffix,
    /// The chat's input container and its tool bar row.
    InputContainer,
    InputToolBar,
    /// Text-like views of the input bar, and the text field's background views.
    TextLikeA,
    TextLikeB,
    TextFieldBackground,
    /// The contact manager service, its lookup by user name and the keys of a contact.
    ContactManager,
    ContactLookup,
    DisplayNameKey,
    SecondNameKey,
    HeadImageKey,
    HeadImageKey2,
    UserNameKey,
    /// The view the chat table keeps fixed while the messages scroll.
    FixedChatView,
};
inline constexpr size_t kLSGlassHostNameCount = static_cast<size_t>(LSGlassHostName::FixedChatView) + 1;

/// The text of a glass style host name, unscrambled once and then kept.
const std::string& LSGlassHostNameText(LSGlassHostName name);

// --- Host pages: the keys, selector and words by which the page and cell
// hooks reach the host's views, stored scrambled like the names above.

enum class LSPageHookHostName : uint8_t {
    /// Story front page: the helper holding its second list, that list's
    /// table key, and the selector answering the table when the key does not.
    FrontListHolderKey,
    FrontListTableKey,
    FrontListTableSelector,
    /// Story front bar: its background view.
    FrontBarBackdropKey,
    /// Alpha cell: the class-name word of content views cleared with the cell.
    AlphaCellContentWord,
    /// The reuse identifier of the one row kind never laid out as a card.
    FlatRowReuse,
    /// The session list controllers, for the nameplate beside a session name.
    SessionListWord,
    /// Session row: the session it shows.
    SessionCellSessionIvar,
};
inline constexpr size_t kLSPageHookHostNameCount = static_cast<size_t>(LSPageHookHostName::SessionCellSessionIvar) + 1;

/// The text of a page hook host name, unscrambled once and then kept.
const std::string& LSPageHookHostNameText(LSPageHookHostName name);
