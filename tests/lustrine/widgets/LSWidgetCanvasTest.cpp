// The widget canvas: views and layers per element kind, colour strings,
// progress rules, the background at the bottom, geometry that is skipped or
// held in range, and images from files and from addresses.

#include "WidgetTestServer.h"
#include "WidgetTestSupport.h"
#include "lustrine/widgets/LSWidgetCanvasView.h"
#include "lustrine/widgets/LSWidgetStorage.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class WidgetCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSResetWidgetPathsForTesting();
        LSWidgetClearImageMemoryCache();
        m_canvas = UIView::make<LSWidgetCanvasView>(CGRectMake(0, 0, 200, 100));
    }
    const std::vector<Strong<UIView>>& views() const { return m_canvas->subviews(); }
    void render(const std::string& script) { m_canvas->renderWithScript(script, 200, 100); }
    CGPixel pixel(size_t x, size_t y) const { return CGImageGetPixel(LSRenderLayer(m_canvas->layer(), 1), x, y); }
    static void writeFile(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    FreshContainer m_container{"widget-canvas"};
    Strong<LSWidgetCanvasView> m_canvas;
};

CGPixel rgba(Arg<UIColor> c) {
    CGFloat r = 0, g = 0, b = 0, a = 0;
    c->getRed(&r, &g, &b, &a);
    return {static_cast<uint8_t>(std::lround(r * 255)), static_cast<uint8_t>(std::lround(g * 255)),
            static_cast<uint8_t>(std::lround(b * 255)), static_cast<uint8_t>(std::lround(a * 255))};
}

TEST_F(WidgetCanvasTest, ViewsAndLayersPerElementKind) {
    render("addRect(1,2,30,40,'#FF0000',5); addLabel(0,50,100,20,'hi',13,'bold','white','center');"
           "addCircle(50,50,10,'systemBlue'); addLine(0,0,10,10,'black',2,true); addGradient(0,0,20,20,'red','blue',1,4);"
           "addArc(100,50,20,0,3,'systemRed',3); addSFSymbol(5,5,24,'star','systemYellow'); addSFSymbol(5,5,24,'no.such.symbol');"
           "addBlur(0,0,50,50,'dark',8); setBorder(10,10,20,20,'#00FF00',2,3); addImage(0,0,10,10,'missing.png');"
           "addShape(1,2,3)");
    ASSERT_EQ(views().size(), 7u) << "rect, label, circle, gradient, symbol, blur, border";
    EXPECT_EQ(views()[0]->frame(), CGRectMake(1, 2, 30, 40));
    EXPECT_EQ(views()[0]->layer()->cornerRadius(), 5);
    EXPECT_TRUE(views()[0]->clipsToBounds());
    auto* label = objc::as<UILabel>(views()[1].get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text()->str(), "hi");
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(views()[2]->frame(), CGRectMake(40, 40, 20, 20));
    EXPECT_EQ(views()[2]->layer()->cornerRadius(), 10);
    auto* gradient = objc::as<CAGradientLayer>(views()[3]->layer()->sublayers().at(0).get());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->startPoint(), CGPointMake(0.5, 0));
    EXPECT_EQ(gradient->endPoint(), CGPointMake(0.5, 1));
    EXPECT_TRUE(objc::as<UIImageView>(views()[4].get()));
    EXPECT_EQ(views()[4]->frame(), CGRectMake(5, 5, 24, 24));
    auto* blur = objc::as<UIVisualEffectView>(views()[5].get());
    ASSERT_TRUE(blur);
    EXPECT_EQ(objc::as<UIBlurEffect>(blur->effect())->style(), UIBlurEffectStyleDark);
    EXPECT_EQ(views()[6]->layer()->borderWidth(), 2);
    for (const Strong<UIView>& v : views()) EXPECT_FALSE(v->isUserInteractionEnabled());

    std::vector<CAShapeLayer*> shapes;
    for (const Strong<CALayer>& l : m_canvas->layer()->sublayers())
        if (auto* s = objc::as<CAShapeLayer>(l.get())) shapes.push_back(s);
    ASSERT_EQ(shapes.size(), 2u) << "the line and the arc";
    EXPECT_EQ(shapes[0]->lineWidth(), 2);
    EXPECT_EQ(shapes[0]->lineDashPattern(), (std::vector<CGFloat>{4, 3}));
    EXPECT_EQ(shapes[1]->lineCap(), "round");

    // A second render starts from an empty canvas.
    render("");
    EXPECT_TRUE(views().empty());
    EXPECT_TRUE(m_canvas->layer()->sublayers().empty());
}

