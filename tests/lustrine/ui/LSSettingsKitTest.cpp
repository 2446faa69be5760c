// The settings kit: the backdrop and its palette, the glass card, the glow
// button, the power toggle, the switch and the slider.

#include "lustrine/ui/LSGlassCard.h"
#include "lustrine/ui/LSGlowButton.h"
#include "lustrine/ui/LSSettingsStyle.h"
#include "lustrine/ui/LSSwitch.h"
#include "platform/foundation/Clock.h"
#include "platform/quartzcore/CABackdropLayer.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/uikit/UITraitCollection.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

int countNamed(LSGlassCard* card, std::string_view name) {
    int n = 0;
    for (const Strong<CALayer>& l : card->layer()->sublayers()) n += l->name() == name;
    return n;
}

CAGradientLayer* blob(UIView* backdrop, size_t i) {
    return objc::as<CAGradientLayer>(backdrop->layer()->sublayers().at(i).get());
}

struct RGBA {
    CGFloat r, g, b, a;
};
RGBA resolved(UIColor* colour, UIUserInterfaceStyle style) {
    Strong<UITraitCollection> traits = UITraitCollection::traitCollectionWithUserInterfaceStyle(style);
    Strong<UIColor> fixed = colour->resolvedColorWithTraitCollection(traits.get());
    RGBA c{};
    fixed->getRed(&c.r, &c.g, &c.b, &c.a);
    return c;
}

void expectRGBA(const RGBA& c, CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    EXPECT_NEAR(c.r, r, 1e-3);
    EXPECT_NEAR(c.g, g, 1e-3);
    EXPECT_NEAR(c.b, b, 1e-3);
    EXPECT_NEAR(c.a, a, 1e-3);
}

class SettingsKitTest : public ::testing::Test {
protected:
    void SetUp() override { LSPlatformUseVirtualClock(); }
};

// --- palette and backdrop

TEST_F(SettingsKitTest, DynamicColoursResolveTheLightOrDarkHexOfTheirPair) {
    Strong<UIColor> pair = LSDynamicHexColorBlock("#102030", "A0B0C0");
    expectRGBA(resolved(pair.get(), UIUserInterfaceStyleLight), 0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0, 1);
    expectRGBA(resolved(pair.get(), UIUserInterfaceStyleDark), 0xA0 / 255.0, 0xB0 / 255.0, 0xC0 / 255.0, 1);
    expectRGBA(resolved(pair.get(), UIUserInterfaceStyleUnspecified), 0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0, 1);

    struct Case {
        UIColor* colour;
        RGBA light, dark;
    } cases[] = {
        {LSColorScreenBackground(), {0xF0 / 255.0, 0xF1 / 255.0, 0xF5 / 255.0, 1}, {0x1C / 255.0, 0x1E / 255.0, 0x26 / 255.0, 1}},
        {LSColorPrimaryText(), {0x1A / 255.0, 0x1D / 255.0, 0x24 / 255.0, 1}, {0xF0 / 255.0, 0xF1 / 255.0, 0xF5 / 255.0, 1}},
        {LSColorSecondaryText(), {0xAC / 255.0, 0xB2 / 255.0, 0xBE / 255.0, 1}, {0x5A / 255.0, 0x60 / 255.0, 0x70 / 255.0, 1}},
        {LSColorSubtleFill(), {0, 0, 0, 0.04}, {1, 1, 1, 0.06}},
    };
    for (const Case& c : cases) {
        expectRGBA(resolved(c.colour, UIUserInterfaceStyleLight), c.light.r, c.light.g, c.light.b, c.light.a);
        expectRGBA(resolved(c.colour, UIUserInterfaceStyleDark), c.dark.r, c.dark.g, c.dark.b, c.dark.a);
    }
    // The names of the feature screens are the same colours.
    EXPECT_EQ(LSSettingsPageColor(), LSColorScreenBackground());
    EXPECT_EQ(LSSettingsSeparatorColor(), LSColorSubtleFill());
}

