#pragma once

#include "host/controllers/MMUIBaseViewController.h"

/// My QR code card (Me › the header's code): a page without a navigation
/// bar, with a close button of its own at the top and the card in the middle.
HOST_PAGE(MMQRCodeCardViewController, MMUIBaseViewController)

private:
    friend struct MMQRCodeCardViewControllerImpl;

    Strong<UIView> m_cardView;
    Strong<UIButton> m_closeButton;
};