TEST(WidgetColour, ColourStrings) {
    struct Case {
        const char* text;
        CGPixel expected;
    };
    const Case cases[] = {
        {"#FF000080", {255, 0, 0, 128}}, {"FF0000", {255, 0, 0, 255}}, {"#00ff00", {0, 255, 0, 255}},
        {"", {0, 0, 0, 0}},              {"clear", {0, 0, 0, 0}},      {"white", {255, 255, 255, 255}},
        {"#12zz5678", {0, 0, 0, 0x12}},  // digits stop at the first non-hex character
    };
    for (const Case& c : cases) EXPECT_EQ(rgba(LSWidgetColorFromString(c.text)), c.expected) << c.text;
    EXPECT_EQ(LSWidgetColorFromString("#FFF"), UIColor::labelColor());
    EXPECT_EQ(LSWidgetColorFromString("Label"), UIColor::labelColor()) << "names are case-sensitive";
    EXPECT_EQ(LSWidgetColorFromString("systemRed"), UIColor::systemRedColor());
    EXPECT_EQ(LSWidgetColorFromString("fill"), UIColor::tertiarySystemFillColor());
    EXPECT_EQ(LSWidgetColorFromString("bg"), UIColor::secondarySystemGroupedBackgroundColor());
}

TEST_F(WidgetCanvasTest, ProgressRules) {
    const std::pair<const char*, std::vector<CGRect>> cases[] = {
        {"addProgress(0,0,200,8,0.0005)", {CGRectMake(0, 0, 200, 8)}},
        {"addProgress(0,0,200,8,0.01)", {CGRectMake(0, 0, 200, 8), CGRectMake(0, 0, 8, 8)}},
        {"addProgress(0,0,200,8,0.5,'red','blue',4)", {CGRectMake(0, 0, 200, 8), CGRectMake(0, 0, 100, 8)}},
        {"addProgress(0,0,200,8,1.7)", {CGRectMake(0, 0, 200, 8), CGRectMake(0, 0, 200, 8)}},
        {"addProgress(0,0,200,8,-3)", {CGRectMake(0, 0, 200, 8)}},
    };
    for (const auto& [script, frames] : cases) {
        render(script);
        ASSERT_EQ(views().size(), frames.size()) << script;
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(views()[i]->frame(), frames[i]) << script;
    }
}

TEST_F(WidgetCanvasTest, BackgroundLiesBelowEverything) {
    writeFile(fs::path(LSWidgetRootPath()->str()) / "bg.png", WidgetPNG(8, 8, {0, 0, 255, 255}));
    render("addRect(0,0,10,10,'#FF0000'); setBackground('bg.png')");
    ASSERT_EQ(views().size(), 2u);
    auto* bg = objc::as<UIImageView>(views()[0].get());
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->frame(), m_canvas->bounds());
    EXPECT_EQ(bg->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_EQ(pixel(5, 5), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel(50, 50), (CGPixel{0, 0, 255, 255}));
}

// Numbers a script got wrong never become geometry.
TEST_F(WidgetCanvasTest, UnusableGeometryIsSkipped) {
    const char* skipped[] = {
        "addRect(0,0,NaN,10)",        "addRect(0,0,10)",          "addRect(Infinity,0,10,10)",
        "addRect(0,0,-5,10)",         "addRect(20000,0,10,10)",   "addCircle(5,5,-1)",
        "addLine(0,0,1e300,1)",       "addArc(0,0,5,0,NaN)",      "addLabel(0,0,1e5,10,'x')",
        "addSFSymbol(0,0,-24,'star')", "addGradient(0,0,10,-1)",  "addProgress(NaN,0,10,10,1)",
        "setBorder(0,0,10,1/0)",      "addBlur(-1/0,0,10,10)",
    };
    for (const char* script : skipped) {
        render(std::string(script) + "; addRect(0,0,1,1)");
        EXPECT_EQ(views().size(), 1u) << script;
        EXPECT_EQ(m_canvas->drawnCount(), 1u) << script;
        EXPECT_TRUE(m_canvas->layer()->sublayers().size() == 1) << script;
    }
    render("addLabel(0,0,100,20,'x',1e9); addLabel(0,0,100,20,'y'); setBorder(0,0,10,10,'red',1e9,-4); addRect(0,0,10,10,'red',1e9)");
    ASSERT_EQ(views().size(), 4u);
    EXPECT_EQ(objc::as<UILabel>(views()[0].get())->font()->pointSize(), 200);
    EXPECT_EQ(objc::as<UILabel>(views()[1].get())->font()->pointSize(), 17);
    EXPECT_EQ(views()[2]->layer()->borderWidth(), 100);
    EXPECT_EQ(views()[2]->layer()->cornerRadius(), 0);
    EXPECT_EQ(views()[3]->layer()->cornerRadius(), kLSWidgetMaxCoordinate);
}

