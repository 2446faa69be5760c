/*
 * Draws stretchable chat bubble images through one long-lived provider per side. A request settles
 * the bubble name, looks in the provider's cache, and otherwise draws the asset for the wanted
 * appearance and adds the stretch insets. The current name is shared state: it selects the
 * picture, the insets and the cache key.
 */
#include "host/services/MMBubbleImageProvider.h"

#include "host/HostSupport.h"
#include "host/assets/HostAssets.h"

struct MMBubbleImageProviderImpl {
    static void MMBubbleImageProvider_setupClass(Class cls);

static MMBubbleImageProvider* Bubble_providerForSender(NSObject*, SEL, bool sender) {
    return MMBubbleImageProvider::providerForSender(sender);
}

static UIEdgeInsets Bubble_edgeInsets(MMBubbleImageProvider* self, SEL) {
    // Insets run top, left, bottom, right, so a receiver bubble gets 18 on the left and a sender
    // bubble 18 on the right. A missing name counts as sender.
    const bool receiver = self->m_nsBubbleImageName && self->m_nsBubbleImageName->containsString("Receiver");
    // The tail side keeps a wider cap so the tail is never stretched.
    return receiver ? UIEdgeInsets{20, 18, 10, 12} : UIEdgeInsets{20, 12, 10, 18};
}

static Strong<UIImage> Bubble_getBubbleImage(MMBubbleImageProvider* self, SEL, NSString* name, bool darkMode,
                                             bool useCache) {
    // A given name stays current for later calls that pass none. It must be stored before
    // edgeInsets is asked, which reads it.
    if (!HostIsEmpty(name)) self->m_nsBubbleImageName = HostStr(name->view());
    if (HostIsEmpty(self->m_nsBubbleImageName)) return nullptr;
    // Keeps both appearances apart, for example "ChatRoom_Bubble_Text_Receiver_White|dark".
    const std::string key = self->m_nsBubbleImageName->str() + (darkMode ? "|dark" : "|light");
    if (useCache) {
        auto it = self->m_cache.find(key);
        if (it != self->m_cache.end()) return it->second;
    }
    Strong<UITraitCollection> traits =
        UITraitCollection::traitCollectionWithUserInterfaceStyle(darkMode ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight);
    Strong<UIImage> base = HostDrawAsset(self->m_nsBubbleImageName->view(), traits.get());
    if (!base) return nullptr;
    Strong<UIImage> image = base->resizableImageWithCapInsets(self->edgeInsets(), UIImageResizingModeStretch);
    // Without useCache the cache is neither read nor written. A failed drawing returns earlier and
    // is not remembered, so the next call tries again.
    if (useCache) self->m_cache[key] = image;
    return image;
}

};

OBJC_CLASS_IMPL_WITH(MMBubbleImageProvider, NSObject, MMBubbleImageProviderImpl) {
    HostAddClassMethod(cls, "providerForSender:", &Bubble_providerForSender);
    HostAddMethod(cls, "getBubbleImage:isDarkMode:useCache:", &Bubble_getBubbleImage);
    HostAddMethod(cls, "edgeInsets", &Bubble_edgeInsets);
    objc::class_addIvar(cls, "m_nsBubbleImageName", &MMBubbleImageProvider::m_nsBubbleImageName);
}

MMBubbleImageProvider* MMBubbleImageProvider::providerForSender(bool sender) {
    static MMBubbleImageProvider* s_providers[2] = {};
    MMBubbleImageProvider*& p = s_providers[sender ? 1 : 0];
    if (!p) {
        // Made on first use and never released, so callers may keep the raw pointer.
        p = objc::make<MMBubbleImageProvider>().leak();
        p->m_nsBubbleImageName = HostStr(sender ? kHostSenderBubbleName : kHostReceiverBubbleName);
    }
    return p;
}