TEST_F(SettingsKitTest, TheBackdropIsOneViewAtTheBackWithItsBlobsWhereTheViewSizePutsThem) {
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 390, 844));
    Strong<UIView> content = UIView::make(CGRectMake(0, 0, 10, 10));
    root->addSubview(content.get());
    // A deeper view with the same tag is not a backdrop.
    Strong<UIView> deep = UIView::make();
    deep->setTag(kLSBackdropTag);
    content->addSubview(deep.get());

    LSInstallSettingsBackdrop(root.get());
    Strong<UIView> backdrop = LSInstallSettingsBackdrop(root.get());
    ASSERT_NE(backdrop, nullptr);
    ASSERT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(root->subviews().front().get(), backdrop);
    EXPECT_EQ(backdrop->tag(), kLSBackdropTag);
    EXPECT_FALSE(backdrop->isUserInteractionEnabled());
    EXPECT_EQ(backdrop->autoresizingMask(), UIViewAutoresizingNone);
    EXPECT_EQ(deep->superview(), content.get());

    ASSERT_EQ(backdrop->layer()->sublayers().size(), 4u);
    const CGPoint origins[] = {{-60, -20}, {195, 211}, {-40, 506.4}, {234, 633}};
    const CGFloat sizes[] = {280, 250, 220, 200};
    for (size_t i = 0; i < 4; ++i) {
        CAGradientLayer* g = blob(backdrop, i);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->type(), kCAGradientLayerRadial);
        EXPECT_NEAR(g->frame().origin.x, origins[i].x, 1e-4) << i;
        EXPECT_NEAR(g->frame().origin.y, origins[i].y, 1e-4) << i;
        EXPECT_EQ(g->frame().size.width, sizes[i]);
        EXPECT_EQ(g->locations(), (std::vector<double>{0, 0.65}));
        EXPECT_EQ(CGColorGetAlpha(g->colors().back()), 0);
    }
}

TEST_F(SettingsKitTest, TheBackdropTakesTheAlphasOfTheAppearanceItIsInstalledIn) {
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 390, 844));
    root->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    Strong<UIView> dark = LSInstallSettingsBackdrop(root.get());
    EXPECT_NEAR(CGColorGetAlpha(blob(dark, 0)->colors().front()), 0.12, 1e-6);
    EXPECT_NEAR(CGColorGetAlpha(blob(dark, 3)->colors().front()), 0.07, 1e-6);
    root->setOverrideUserInterfaceStyle(UIUserInterfaceStyleLight);
    Strong<UIView> light = LSInstallSettingsBackdrop(root.get());
    EXPECT_NEAR(CGColorGetAlpha(blob(light, 0)->colors().front()), 0.22, 1e-6);
    EXPECT_NEAR(CGColorGetAlpha(blob(light, 3)->colors().front()), 0.12, 1e-6);
}

// --- glass card

TEST_F(SettingsKitTest, AGlassCardLaysItsLayersOnceForItsStyleAndNoneAtZeroSize) {
    Strong<LSGlassCard> empty = LSGlassCard::makeWithStyle(1);
    empty->layoutIfNeeded();
    EXPECT_EQ(countNamed(empty.get(), kLSGlassBorderName), 0);
    EXPECT_EQ(countNamed(empty.get(), kLSGlassTopHighlightName), 0);

    for (NSInteger style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(style);
        EXPECT_EQ(card->glassStyle(), style);
        EXPECT_EQ(card->borderWidth(), 0.5);
        EXPECT_FALSE(card->elasticPress());
        card->setFrame(CGRectMake(0, 0, 300, 120));
        card->layer()->setCornerRadius(20);
        for (int pass = 0; pass < 2; ++pass) {
            card->setNeedsLayout();
            card->layoutIfNeeded();
        }
        EXPECT_EQ(countNamed(card.get(), kLSGlassTopHighlightName), 1);
        EXPECT_EQ(countNamed(card.get(), kLSGlassBorderName), 1);
        EXPECT_EQ(countNamed(card.get(), kLSGlassGlowName), style == 1 ? 1 : 0);

        auto* blur = objc::as<UIVisualEffectView>(card->viewWithTag(kLSGlassBlurTag));
        ASSERT_NE(blur, nullptr);
        EXPECT_TRUE(CGRectEqualToRect(blur->frame(), card->bounds()));
        EXPECT_EQ(blur->layer()->cornerRadius(), 20);
        EXPECT_EQ(blur->backdropView()->backdropLayer()->saturation(), 1.6);
        EXPECT_TRUE(CGRectEqualToRect(card->namedLayer(kLSGlassTopHighlightName)->frame(), CGRectMake(0, 0, 300, 1)));
        auto* border = objc::as<CAGradientLayer>(card->namedLayer(kLSGlassBorderName));
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->type(), style == 2 ? kCAGradientLayerConic : kCAGradientLayerAxial);
        EXPECT_EQ(border->contentsScale(), 3);
        if (style == 1) {
            EXPECT_TRUE(CGRectEqualToRect(card->namedLayer(kLSGlassGlowName)->frame(), CGRectMake(200, -25, 120, 120)));
        }
    }
}

