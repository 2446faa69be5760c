// The chat's input bar follows the appearance after it was built: the bar,
// its text container and the strip under it over the home indicator take the
// colours of the appearance shown, whichever one the chat was opened in.

#include "support/BusyChatWindow.h"

#include "host/Host.h"
#include "host/chat/ChatControllers.h"
#include "host/data/HostData.h"
#include "host/launcher/HostLauncher.h"

#include "platform/render/Renderer.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

CGPixel pixelIn(const CGImageRef& image, CGPoint p) { return image->pixel(size_t(p.x), size_t(p.y)); }

TEST(ChatInputBar, FollowsTheAppearanceAndRunsToTheBottomEdge) {
    BusyChatWindow opened;
    UIWindow* window = opened.window();
    WCChatContentViewController* chat = opened.chat();
    ASSERT_NE(chat, nullptr);
    auto settle = [] {
        HostRunUntilIdle();
        UIView::layoutAllWindowsIfNeeded();
    };
    settle();
    auto* input = objc::as<MMChatInputToolView>(chat->inputToolView());
    ASSERT_NE(input, nullptr);
    const CGFloat bottom = window->bounds().size.height;
    ASSERT_GT(chat->view()->safeAreaInsets().bottom, 10);

    struct Case {
        UIUserInterfaceStyle style;
        CGPixel bar, field;
    };
    // Each switch goes the other way from the one before, so an image drawn
    // once for the opening appearance would show up as the wrong colour.
    const CGPixel light{0xF7, 0xF7, 0xF7, 255}, dark{0x1E, 0x1E, 0x1E, 255};
    const CGPixel lightField{0xFF, 0xFF, 0xFF, 255}, darkField{0x2C, 0x2C, 0x2C, 255};
    for (const Case& c : {Case{UIUserInterfaceStyleDark, dark, darkField}, Case{UIUserInterfaceStyleLight, light, lightField},
                          Case{UIUserInterfaceStyleDark, dark, darkField}}) {
        SCOPED_TRACE(int(c.style));
        window->setOverrideUserInterfaceStyle(c.style);
        settle();
        CGImageRef image = LSRenderLayer(window->layer(), 1);
        ASSERT_NE(image, nullptr);
        MMInputToolViewBar* bar = input->toolView();
        const CGRect barRect = bar->convertRectToView(bar->bounds(), window);
        const CGRect fieldRect = bar->textContainer()->convertRectToView(bar->textContainer()->bounds(), window);
        const CGFloat barMid = barRect.origin.y + barRect.size.height / 2;
        // Beside the voice button, inside the text container, and the strip
        // over the home indicator at the left edge and in the middle.
        EXPECT_EQ(pixelIn(image, {3, barMid}), c.bar);
        EXPECT_EQ(pixelIn(image, {fieldRect.origin.x + fieldRect.size.width / 2, barMid}), c.field);
        EXPECT_EQ(pixelIn(image, {3, bottom - 3}), c.bar);
        EXPECT_EQ(pixelIn(image, {window->bounds().size.width / 2, bottom - 12}), c.bar);
    }
}

} // namespace
