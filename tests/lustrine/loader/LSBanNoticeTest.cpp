// The device ban: what a "blocked" answer of the theme server does to the
// extension and what the notice shows, and that every other answer changes
// nothing.

#include "StartupCheckTestSupport.h"
#include "support/HookTestSupport.h"

#include "lustrine/hooks/loader/LSBanNotice.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSStartupCheck.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "lustrine/core/LSSettingsKeys.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/quartzcore/CAAnimation.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <thread>

using namespace checktest;

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool pluginKeyStored() {
    return NSUserDefaults::standardUserDefaults()->boolForKey(LSSettingRowForProperty("pluginEnabled")->key);
}

using hooktest::RGBA;

void expectColour(UIColor* colour, RGBA expected, const char* what) {
    RGBA c = hooktest::componentsOf(colour);
    EXPECT_NEAR(c.r, expected.r, 1e-6) << what;
    EXPECT_NEAR(c.g, expected.g, 1e-6) << what;
    EXPECT_NEAR(c.b, expected.b, 1e-6) << what;
    EXPECT_NEAR(c.a, expected.a, 1e-6) << what;
}

void expectFrame(const UIView* view, CGRect expected, const char* what) {
    EXPECT_TRUE(CGRectEqualToRect(view->frame(), expected))
        << what << ": (" << view->frame().origin.x << ", " << view->frame().origin.y << ", " << view->frame().size.width
        << ", " << view->frame().size.height << ")";
}

void expectLabel(UIView* view, const std::string& text, CGFloat size, UIFontWeight weight, RGBA colour, CGRect frame,
                 const char* what) {
    auto* label = objc::as<UILabel>(view);
    ASSERT_NE(label, nullptr) << what;
    EXPECT_EQ(textOf(label->text()), text) << what;
    EXPECT_EQ(label->font()->pointSize(), size) << what;
    EXPECT_EQ(label->font()->weight(), weight) << what;
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter) << what;
    expectColour(label->textColor(), colour, what);
    expectFrame(label, frame, what);
}

using BanNoticeTest = CheckedStartupTest;

} // namespace

TEST_F(BanNoticeTest, ABlockedAnswerSwitchesTheExtensionOffAndShowsTheNotice) {
    server.setReply(lstest::Endpoint::BanQuery, lstest::Reply::json(200, R"({"code":0,"blocked":true,"reason":"多次违规分享主题"})"));
    installActiveTheme("dusk-harbour", {"bar_tab", "bg_chat"});
    LSStartup();
    ASSERT_TRUE(LSThemingActive());

    LSPlatformAdvanceClock(2.0);
    ASSERT_TRUE(waitForBanAnswer());
    LSPlatformDrainMainQueue();

    EXPECT_FALSE(LSStartupReady());
    EXPECT_FALSE(LSThemingActive());
    EXPECT_FALSE(LSThemeHasAlias("bar_tab"));
    // Both places the switch lives, so the next start takes the switched-off path.
    EXPECT_FALSE(LSSettings::shared()->pluginEnabled());
    EXPECT_FALSE(pluginKeyStored());
    EXPECT_EQ(fileText(LSPluginEnabledBackupPath()->str()), "0");

    LSBanNoticeView* shown = notice();
    ASSERT_NE(shown, nullptr);
    ASSERT_GE(shown->subviews().size(), 4u);
    EXPECT_EQ(textOf(objc::as<UILabel>(shown->subviews()[3].get())->text()),
              "多次违规分享主题\n\n如有异议，请通过公众号联系管理员。");
}