TEST_F(SettingsKitTest, AGlassCardRedrawsItsShadowAndBorderForTheOtherAppearance) {
    Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
    card->setFrame(CGRectMake(0, 0, 200, 80));
    card->layoutIfNeeded();
    EXPECT_EQ(card->layer()->shadowRadius(), 12);
    EXPECT_FLOAT_EQ(card->layer()->shadowOpacity(), 0.05f);
    const CGFloat lightTop = CGColorGetAlpha(objc::as<CAGradientLayer>(card->namedLayer(kLSGlassBorderName))->colors().front());
    EXPECT_NEAR(lightTop, 0.65, 1e-6);

    card->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    card->layoutIfNeeded();
    EXPECT_EQ(card->layer()->shadowRadius(), 16);
    EXPECT_FLOAT_EQ(card->layer()->shadowOpacity(), 0.25f);
    EXPECT_EQ(countNamed(card.get(), kLSGlassBorderName), 1);
    const CGFloat darkTop = CGColorGetAlpha(objc::as<CAGradientLayer>(card->namedLayer(kLSGlassBorderName))->colors().front());
    EXPECT_NEAR(darkTop, lightTop / 2, 1e-6);
    EXPECT_NEAR(CGColorGetAlpha(card->layer()->borderColor()), 0.1, 1e-6);
}

TEST_F(SettingsKitTest, OnlyAnElasticCardShrinksWhileTouched) {
    for (bool elastic : {false, true}) {
        Strong<LSGlassCard> card = LSGlassCard::makeWithStyle(0);
        card->setFrame(CGRectMake(0, 0, 100, 100));
        card->setElasticPress(elastic);
        card->touchesBegan(nullptr, nullptr);
        EXPECT_EQ(CGAffineTransformIsIdentity(card->transform()), !elastic);
        if (elastic) {
            EXPECT_NEAR(card->transform().a, 0.97, 1e-9);
        }
        card->touchesEnded(nullptr, nullptr);
        EXPECT_TRUE(CGAffineTransformIsIdentity(card->transform()));
    }
}

// --- glow button and power toggle

TEST_F(SettingsKitTest, AGlowButtonKeepsOneGlowAndHidesItsShadowsWhileHighlighted) {
    Strong<LSGlowButton> button = LSGlowButton::makeWithSize(46);
    EXPECT_TRUE(CGRectEqualToRect(button->frame(), CGRectMake(0, 0, 46, 46)));
    EXPECT_TRUE(CGSizeEqualToSize(button->intrinsicContentSize(), CGSizeMake(46, 46)));
    button->setGlowColor(1);
    button->setGlowColor(1);
    int glows = 0;
    for (const Strong<CALayer>& l : button->layer()->sublayers()) glows += l.get() == button->glowLayer();
    EXPECT_EQ(glows, 1);
    EXPECT_EQ(button->layer()->sublayers().front().get(), button->glowLayer());
    EXPECT_NEAR(button->glowLayer()->frame().size.width, 46 * 1.6, 1e-9);
    EXPECT_NEAR(CGColorGetAlpha(button->glowLayer()->colors().front()), 0.22, 1e-6);
    size_t before = button->layer()->sublayers().size();
    button->setGlowColor(0);
    EXPECT_EQ(button->glowLayer(), nullptr);
    EXPECT_EQ(button->layer()->sublayers().size(), before - 1);

    button->setGlowColor(2);
    button->setHighlighted(true);
    EXPECT_EQ(button->shadowLight()->shadowOpacity(), 0);
    EXPECT_EQ(button->shadowDark()->shadowOpacity(), 0);
    EXPECT_EQ(button->glowLayer()->opacity(), 0);
    EXPECT_NEAR(button->contentView()->transform().a, 0.93, 1e-9);
    button->setHighlighted(false);
    EXPECT_FLOAT_EQ(button->shadowLight()->shadowOpacity(), 0.9f);
    EXPECT_FLOAT_EQ(button->shadowDark()->shadowOpacity(), 0.32f);
    EXPECT_EQ(button->glowLayer()->opacity(), 1);
    EXPECT_TRUE(CGAffineTransformIsIdentity(button->contentView()->transform()));
}

