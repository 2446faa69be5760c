/*
 * Builds the whole sample data set in memory and hands out one shared, read-only copy of it. Small
 * helpers fill one record each and leave the other fields at their defaults; build() strings them
 * into contacts, sessions, two chats and posts, then adjusts single records by position. User
 * names are the keys that tie the parts together, so a changed name must be changed in each list
 * that uses it. Times are minutes before a fixed moment, which keeps results the same from run to
 * run.
 */
#include "host/data/HostData.h"

#include "host/services/HostAvatarServer.h"

namespace {

// The alias stays empty here; build() sets it afterwards where an account has one.
HostContactRecord friendRecord(std::string user, std::string nick, std::string remark, uint32_t sex, std::string region,
                               std::string signature, bool star = false) {
    HostContactRecord c;
    c.userName = std::move(user);
    c.nickName = std::move(nick);
    c.remark = std::move(remark);
    c.sex = sex;
    c.region = std::move(region);
    c.signature = std::move(signature);
    c.star = star;
    return c;
}

// The group's title goes into nickName, as a person's name does. A filled members list is what
// sets a group record apart from the others.
HostContactRecord groupRecord(std::string user, std::string name, std::vector<std::string> members) {
    HostContactRecord c;
    c.userName = std::move(user);
    c.nickName = std::move(name);
    c.members = std::move(members);
    return c;
}

HostContactRecord plainRecord(std::string user, std::string nick, std::string signature = {}) {
    HostContactRecord c;
    c.userName = std::move(user);
    c.nickName = std::move(nick);
    c.signature = std::move(signature);
    return c;
}

// The kind is not set because Text is the record's default. An empty sender is used for system
// lines only, and those are made by special().
HostMessageRecord text(std::string sender, std::string body, double minutesAgo) {
    HostMessageRecord m;
    m.sender = std::move(sender);
    m.text = std::move(body);
    m.minutesAgo = minutesAgo;
    return m;
}

HostMessageRecord voice(std::string sender, uint32_t seconds, double minutesAgo) {
    HostMessageRecord m;
    m.sender = std::move(sender);
    m.kind = HostMessageKind::Voice;
    m.voiceSeconds = seconds;
    m.minutesAgo = minutesAgo;
    return m;
}

// What the body means depends on the kind: a greeting for a red packet, the line itself for
// System, a user name for ContactCard, and empty for the images below.
HostMessageRecord special(std::string sender, HostMessageKind kind, std::string body, double minutesAgo) {
    HostMessageRecord m;
    m.sender = std::move(sender);
    m.kind = kind;
    m.text = std::move(body);
    m.minutesAgo = minutesAgo;
    return m;
}

HostDataSet build() {
    HostDataSet d;
    const std::string me = "wxid_lumen01";
    d.self = friendRecord(me, "林间晨光", "", 2, "浙江 杭州", "把日子过成喜欢的样子");
    d.self.alias = "lumen_morning";
    d.bindPhone = "+86 138****0271";

    // Every user name in the groups, sessions, chats and posts below is either in this list or the
    // own account. Keep it so when adding one, since the other records carry the name only as a
    // key.
    d.contacts = {
        friendRecord("wxid_a7k2m9q4", "陈思远", "", 1, "上海 徐汇", "慢慢来，比较快", true),
        friendRecord("wxid_b3n8q1w6", "Mia Thornbury", "Mia", 2, "Auckland", "coffee first"),
        friendRecord("wxid_c5p0r4e2", "周小禾", "小禾", 2, "四川 成都", "今天也要好好吃饭"),
        friendRecord("wxid_d9s6t2y8", "Leo Vance", "", 1, "Vancouver", "out climbing"),
        friendRecord("wxid_e1u4v7r3", "许念安", "念安(设计)", 2, "北京 朝阳", "像素眼"),
        friendRecord("wxid_f8w3x5u0", "Ivy Calder", "", 2, "London", ""),
        friendRecord("wxid_g2y7z0i9", "江晚舟", "", 1, "江苏 苏州", "山水有相逢"),
        friendRecord("wxid_h6a1b9o5", "Noah Pell", "Noah 羽毛球", 1, "Singapore", "smash!"),
        friendRecord("wxid_i4c8d3p7", "沈一诺", "", 2, "广东 深圳", ""),
        friendRecord("wxid_j0e5f6s1", "老爸", "", 1, "浙江 宁波", "", true),
        friendRecord("wxid_k7g2h4d6", "妈妈", "", 2, "浙江 宁波", "平安喜乐", true),
        groupRecord("31672048@chatroom", "Design Crit 设计评审",
                    {me, "wxid_a7k2m9q4", "wxid_e1u4v7r3", "wxid_b3n8q1w6", "wxid_g2y7z0i9", "wxid_i4c8d3p7"}),
        groupRecord("20417755@chatroom", "相亲相爱一家人", {me, "wxid_j0e5f6s1", "wxid_k7g2h4d6", "wxid_c5p0r4e2"}),
        groupRecord("18839201@chatroom", "周末羽毛球", {me, "wxid_h6a1b9o5", "wxid_d9s6t2y8", "wxid_g2y7z0i9"}),
        groupRecord("45190832@chatroom", "大学室友", {me, "wxid_c5p0r4e2", "wxid_i4c8d3p7"}),
        plainRecord("gh_lumen0daily1", "晨光日报", "每天七点，准时送达"),
        plainRecord("gh_9f3a2c7d1e80", "城市天气", "出门前看一眼"),
        plainRecord("gh_b61e04a9c2f7", "书页小站", "一周一本书"),
        plainRecord("filehelper", "文件传输助手"),
        plainRecord("weixin", "微信团队"),
    };
    // plainRecord takes no alias, so these two accounts get theirs here, equal to the user name.
    // The loop variable is a non-const reference because it writes into the list.
    for (HostContactRecord& c : d.contacts) {
        if (c.userName == "filehelper" || c.userName == "weixin") c.alias = c.userName;
    }

    // The values follow the field order of HostSessionRecord: after the texts come minutes ago,
    // unread, muted, pinned and atMe. The first row is thus 4 minutes old with 2 unread, not
    // muted, pinned and without a mention. A field added in the middle of the struct would shift
    // them. The two pinned rows lead, and the rest run from 2 to 10080 minutes. The rows of the
    // busy and the short chat repeat the last message and time of the lists below, so change them
    // together.
    d.sessions = {
        {"20417755@chatroom", "周末回家吃饭吗？", "妈妈", 4, 2, false, true, false},
        {"wxid_a7k2m9q4", "那就这么定了，周三下午评审", "", 12, 0, false, true, false},
        {"31672048@chatroom", "[语音]", "许念安", 2, 5, false, false, true},
        {"wxid_b3n8q1w6", "See you at the gallery!", "", 25, 1, false, false, false},
        {"18839201@chatroom", "这周六 9 点，老地方", "Noah 羽毛球", 48, 12, true, false, false},
        {"gh_lumen0daily1", "早安｜今天的城市有点不一样", "", 95, 3, true, false, false},
        {"wxid_c5p0r4e2", "[图片]", "", 130, 0, false, false, false},
        {"filehelper", "设计稿_v3.pdf", "", 200, 0, false, false, false},
        {"wxid_e1u4v7r3", "[红包] 恭喜发财，大吉大利", "", 300, 1, false, false, false},
        {"45190832@chatroom", "毕业十年，聚一聚？", "沈一诺", 720, 0, true, false, false},
        {"wxid_d9s6t2y8", "New route is ready, come try", "", 1440, 0, false, false, false},
        {"gh_9f3a2c7d1e80", "明天有雨，记得带伞", "", 1500, 0, false, false, false},
        {"wxid_g2y7z0i9", "好的", "", 2880, 0, false, false, false},
        {"gh_b61e04a9c2f7", "本周书单：关于时间的五本书", "", 4320, 0, false, false, false},
        {"weixin", "欢迎使用新版本", "", 10080, 0, false, false, false},
    };

    d.busyChat = "31672048@chatroom";
    const std::string siyuan = "wxid_a7k2m9q4", nianan = "wxid_e1u4v7r3", mia = "wxid_b3n8q1w6",
                      wanzhou = "wxid_g2y7z0i9", yinuo = "wxid_i4c8d3p7";
    // Ages must fall from top to bottom, though equal ones may stand side by side, as the two at
    // 1485 do. The spacing also decides where time lines belong: 1500 to 1495 is exactly 300
    // seconds and so not above kHostTimeLineGap, while 8 to 2 is 360 and is. The senders are all
    // members of the group named in busyChat.
    d.busyChatMessages = {
        special("", HostMessageKind::System, "陈思远邀请你加入了群聊", 1500),
        text(siyuan, "大家好，本周评审放在周三下午", 1495),
        text(nianan, "收到～我这边带首页改版的三套方案", 1493),
        text(me, "我准备会话列表的新卡片样式", 1490),
        text(mia, "I'll join remotely, 3pm works for me", 1488),
        special(siyuan, HostMessageKind::RedEnvelope, "开工大吉", 1486),
        text(wanzhou, "谢谢老板！", 1485),
        text(yinuo, "手慢了😂", 1485),
        text(nianan, "这是第一版，大家先看看配色", 300),
        special(nianan, HostMessageKind::Image, "", 299),
        text(me, "绿色有点太亮了，暗色模式下会刺眼", 296),
        text(siyuan, "同意，暗色里换成低饱和一点的", 295),
        voice(nianan, 14, 294),
        text(mia, "Could we try a softer corner radius on the cards?", 290),
        text(me, "可以，我试试 12pt 的圆角", 289),
        special(me, HostMessageKind::Image, "", 288),
        text(wanzhou, "这个好看多了", 287),
        text(yinuo, "头像框那里能不能再留点边距", 286),
        voice(me, 6, 285),
        text(nianan, "好，晚上我整理一下发群里", 284),
        special(siyuan, HostMessageKind::RedEnvelope, "辛苦啦", 120),
        text(nianan, "哇，谢谢思远", 119),
        text(me, "第二版已更新，链接在共享盘", 60),
        text(mia, "Looks great! Ship it 🚀", 58),
        voice(wanzhou, 32, 57),
        text(yinuo, "周三见～", 30),
        text(siyuan, "会议室定好了：7 楼 长安厅", 10),
        text(me, "👌", 9),
        special(me, HostMessageKind::Transfer, "咖啡钱", 8),
        voice(nianan, 3, 2),
    };
    // Index 29 is the last of the 30 messages, so a shorter list needs a smaller index here.
    d.busyChatMessages[29].failed = false;

    d.shortChat = siyuan;
    d.shortChatMessages = {
        text(siyuan, "周三的评审你能主持吗？", 40),
        text(me, "可以，我先把议程发出来", 38),
        text(siyuan, "太好了", 37),
        voice(siyuan, 9, 20),
        special(siyuan, HostMessageKind::ContactCard, mia, 15),
        text(siyuan, "评审前可以先加一下她", 14),
        text(me, "那就这么定了，周三下午评审", 12),
    };
    // Mia writes while another chat is open: the in-app banner shows it.
    d.bannerChat = mia;
    // Zero minutes ago puts it at kHostDataNow itself, later than the 25 minutes of that chat's
    // session row.
    d.bannerMessage = text(mia, "Still on for the gallery tonight?", 0);
    // These marks go by position: index 1 and the last entry are both own messages now, and a
    // message inserted at the front or added at the end would move the marks to others.
    d.shortChatMessages[1].located = true;
    d.shortChatMessages.back().failed = true;

    // The lists in each post are pictures, likes and comments, in that order, and any of them may
    // be empty. The third post has one like and neither pictures nor comments.
    d.moments = {
        {"wxid_b3n8q1w6", "Morning light over the harbour. Worth the 5am alarm.", {"album_bg"},
         {me, "wxid_d9s6t2y8"}, {{"wxid_d9s6t2y8", "Stunning!"}}, "Auckland", 35},
        {"wxid_c5p0r4e2", "今天的火锅，辣到流泪也要吃完🌶️", {"AppIcon60x60", "DefaultProfileHead_phone"},
         {me, "wxid_i4c8d3p7", "wxid_k7g2h4d6"}, {{me, "下次带我！"}, {"wxid_c5p0r4e2", "回复 林间晨光：一定"}}, "成都·玉林路", 180},
        {me, "新的一周，新的开始。", {}, {"wxid_a7k2m9q4"}, {}, "", 600},
        {"wxid_g2y7z0i9", "周末去看了太湖，风很大，心很静。", {"album_bg", "main_bg", "me_bg"}, {}, {}, "苏州·东山", 1600},
        {"wxid_d9s6t2y8", "Sent my first 6b today 🧗", {}, {"wxid_h6a1b9o5", me}, {{"wxid_h6a1b9o5", "beast mode"}}, "", 3000},
    };
    return d;
}

} // namespace

// The set is built on the first call and lives until the program ends, so callers may keep the
// reference. The language makes this first initialisation happen once even with several threads.
const HostDataSet& HostDefaultDataSet() {
    static const HostDataSet s_data = build();
    return s_data;
}

// The port is asked for on each call, and 0 stands for a server that is not running yet. An
// address made before the start can therefore name another port than one made later. The last path
// part selects the size: "/0" for large, "/132" for small.
std::string HostAvatarURL(const std::string& userName, bool large) {
    // The launcher's avatar server, once it runs; the host's usual port before.
    const int port = HostAvatarServerPort();
    return "http://127.0.0.1:" + std::to_string(port ? port : 18080) + "/avatar/" + userName + (large ? "/0" : "/132");
}