TEST_F(BanNoticeTest, NoticeShowsItsTextsOverTheKeyWindow) {
    struct Case {
        const char* reason;
        const char* message;
    };
    const Case cases[] = {
        {"", "因违反使用规范，Lustrine 所有功能已对您停用。\n如有异议，请通过公众号联系管理员。"},
        {nullptr, "因违反使用规范，Lustrine 所有功能已对您停用。\n如有异议，请通过公众号联系管理员。"},
        {"共享账号", "共享账号\n\n如有异议，请通过公众号联系管理员。"},
    };
    UIWindow* window = UIApplication::sharedApplication()->keyWindow();
    ASSERT_NE(window, nullptr);
    const CGRect bounds = window->bounds();
    const CGFloat w = bounds.size.width, midX = CGRectGetMidX(bounds), midY = CGRectGetMidY(bounds);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason ? c.reason : "nil reason");
        LSShowBanNotice(c.reason);
        LSBanNoticeView* overlay = notice();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(window->subviews().back().get(), overlay);
        expectFrame(overlay, bounds, "overlay");
        expectColour(overlay->backgroundColor(), {0, 0, 0, 0.85}, "overlay colour");
        // Faded in from 0 over 0.3 s.
        EXPECT_EQ(overlay->alpha(), 1.0);
        auto* fade = dynamic_cast<CABasicAnimation*>(overlay->layer()->animationForKey("opacity"));
        ASSERT_NE(fade, nullptr);
        EXPECT_DOUBLE_EQ(fade->duration(), 0.3);

        const auto& parts = overlay->subviews();
        ASSERT_EQ(parts.size(), 5u);
        auto* icon = objc::as<UIImageView>(parts[0].get());
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon->image(), nullptr);
        expectFrame(icon, CGRectMake(midX - 30, midY - 110, 60, 60), "icon");
        EXPECT_EQ(icon->layer()->cornerRadius(), 13);
        EXPECT_TRUE(icon->clipsToBounds());

        expectLabel(parts[1].get(), "Lustrine", 22, UIFontWeightBold, {1, 1, 1, 1}, CGRectMake(0, midY - 10, w, 30), "title");
        expectLabel(parts[2].get(), "此设备已被永久封禁", 16, UIFontWeightMedium, {1, 0.3, 0.3, 1},
                    CGRectMake(0, midY + 24, w, 24), "headline");
        expectLabel(parts[3].get(), c.message, 13, UIFontWeightRegular, {1, 1, 1, 0.5},
                    CGRectMake(40, midY + 56, w - 80, 40), "message");
        EXPECT_EQ(objc::as<UILabel>(parts[3].get())->numberOfLines(), 0);

        auto* button = objc::as<UIButton>(parts[4].get());
        ASSERT_NE(button, nullptr);
        expectFrame(button, CGRectMake(midX - 60, midY + 110, 120, 40), "button");
        EXPECT_EQ(textOf(button->titleForState(UIControlStateNormal)), "我知道了");
        expectColour(button->backgroundColor(), {1, 1, 1, 0.12}, "button colour");
        EXPECT_EQ(button->layer()->cornerRadius(), 20);

        // The button is the only way out.
        button->simulateTap();
        EXPECT_EQ(notice(), nullptr);
    }
}

TEST_F(BanNoticeTest, WithoutAKeyWindowTheExtensionIsStillSwitchedOff) {
    LSStartup();
    ASSERT_TRUE(LSStartupReady());
    UIApplication::sharedApplication()->setKeyWindow(nullptr);
    const size_t before = m_host.window->subviews().size();

    LSShowBanNotice("共享账号");

    EXPECT_FALSE(LSStartupReady());
    EXPECT_FALSE(LSSettings::shared()->pluginEnabled());
    EXPECT_EQ(fileText(LSPluginEnabledBackupPath()->str()), "0");
    EXPECT_EQ(m_host.window->subviews().size(), before);
}

TEST_F(BanNoticeTest, ABanAnsweredOnAnotherThreadIsShownOnTheMainQueue) {
    LSStartup();
    std::thread([] { LSHandleBanCheckResult(YES, NSStr("共享账号")); }).join();
    // Nothing happens on the answering thread.
    EXPECT_TRUE(LSStartupReady());
    EXPECT_EQ(notice(), nullptr);

    LSPlatformDrainMainQueue();
    EXPECT_FALSE(LSStartupReady());
    ASSERT_NE(notice(), nullptr);
}

class BanNoticeAnswerTest : public CheckedStartupTest, public ::testing::WithParamInterface<lstest::Outcome> {};

TEST_P(BanNoticeAnswerTest, AnyOtherAnswerChangesNothing) {
    server.setOutcome(lstest::Endpoint::BanQuery, GetParam());
    installActiveTheme("dusk-harbour", {"bar_tab", "bg_chat"});
    LSStartup();
    const size_t before = m_host.window->subviews().size();

    LSPlatformAdvanceClock(2.0);
    ASSERT_TRUE(waitForBanAnswer());
    LSPlatformDrainMainQueue();

    EXPECT_TRUE(LSStartupReady());
    EXPECT_TRUE(LSThemingActive());
    EXPECT_TRUE(LSSettings::shared()->pluginEnabled());
    EXPECT_FALSE(std::filesystem::exists(LSPluginEnabledBackupPath()->str()) &&
                 fileText(LSPluginEnabledBackupPath()->str()) == "0");
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(m_host.window->subviews().size(), before);
}

// Not blocked; "blocked" of the wrong type; a refusal without the field; a
// failed request.
INSTANTIATE_TEST_SUITE_P(Answers, BanNoticeAnswerTest,
                         ::testing::Values(lstest::Outcome::Success, lstest::Outcome::WrongTypes,
                                           lstest::Outcome::RefusedWithMsg, lstest::Outcome::ServerErrorHTML),
                         [](const ::testing::TestParamInfo<lstest::Outcome>& info) {
                             switch (info.param) {
                             case lstest::Outcome::Success: return std::string("NotBlocked");
                             case lstest::Outcome::WrongTypes: return std::string("BlockedNotABoolean");
                             case lstest::Outcome::RefusedWithMsg: return std::string("Refused");
                             default: return std::string("RequestFailed");
                             }
                         });