TEST_F(SettingsKitTest, APowerToggleTurnsGreenWithoutCallingBackAndATapReportsTheNewState) {
    Strong<LSPowerToggle> toggle = LSPowerToggle::makeWithSize(60);
    std::vector<BOOL> reported;
    toggle->onValueChanged = [&](BOOL on) { reported.push_back(on); };
    EXPECT_EQ(toggle->glassWrap()->glassStyle(), 2);
    EXPECT_EQ(toggle->glassWrap()->layer()->cornerRadius(), 30);
    EXPECT_EQ(toggle->layer()->shadowOpacity(), 0);

    toggle->setOn(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(reported.empty());
    expectRGBA(resolved(toggle->glassWrap()->tintOverlay()->backgroundColor(), UIUserInterfaceStyleLight), 0x44 / 255.0,
               0xA5 / 255.0, 0x42 / 255.0, 0.75);
    EXPECT_FLOAT_EQ(toggle->layer()->shadowOpacity(), 0.25f);

    // A change of appearance redraws the glass, and the green state over it.
    toggle->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    expectRGBA(resolved(toggle->glassWrap()->tintOverlay()->backgroundColor(), UIUserInterfaceStyleDark), 0x44 / 255.0,
               0xA5 / 255.0, 0x42 / 255.0, 0.75);
    EXPECT_EQ(toggle->glassWrap()->layer()->shadowRadius(), 16);

    toggle->simulateTap();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(reported, std::vector<BOOL>{NO});
    EXPECT_EQ(toggle->layer()->shadowOpacity(), 0);
}

// --- switch and slider

TEST_F(SettingsKitTest, TheSwitchMovesItsKnobSilentlyOnSetOnAndReportsATap) {
    Strong<LSSwitch> toggle = UIView::make<LSSwitch>(CGRectMake(50, 50, 300, 300));
    EXPECT_TRUE(CGRectEqualToRect(toggle->frame(), CGRectMake(0, 0, 44, 26)));
    EXPECT_EQ(toggle->knob()->frame().origin.x, 3);
    std::vector<BOOL> reported;
    toggle->onValueChanged = [&](BOOL on) { reported.push_back(on); };
    toggle->setOn(true);
    EXPECT_EQ(toggle->knob()->frame().origin.x, 21);
    EXPECT_TRUE(reported.empty());
    toggle->simulateTap();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggle->knob()->frame().origin.x, 3);
    EXPECT_EQ(reported, std::vector<BOOL>{NO});
}

TEST_F(SettingsKitTest, TheSliderLaysItsThumbByTheFractionAndTouchesSetTheValue) {
    Strong<LSSlider> slider = UIView::make<LSSlider>();
    EXPECT_TRUE(CGRectEqualToRect(slider->frame(), CGRectMake(0, 0, 200, 30)));
    slider->setMinimumValue(10);
    slider->setMaximumValue(20);
    slider->setValue(15);
    slider->layoutIfNeeded();
    EXPECT_TRUE(CGRectEqualToRect(slider->track()->frame(), CGRectMake(10, 13, 180, 4)));
    EXPECT_TRUE(CGRectEqualToRect(slider->thumb()->frame(), CGRectMake(100, 5, 20, 20)));
    EXPECT_TRUE(CGRectEqualToRect(slider->fill()->frame(), CGRectMake(10, 13, 100, 4)));

    std::vector<double> reported;
    slider->onValueChanged = [&](double v) { reported.push_back(v); };
    slider->simulateTouchPath({{0, 15}, {55, 15}, {300, 15}});
    EXPECT_EQ(reported, (std::vector<double>{10, 12.5, 20}));
    EXPECT_EQ(slider->thumb()->frame().origin.x, 190);
}

TEST_F(SettingsKitTest, ASliderWithoutARangeOrWithoutATrackStaysAtTheStart) {
    struct Case {
        CGFloat width;
        double minimum, maximum;
    } cases[] = {{200, 5, 5}, {20, 0, 10}, {12, 0, 10}, {0, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Strong<LSSlider> slider = UIView::make<LSSlider>();
        slider->setFrame(CGRectMake(0, 0, c.width, 30));
        slider->setMinimumValue(c.minimum);
        slider->setMaximumValue(c.maximum);
        slider->setValue(c.maximum);
        std::optional<double> reported;
        slider->onValueChanged = [&](double v) { reported = v; };
        slider->simulateTouchPath({{c.width, 15}});
        ASSERT_TRUE(reported);
        EXPECT_EQ(*reported, c.minimum);
        EXPECT_EQ(slider->thumb()->frame().origin.x, 10);
    }
    EXPECT_EQ(LSSlider::fractionForTouch(500, 20), 0);
    EXPECT_EQ(LSSlider::fractionForTouch(-5, 100), 0);
    EXPECT_EQ(LSSlider::fractionForTouch(95, 100), 1);
}

} // namespace
