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
    MMCellIconImageView* iconView() const { return m_iconView.get(); }
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    UILabel* valueLabel() const { return m_valueLabel.get(); }
    MMBadgeView* dotView() const { return m_dotView.get(); }
    /// Side of the icon: 24 for settings rows, 40 for contacts.
    void setIconSide(CGFloat side) { m_iconSide = side; }

private:
    friend struct MMSettingTableViewCellImpl;

    Strong<MMCellIconImageView> m_iconView;
    Strong<UILabel> m_titleLabel, m_valueLabel;
    /// A red dot beside the disclosure arrow (new content behind the row).
    Strong<MMBadgeView> m_dotView;
    CGFloat m_iconSide = 24;
};
HOST_CELL(WCPayWalletFunctionCell)
    MMCellIconImageView* iconView() const { return m_iconView.get(); }
    UILabel* titleLabel() const { return m_titleLabel.get(); }

private:
    friend struct WCPayWalletFunctionCellImpl;

    Strong<MMCellIconImageView> m_iconView;
    Strong<UILabel> m_titleLabel;
};
/// The head of a Moments post: avatar, name, text, time and the "··"
/// operation button; its pictures, likes and comments follow in rows of
/// their own.
HOST_CELL(WCTimeLineCell)
    void setItem(WCTimeLineItem* item);
    /// The height a post's head needs at a width.
    static CGFloat heightForItem(WCTimeLineItem* item, CGFloat width);
    UIButton* operateButton() const { return m_operateButton.get(); }
    WCTimeLineContentView* contentBlock() const { return m_contentBlock.get(); }

private:
    friend struct WCTimeLineCellImpl;

    Strong<UIImageView> m_avatarView;
    Strong<UILabel> m_nameLabel, m_timeLabel, m_locationLabel;
    Strong<WCTimeLineContentView> m_contentBlock;
    Strong<UIButton> m_operateButton;
    Strong<WCTimeLineItem> m_item;
};
/// The pictures of a post, in a grid of up to three per line.
HOST_CELL(WCTimeLineMediaCell)
    void setPictures(NSArray* imageNames);
    static CGFloat heightForCount(NSUInteger count);
    const std::vector<Strong<UIImageView>>& pictureViews() const { return m_pictureViews; }

private:
    friend struct WCTimeLineMediaCellImpl;

    Strong<UIImageView> m_mediaView;
    std::vector<Strong<UIImageView>> m_pictureViews;
};
/// A comment under a post, on the post's grey panel.
HOST_CELL(WCTimeLineCommentCell)
    void setComment(std::string_view text);

private:
    friend struct WCTimeLineCommentCellImpl;

    Strong<UILabel> m_commentLabel;
};
/// The likes of a post, on the post's grey panel.
HOST_CELL(WCTimeLineLikeCell)
    void setLikes(std::string_view text);

private:
    friend struct WCTimeLineLikeCellImpl;

    Strong<UILabel> m_likeLabel;
};
/// A row whose title is a row label; pressing it shows the system highlight.
HOST_CELL(MMHighlightTableViewCell)
    MMRowLabelView* rowLabel() const { return m_rowLabel.get(); }

private:
    friend struct MMHighlightTableViewCellImpl;
    Strong<MMRowLabelView> m_rowLabel;
};
/// The fill the host lays inside a row's content view, behind its text.
class MMTableViewCellBackView : public UIView {
    OBJC_CLASS(MMTableViewCellBackView)
public:
    MMTableViewCellBackView() = default;
};
/// A list row whose colour follows the page: a title over a back view that
/// fills the content view.
HOST_CELL(MMAlphaTableViewCell)
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    MMTableViewCellBackView* backView() const { return m_backView.get(); }

private:
    friend struct MMAlphaTableViewCellImpl;
    Strong<MMTableViewCellBackView> m_backView;
    Strong<UILabel> m_titleLabel;
};
/// A list row drawing its own separator line at its bottom.
HOST_CELL(MMSeparatorTableViewCell)
    UIView* separatorLine() const { return m_separatorLine.get(); }

private:
    friend struct MMSeparatorTableViewCellImpl;
    Strong<UIView> m_separatorLine;
};
/// The session name label (nameplates are placed beside it).
class MMSessionNameLabel : public UILabel {
    OBJC_CLASS(MMSessionNameLabel)
public:
    MMSessionNameLabel() = default;
};
/// One row of the Chats list.
HOST_CELL(WCSessionTableViewCell)
    void setSession(MMSessionInfo* session);
    MMSessionInfo* session() const { return m_session.get(); }
    MMSessionHeadView* headView() const { return m_headView.get(); }
    MMBadgeView* badgeView() const { return m_badgeView.get(); }
    UIImageView* muteView() const { return m_muteView.get(); }
    MMSessionNameLabel* nameLabel() const { return m_nameLabel.get(); }

private:
    friend struct WCSessionTableViewCellImpl;

    Strong<MMSessionInfo> m_session;
    Strong<MMSessionHeadView> m_headView;
    Strong<MMSessionNameLabel> m_nameLabel;
    Strong<UILabel> m_messageLabel, m_timeLabel;
    Strong<MMBadgeView> m_badgeView;
    Strong<UIImageView> m_muteView;
};

/// A table that paints the page colour behind its rows itself, in a page
/// background view (`m_pageBackground`) at the back of its subviews.
class MMBackgroundTableView : public UITableView {
    OBJC_CLASS(MMBackgroundTableView)
public:
    MMBackgroundTableView() = default;

private:
    friend struct MMBackgroundTableViewImpl;

    Strong<MMPageBackgroundView> m_pageBackground;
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

/// The bottom tab bar: one MMTabBarItemView per item (title, icons, badge
/// and selection follow the bar's UITabBarItems) over the host's background
/// view; the system's buttons stay beneath them for taps, their content hidden.
class MMTabBar : public UITabBar {
    OBJC_CLASS(MMTabBar)
public:
    MMTabBar() = default;
    /// Lays the background and brings the item views in line with the items.
    void setUpItems();
    MMTabBarItemView* itemView(NSUInteger index) const { return index < m_itemViews.size() ? m_itemViews[index].get() : nullptr; }
    void selectItem(NSUInteger index);

private:
    friend struct MMTabBarImpl;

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
