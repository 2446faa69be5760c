#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// The Me tab: the header card (a white button: avatar, nickname, WeChat id,
/// QR code) over the rows; no navigation bar.
HOST_PAGE(WCMoreViewController, MMUIBaseViewController)
    /// The header card and its QR code ("m_headerCard", "m_qrView").
    UIButton* headerCard() const { return m_headerCard.get(); }
    UIImageView* qrView() const { return m_qrView.get(); }

private:
    friend struct WCMoreViewControllerImpl;

    Strong<UIButton> m_headerCard;
    Strong<MMHeadImageView> m_headView;
    Strong<UILabel> m_nameLabel, m_aliasLabel;
    Strong<UIImageView> m_qrView;
};
