#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The Me tab: the header card (a white button: avatar, nickname, WeChat id,
/// QR code) over the rows; no navigation bar.
HOST_PAGE(WCMoreViewController, MMUIBaseViewController)
    Strong<UIButton> m_headerCard;
    Strong<MMHeadImageView> m_headView;
    Strong<UILabel> m_nameLabel, m_aliasLabel;
    Strong<UIImageView> m_qrView;
};
