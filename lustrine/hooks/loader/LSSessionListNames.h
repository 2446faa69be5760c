#pragma once
// The host names that the session list, its filter, the round cards and the
// search bar above the list read:
// the session manager and its arrays, a session's keys, and the class-name
// words by which round cards tell the host's lists apart. Stored scrambled
// like the class names of the host-name table.

#include <cstddef>
#include <cstdint>
#include <string>

enum class LSSessionListHostName : uint8_t {
    ServiceCenterClass,   ///< the host's service centre ("defaultCenter", "getService:")
    SessionManagerClass,  ///< the session manager service
    SessionInfoClass,     ///< one session of the list
    NormalSessionsKey,    ///< manager: the ordinary sessions
    TopSessionsKey,       ///< manager: the pinned sessions
    SessionUserNameIvar,  ///< session: the chat's account id
    SessionMutedKey,      ///< session: muted flag
    SessionUnreadKey,     ///< session: unread count
    ListTableIvar,        ///< list controller: its table
    HomeListWord,         ///< the session list controllers
    ContactsListWord,     ///< the contacts-style list: sections under thin headers continue a card
    ServiceListWord,      ///< the list whose sections 1 to the last form one card
    DiscoverWord,
    MeWord,
    SettingsWord,
    NeverTimelineWord,    ///< never carded (compared without case)
    NeverFinderWord,      ///< never carded
    NeverChatWord,        ///< never carded: the chat screen
    OwnLayoutListA,       ///< lists that lay their cells out themselves
    OwnLayoutListB,
    SkippedCellReuse,     ///< the one cell kind round cards leave flat
    SkippedLayerWord,     ///< layer-name word removed from that kind's cells
    SearchFieldContainerWord,   ///< search bar: the view holding the search field
    SearchTextFieldWord,        ///< search bar: the search field
    SearchBackgroundWord,       ///< search bar: its background picture
    SearchFieldBackgroundWord,  ///< search field: its rounded background
    ContactManagerClass,        ///< the contact manager service ("getSelfContact")
    ContactNickNameKey,         ///< contact: nickname
    ContactHeadHDImageKey,      ///< contact: address of the large head image
    ContactHeadImageKey,        ///< contact: address of the head image
    DefaultHeadImageName,       ///< the host's picture of a head without an avatar
};
inline constexpr size_t kLSSessionListHostNameCount = static_cast<size_t>(LSSessionListHostName::DefaultHeadImageName) + 1;

/// The text of a session list host name, unscrambled once and then kept.
const std::string& LSSessionListHostNameText(LSSessionListHostName name);