TEST_F(WidgetCanvasTest, DrawnWherePlaced) {
    // An arc from 0 to π/2 turns clockwise on screen: through the point below its centre.
    render("addRect(10,10,20,20,'#00FF00'); addArc(100,50,20,0,Math.PI/2,'#0000FF',6); addLine(150,10,190,10,'#FF0000',4)");
    EXPECT_EQ(pixel(20, 20), (CGPixel{0, 255, 0, 255}));
    EXPECT_EQ(pixel(100, 70), (CGPixel{0, 0, 255, 255}));
    EXPECT_EQ(pixel(100, 30).a, 0) << "the arc's other half is not drawn";
    EXPECT_EQ(pixel(170, 10), (CGPixel{255, 0, 0, 255}));
}

TEST_F(WidgetCanvasTest, RelativeImagesComeFromTheMemoryCache) {
    const fs::path file = fs::path(LSWidgetRootPath()->str()) / "assets/image/a.png";
    writeFile(file, WidgetPNG(4, 4, {255, 0, 0, 255}));
    render("addImage(0,0,10,10,'assets/image/a.png',2)");
    ASSERT_EQ(views().size(), 1u);
    EXPECT_EQ(views()[0]->layer()->cornerRadius(), 2);
    writeFile(file, WidgetPNG(4, 4, {0, 0, 255, 255}));
    render("addImage(0,0,10,10,'assets/image/a.png')");
    EXPECT_EQ(pixel(5, 5), (CGPixel{255, 0, 0, 255})) << "the cached picture is drawn, not the new file";
    render("addImage(0,0,10,10,'" + file.string() + "')");
    EXPECT_EQ(pixel(5, 5), (CGPixel{0, 0, 255, 255})) << "an absolute path is its own cache key";
}

TEST_F(WidgetCanvasTest, AddressImagesAppearOnALaterRender) {
    LSPlatformUseVirtualClock();
    WidgetTestServer server;
    const std::string script = "addImage(0,0,10,10,'" + server.url("/red.png") + "')";
    render(script);
    EXPECT_TRUE(views().empty()) << "nothing while it loads";
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([] { return LSWidgetImageDownloadsInFlight() == 0; }, 10));
    EXPECT_TRUE(fs::exists(LSWidgetImageCacheFile(server.url("/red.png"))->str()));
    EXPECT_EQ(LSWidgetImageCacheFile("x")->lastPathComponent()->str(), LSWidgetSHA256Hex("x") + ".img");
    render(script);
    ASSERT_EQ(views().size(), 1u);
    EXPECT_EQ(pixel(5, 5), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(server.hits("/red.png"), 1);
}

TEST_F(WidgetCanvasTest, OneDownloadPerAddressAndOnlyPicturesAreKept) {
    LSPlatformUseVirtualClock();
    WidgetTestServer server;
    for (int i = 0; i < 5; ++i) render("addImage(0,0,10,10,'" + server.url("/slow.png") + "')");
    for (const char* path : {"/text.png", "/huge.png", "/missing.png"}) render("addImage(0,0,10,10,'" + server.url(path) + "')");
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([] { return LSWidgetImageDownloadsInFlight() == 0; }, 20));
    EXPECT_EQ(server.hits("/slow.png"), 1);
    EXPECT_TRUE(fs::exists(LSWidgetImageCacheFile(server.url("/slow.png"))->str()));
    for (const char* path : {"/text.png", "/huge.png", "/missing.png"})
        EXPECT_FALSE(fs::exists(LSWidgetImageCacheFile(server.url(path))->str())) << path;
}

} // namespace
