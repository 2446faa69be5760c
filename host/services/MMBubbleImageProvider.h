#pragma once
// Draws the chat bubbles. One provider per side; `m_nsBubbleImageName`
// holds the name of the bubble it draws ("ChatRoom_Bubble_Text_Sender_Green"
// or "ChatRoom_Bubble_Text_Receiver_White"), which the last
// getBubbleImage: call sets.
//   getBubbleImage:isDarkMode:useCache:  (NSString* name or nil, BOOL, BOOL) → Strong<UIImage>, resizable
//   edgeInsets                           → UIEdgeInsets, the stretch insets of the current bubble

#include "platform/uikit/UIImage.h"

#include <map>
#include <string>

inline constexpr const char* kHostSenderBubbleName = "ChatRoom_Bubble_Text_Sender_Green";
inline constexpr const char* kHostReceiverBubbleName = "ChatRoom_Bubble_Text_Receiver_White";

class MMBubbleImageProvider : public NSObject {
    OBJC_CLASS(MMBubbleImageProvider)
public:
    MMBubbleImageProvider() = default;
    /// "+providerForSender:": the shared provider of a side.
    static MMBubbleImageProvider* providerForSender(bool sender);

    Strong<UIImage> bubbleImage(bool darkMode) {
        return objc::msg<Strong<UIImage>(NSString*, bool, bool)>(this, SEL_("getBubbleImage:isDarkMode:useCache:"),
                                                                 nullptr, darkMode, true);
    }
    UIEdgeInsets edgeInsets() const { return objc::send<UIEdgeInsets>(this, SEL_("edgeInsets")); }
    /// The name of the side's bubble picture ("m_nsBubbleImageName").
    NSString* bubbleImageName() const { return m_nsBubbleImageName.get(); }

private:
    friend struct MMBubbleImageProviderImpl;

    Strong<NSString> m_nsBubbleImageName;
    std::map<std::string, Strong<UIImage>> m_cache;
};
