#pragma once
// The made-up data set the host model shows: the own account, contacts,
// sessions, one busy chat and some Moments posts. Every name is invented.

#include <cstdint>
#include <string>
#include <vector>

struct HostContactRecord {
    std::string userName;      // "wxid_…", "…@chatroom", "gh_…" or a system account
    std::string nickName;
    std::string remark;
    std::string alias;
    std::string signature;
    std::string region;
    uint32_t sex = 0;
    std::vector<std::string> members;   // group chats
    bool star = false;
};

struct HostSessionRecord {
    std::string userName;
    std::string lastMessage;
    std::string lastSender;    // group chats: the writer's display name
    double minutesAgo = 0;     // before kHostDataNow
    uint32_t unread = 0;
    bool muted = false;
    bool pinned = false;
    bool atMe = false;
};

enum class HostMessageKind { Text, Voice, RedEnvelope, Transfer, Image, System, ContactCard };

struct HostMessageRecord {
    std::string sender;        // user name; the own account for sent messages
    HostMessageKind kind = HostMessageKind::Text;
    std::string text;          // text, greeting of a red packet, system line, a shared card's user name
    double minutesAgo = 0;
    uint32_t voiceSeconds = 0;
    bool failed = false;
    bool located = false;      // the message a search jumped to: its row is tinted
};

struct HostMomentRecord {
    std::string userName;
    std::string text;
    std::vector<std::string> pictures;   // host image names
    std::vector<std::string> likes;
    std::vector<std::pair<std::string, std::string>> comments;   // user, text
    std::string location;
    double minutesAgo = 0;
};

struct HostDataSet {
    HostContactRecord self;
    std::string bindPhone;
    std::vector<HostContactRecord> contacts;
    std::vector<HostSessionRecord> sessions;   // in list order, pinned ones first
    std::string busyChat;                      // user name of the chat with many messages
    std::vector<HostMessageRecord> busyChatMessages;   // oldest first
    std::string shortChat;
    std::vector<HostMessageRecord> shortChatMessages;
    std::vector<HostMomentRecord> moments;     // newest first
    std::string bannerChat;                    // a chat that receives a message while another is open
    HostMessageRecord bannerMessage;           // that message
};

/// The fixed "now" of the data set (seconds since 1970), so that times and
/// screens are the same on every run.
inline constexpr double kHostDataNow = 1718010000;   // 2024-06-10 09:00 UTC
/// Messages further apart than this get a time line between them.
inline constexpr double kHostTimeLineGap = 5 * 60;

/// The data set (built once).
const HostDataSet& HostDefaultDataSet();
/// Seconds since 1970 of a record's minutesAgo.
inline double HostDataTime(double minutesAgo) { return kHostDataNow - minutesAgo * 60; }
/// The avatar addresses of a user: small and large.
std::string HostAvatarURL(const std::string& userName, bool large);
