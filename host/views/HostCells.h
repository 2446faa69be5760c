#pragma once
// The host's table cells, tables and bars.

#include "host/views/HostViews.h"

#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"

#define HOST_CELL(Name) \
    class Name : public UITableViewCell { \
        OBJC_CLASS(Name) \
    public: \
        Name() = default;

/// A settings-style row: icon, title, value.
HOST_CELL(MMSettingTableViewCell)
    Strong<MMCellIconImageView> m_iconView;
    Strong<UILabel> m_titleLabel, m_valueLabel;
};
HOST_CELL(WCPayWalletFunctionCell)
    Strong<MMCellIconImageView> m_iconView;
    Strong<UILabel> m_titleLabel;
};
HOST_CELL(WCTimeLineCell)
    Strong<UIImageView> m_avatarView;
    Strong<UILabel> m_nameLabel, m_timeLabel;
    Strong<WCTimeLineContentView> m_contentBlock;
    Strong<WCTimeLineItem> m_item;
};
HOST_CELL(WCTimeLineMediaCell) Strong<UIImageView> m_mediaView; };
HOST_CELL(WCTimeLineCommentCell) Strong<UILabel> m_commentLabel; };
HOST_CELL(WCTimeLineLikeCell) Strong<UILabel> m_likeLabel; };
/// One chat message row: avatar (MMHeadImageView), name label, content.
HOST_CELL(WCMessageTableViewCell)
    void setMessage(WCMessageWrap* message);
    UILabel* nameLabel() const { return m_nameLabel.get(); }
    Strong<WCMessageWrap> m_message;
    Strong<MMHeadImageView> m_headImageView;
    Strong<UILabel> m_nameLabel;
    Strong<MMMessageContentView> m_contentBlock;
    Strong<ChatTimeCellView> m_timeView;
    Strong<UIButton> m_failButton;
};
HOST_CELL(MMHighlightTableViewCell) Strong<MMRowLabelView> m_rowLabel; };
HOST_CELL(MMAlphaTableViewCell) };
HOST_CELL(MMSeparatorTableViewCell) Strong<UIView> m_separatorLine; };
/// The session name label (nameplates are placed beside it).
class MMSessionNameLabel : public UILabel {
    OBJC_CLASS(MMSessionNameLabel)
public:
    MMSessionNameLabel() = default;
};
/// One row of the Chats list.
HOST_CELL(WCSessionTableViewCell)
    void setSession(MMSessionInfo* session);
    Strong<MMSessionInfo> m_session;
    Strong<MMSessionHeadView> m_headView;
    Strong<MMSessionNameLabel> m_nameLabel;
    Strong<UILabel> m_messageLabel, m_timeLabel;
    Strong<MMBadgeView> m_badgeView;
    Strong<UIImageView> m_muteView;
};

class MMChatMessageTableView : public UITableView {
    OBJC_CLASS(MMChatMessageTableView)
public:
    MMChatMessageTableView() = default;
    /// The unread-messages hint kept in place while the content scrolls.
    Strong<UIView> m_floatingHint;
};
class MMBackgroundTableView : public UITableView {
    OBJC_CLASS(MMBackgroundTableView)
public:
    MMBackgroundTableView() = default;
};
class MMGroupedTableView : public UITableView {
    OBJC_CLASS(MMGroupedTableView)
public:
    MMGroupedTableView() = default;
};
class MMTableSectionHeaderFooterView : public UITableViewHeaderFooterView {
    OBJC_CLASS(MMTableSectionHeaderFooterView)
public:
    MMTableSectionHeaderFooterView() = default;
};

/// The bottom tab bar: four MMTabBarItemViews over the host's background view.
class MMTabBar : public UITabBar {
    OBJC_CLASS(MMTabBar)
public:
    MMTabBar() = default;
    /// Sets up the four items (titles and image names).
    void setUpItems();
    MMTabBarItemView* itemView(NSUInteger index) const { return index < m_itemViews.size() ? m_itemViews[index].get() : nullptr; }
    void selectItem(NSUInteger index);
    Strong<UIView> m_backgroundView;
    Strong<UIView> m_topLine;
    std::vector<Strong<MMTabBarItemView>> m_itemViews;
    Strong<UIColor> m_tabBarBackgroundColor;
    bool m_useBlur = true;
};
class MMNavigationBar : public UINavigationBar {
    OBJC_CLASS(MMNavigationBar)
public:
    MMNavigationBar() = default;
};

/// The tab items: title, normal and selected image names.
struct HostTabItem {
    const char* title;
    const char* normalImage;
    const char* selectedImage;
};
const HostTabItem* HostTabItems();   // 4 entries
