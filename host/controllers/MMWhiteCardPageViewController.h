#pragma once

#include "host/controllers/MMPageViewController.h"

/// A white card page: personal information. Its rows lie on cards, one per
/// section: plain views in the host's near-white card colour, laid anew
/// behind the rows at every layout, the rows themselves clear over them.
HOST_PAGE(MMWhiteCardPageViewController, MMPageViewController)
    /// The cards of the last layout, one per section, in section order.
    const std::vector<Strong<UIView>>& cardViews() const { return m_cardViews; }

private:
    friend struct MMWhiteCardPageViewControllerImpl;

    std::vector<Strong<UIView>> m_cardViews;
};
