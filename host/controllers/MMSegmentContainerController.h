#pragma once
// The sticker store (Me › 表情 › 表情商店): a container that shows one page
// per segment inside its own container view, with the segment strip on top.
// The container itself is no host page; the page inside it is.

#include "host/controllers/MMUIBaseViewController.h"

/// The container's view.
class MMSegmentContainerView : public UIView {
    OBJC_CLASS(MMSegmentContainerView)
public:
    MMSegmentContainerView() = default;
};

/// The page of one segment: a list of sticker packs.
HOST_PAGE(MMEmoticonStorePageViewController, MMUIBaseViewController) };

class MMSegmentContainerController : public UIViewController {
    OBJC_CLASS(MMSegmentContainerController)
public:
    MMSegmentContainerController() { setHidesBottomBarWhenPushed(true); }
    /// The segment's page ("m_page").
    MMEmoticonStorePageViewController* page() const { return m_page.get(); }

private:
    friend struct MMSegmentContainerControllerImpl;

    Strong<MMEmoticonStorePageViewController> m_page;
    Strong<UIView> m_segmentStrip;
};
