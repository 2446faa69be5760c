/*
 * Checks text measurement, attributed strings, images and symbols, graphics contexts, the screen,
 * device and application objects, and snapshots of views and windows. Most of the drawing tests
 * work the same way: they draw into an image and read single pixels back, so the scale decides
 * which pixel a point lands on. At the screen's scale of 3, the point (5, 5) is the pixel (15,
 * 15). Image contexts form a stack for each thread, so every context begun by hand is also ended,
 * after its image has been taken. Named images, method hooks and the application object belong to
 * the process and not to a test.
 */
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

Strong<NSDictionary> fontAttrs(UIFont* font) { return NSDictionary::fromPairs({{NSFontAttributeName, Strong<NSObject>(font)}}); }

} // namespace

TEST(TextMeasurementTest, SizesFollowTheDocumentedMetrics) {
    struct Case {
        const char* text;
        Strong<UIFont> font;
        CGSize expected;
    };
    // Widths are sums of em fractions times the point size. For several lines the widest one
    // counts and the heights add up: "a\nbb" gives 2 × 0.55 × 10 = 11 by 2 × 14 = 28. Empty text
    // has no height at all, not that of one line.
    const Case cases[] = {
        // H e l l o: 0.68 + 0.55 + 0.28 + 0.28 + 0.55 em at 17 pt, one line of 1.19 × 17.
        {"Hello", UIFont::systemFontOfSize(17), {2.34 * 17, 1.19 * 17}},
        {"微信", UIFont::systemFontOfSize(14), {28, 1.19 * 14}},
        // Bold Latin is 4 % wider; digits in a monospaced-digit font are 0.6 em at any weight.
        {"ab", UIFont::boldSystemFontOfSize(10), {1.1 * 1.04 * 10, 11.9}},
        {"12", UIFont::monospacedDigitSystemFontOfSize(10, UIFontWeightBold), {12, 11.9}},
        {"a\nbb", UIFont::fontWithName("PingFangSC-Regular", 10), {11, 28}},
        {"", UIFont::systemFontOfSize(17), {0, 0}},
    };
    for (const Case& c : cases) {
        CGSize s = NSStringSizeWithAttributes(c.text, fontAttrs(c.font));
        EXPECT_NEAR(s.width, c.expected.width, 1e-9) << c.text;
        EXPECT_NEAR(s.height, c.expected.height, 1e-9) << c.text;
    }
    // An unknown font name gives null, not a substitute font.
    EXPECT_EQ(UIFont::fontWithName("NoSuchFont-Bold", 12), nullptr);
    EXPECT_NEAR(UIFont::systemFontOfSize(17)->lineHeight(), 20.23, 1e-9);
    // Without a font attribute text is measured in Helvetica 12.
    EXPECT_NEAR(NSStringSizeWithAttributes("i", nullptr).width, 0.28 * 12, 1e-9);
}

TEST(TextMeasurementTest, BoundingRectWrapsWordsAndBreaksCJKAnywhere) {
    Strong<UIFont> font = UIFont::systemFontOfSize(10);
    auto attrs = fontAttrs(font);
    // "aaaa bbbb": each word 22 wide, the space 2.7. At width 30 the second word wraps.
    CGRect r = NSStringBoundingRectWithSize("aaaa bbbb", CGSizeMake(30, CGFLOAT_MAX), NSStringDrawingUsesLineFragmentOrigin, attrs);
    // The space at which the line breaks is not counted, or the width would be 24.7.
    EXPECT_NEAR(r.size.width, 22, 1e-9);
    EXPECT_NEAR(r.size.height, 2 * 11.9, 1e-9);
    // Without the line-fragment option the text stays on one line.
    r = NSStringBoundingRectWithSize("aaaa bbbb", CGSizeMake(30, CGFLOAT_MAX), 0, attrs);
    // 22 + 2.7 + 22 = 46.7, so without that option the width limit of 30 has no effect on the
    // result.
    EXPECT_NEAR(r.size.width, 46.7, 1e-9);
    // Five CJK characters of 10 at width 25: two per line.
    r = NSStringBoundingRectWithSize("一二三四五", CGSizeMake(25, CGFLOAT_MAX), NSStringDrawingUsesLineFragmentOrigin, attrs);
    // A third character would need 30 points and does not fit in 25. The lines hold 2, 2 and 1
    // characters, and the widest measures 20.
    EXPECT_NEAR(r.size.width, 20, 1e-9);
    EXPECT_NEAR(r.size.height, 3 * 11.9, 1e-9);
    // A word longer than the line is broken between characters.
    r = NSStringBoundingRectWithSize("aaaaaaaaaa", CGSizeMake(30, CGFLOAT_MAX), NSStringDrawingUsesLineFragmentOrigin, attrs);
    // Five letters of 5.5 make 27.5, and a sixth would reach 33. The ten letters therefore fill
    // two lines.
    EXPECT_NEAR(r.size.width, 27.5, 1e-9);
    EXPECT_NEAR(r.size.height, 2 * 11.9, 1e-9);
}

TEST(AttributedStringTest, RunsMergeAndRangesCountUTF16Units) {
    Strong<NSMutableAttributedString> s = NSMutableAttributedString::make("a😀微信b");
    // The emoji takes two UTF-16 units, so the five characters count 1 + 2 + 1 + 1 + 1 = 6.
    EXPECT_EQ(s->length(), 6u);
    s->addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), NSMakeRange(1, 4));
    // The ranges cover units 1 to 4 and 3 to 5. They overlap and carry the same colour, so they
    // must be reported as one run of five units from 1.
    s->addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), NSMakeRange(3, 3));
    NSRange eff;
    EXPECT_EQ(s->attributeAtIndex(NSForegroundColorAttributeName, 2, &eff), UIColor::redColor());
    EXPECT_EQ(eff, NSMakeRange(1, 5));
    // The effective range is filled in even where the attribute is missing: it then spans the
    // stretch without it.
    EXPECT_EQ(s->attributeAtIndex(NSForegroundColorAttributeName, 0, &eff), nullptr);
    EXPECT_EQ(eff, NSMakeRange(0, 1));
    std::vector<NSRange> ranges;
    // The enumeration also visits stretches that lack the attribute, so the uncoloured first
    // letter is reported too.
    s->enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(0, 6), [&](NSObject*, NSRange r, bool*) { ranges.push_back(r); });
    EXPECT_EQ(ranges, (std::vector<NSRange>{NSMakeRange(0, 1), NSMakeRange(1, 5)}));
    // Units 3 and 4 are the two Chinese characters. The replacement takes over their colour, which
    // the check at index 3 confirms.
    s->replaceCharactersInRange(NSMakeRange(3, 2), "X");
    EXPECT_EQ(s->string()->str(), "a😀Xb");
    EXPECT_EQ(s->attributeAtIndex(NSForegroundColorAttributeName, 3), UIColor::redColor());
    // The text is now five units long, so index 5 is one past the end and must raise.
    EXPECT_THROW(s->attributesAtIndex(5), NSException);
}

TEST(ImageTest, ScaleComesFromTheFileNameAndVariantsAreTried) {
    // The process id keeps test runs that overlap out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("uik-img-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    CGImageRef px = CGImageCreateFilled(30, 60, CGPixel{255, 0, 0, 255});
    Strong<NSData> png = UIImagePNGRepresentation(UIImage::imageWithCGImage(px));
    ASSERT_TRUE(png);
    png->writeToFile((dir / "icon@3x.png").string(), true);
    png->writeToFile((dir / "plain.png").string(), true);

    Strong<UIImage> img = UIImage::imageWithContentsOfFile((dir / "icon@3x.png").string());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->scale(), 3);
    // The size is in points: 30 × 60 pixels at scale 3 make 10 × 20.
    EXPECT_EQ(img->size(), CGSizeMake(10, 20));
    img = UIImage::imageWithContentsOfFile((dir / "icon.png").string());  // finds the @3x file
    ASSERT_TRUE(img);
    EXPECT_EQ(img->scale(), 3);
    img = UIImage::imageWithContentsOfFile((dir / "plain.png").string());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->scale(), 1);
    EXPECT_EQ(UIImage::imageWithData(NSData::dataWithString("not an image")), nullptr);
    // The scale passed in decides here, since bare data has no file name: 30 × 60 pixels at 2 make
    // 15 × 30.
    EXPECT_EQ(UIImage::imageWithData(png, 2)->size(), CGSizeMake(15, 30));
    std::filesystem::remove_all(dir);
}

TEST(ImageTest, DerivedImagesKeepInsetsModesAndTint) {
    Strong<UIImage> base = UIImage::imageWithCGImage(CGImageCreateFilled(20, 20, CGPixel{0, 0, 0, 255}), 2);
    // Two derivations are chained, so the checks below also show that changing the rendering mode
    // keeps the insets and the resizing mode set before it.
    Strong<UIImage> r = base->resizableImageWithCapInsets(UIEdgeInsetsMake(1, 2, 3, 4), UIImageResizingModeStretch)
                            ->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    EXPECT_EQ(r->capInsets(), UIEdgeInsetsMake(1, 2, 3, 4));
    EXPECT_EQ(r->resizingMode(), UIImageResizingModeStretch);
    EXPECT_EQ(r->renderingMode(), UIImageRenderingModeAlwaysOriginal);
    EXPECT_EQ(base->capInsets(), UIEdgeInsetsZero);  // the original is unchanged
    EXPECT_FALSE(r->isEqual(base.get()));
    Strong<UIImage> tinted = base->imageWithTintColor(UIColor::colorWithRed(0, 0, 1, 1));
    // The tint replaces the colour and keeps the coverage: opaque black turns into opaque blue.
    EXPECT_EQ(CGImageGetPixel(tinted->renderedCGImage(), 3, 3), (CGPixel{0, 0, 255, 255}));
    Strong<UIImage> anim = UIImage::animatedImageWithImages({base, tinted}, 0.5);
    EXPECT_EQ(anim->images().size(), 2u);
    EXPECT_EQ(anim->duration(), 0.5);
    // The animated image takes its size from its frames, 20 pixels at scale 2.
    EXPECT_EQ(anim->size(), CGSizeMake(10, 10));
}

TEST(ImageTest, NamedImagesComeFromTheCatalogueThroughTheRuntime) {
    Strong<UIImage> icon = UIImage::imageWithCGImage(CGImageCreateFilled(3, 3, CGPixel{1, 2, 3, 255}));
    UIImageRegisterNamedImage("icons_outlined_add", icon.get());
    EXPECT_EQ(UIImage::imageNamed("icons_outlined_add"), icon.get());
    EXPECT_EQ(UIImage::imageNamed("missing"), nullptr);
    EXPECT_EQ(UIImage::imageNamed("icons_outlined_add", nullptr, nullptr), icon.get());
    // The same image must also be found by sending the message through the runtime, with null for
    // the trait argument.
    EXPECT_EQ(objc::send<Strong<UIImage>>(UIImage::class_(), SEL_("_imageNamed:withTrait:"), NSStr("icons_outlined_add"),
                                          static_cast<UITraitCollection*>(nullptr)),
              icon.get());
    static objc::Original<Strong<UIImage>(NSString*)> orig;
    // imageNamed: is a class method, so the hook goes on the metaclass. Only "themed" is answered
    // here; other names go on to the original.
    MSHookMessageEx(objc::object_getClass(UIImage::class_()), SEL_("imageNamed:"),
                    +[](NSObject* self, SEL cmd, NSString* name) -> Strong<UIImage> {
                        if (name && name->str() == "themed") return UIImage::systemImageNamed("star.fill");
                        return orig(self, cmd, name);
                    },
                    &orig);
    // This is an ordinary C++ call. It can return the symbol only if imageNamed() itself
    // dispatches through the runtime, where the hook sits.
    EXPECT_TRUE(UIImage::imageNamed("themed")->isSymbolImage());
    EXPECT_EQ(UIImage::imageNamed("icons_outlined_add"), icon.get());
    // The catalogue is shared by the process, so it is emptied to keep the registered name out of
    // other tests.
    UIImageRemoveAllNamedImages();
}

TEST(ImageTest, SymbolCatalogueKnowsTheNamesInUseAndDrawsThem) {
    for (const char* name : {"xmark", "checkmark", "chevron.right", "plus", "plus.circle.fill", "xmark.circle.fill",
                             "person.fill", "person.3.fill", "paintpalette", "sparkles", "square.grid.2x2",
                             "magnifyingglass", "arrow.up", "waveform", "face.smiling", "ellipsis", "power",
                             "photo.on.rectangle.angled", "arrow.triangle.2.circlepath", "gift.fill", "trash",
                             "square.and.arrow.down", "gearshape", "paintbrush"}) {
        Strong<UIImage> img = UIImage::systemImageNamed(name);
        ASSERT_TRUE(img) << name;
        EXPECT_TRUE(img->isSymbolImage());
        EXPECT_TRUE(img->drawsAsTemplate());
        // Something is drawn: at least one opaque pixel.
        bool any = false;
        // The top byte of each pixel word is the alpha. A value above 200 counts as opaque, which
        // leaves room for soft edges.
        for (uint32_t w : img->CGImage()->pixelWords()) any = any || (w >> 24) > 200;
        EXPECT_TRUE(any) << name;
    }
    EXPECT_EQ(UIImage::systemImageNamed("no.such.symbol"), nullptr);
    auto config = UIImageSymbolConfiguration::configurationWithPointSize(22, UIImageSymbolWeightBold);
    Strong<UIImage> big = UIImage::systemImageNamed("plus", config);
    // The sizes are compared with each other, not with fixed numbers, so the symbol's shape can
    // change without breaking the test.
    EXPECT_GT(big->size().width, UIImage::systemImageNamed("plus")->size().width);
    EXPECT_EQ(big->symbolConfiguration()->pointSize(), 22);
}

TEST(GraphicsContextTest, ImageContextRoundTripsPixelsAtTheScale) {
    // Scale 0 stands for the screen's scale, so 4 × 2 points become 12 × 6 pixels. The false asks
    // for a context that is not opaque, which is why untouched pixels read back with alpha 0.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(4, 2), false, 0);
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    ASSERT_TRUE(ctx);
    CGContextSetRGBFillColor(ctx, 1, 0, 0, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, 2, 1));  // top-left quarter, y down
    // The image has to be taken before the context ends, because ending it removes it from the
    // stack.
    Strong<UIImage> img = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->scale(), 3);
    EXPECT_EQ(CGImageGetWidth(img->CGImage()), 12u);
    // The red rectangle of 2 × 1 points covers pixels 0 to 5 across and 0 to 2 down; (1, 1) lies
    // inside it and (10, 4) outside.
    EXPECT_EQ(CGImageGetPixel(img->CGImage(), 1, 1), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(CGImageGetPixel(img->CGImage(), 10, 4), (CGPixel{0, 0, 0, 0}));

    // The renderer's default scale is the screen's, so the image lands pixel for pixel.
    auto format = UIGraphicsImageRendererFormat::defaultFormat();
    Strong<UIImage> drawn = UIGraphicsImageRenderer::initWithSize(CGSizeMake(10, 10), format)->imageWithActions([&](UIGraphicsImageRendererContext* rc) {
        CGContextSetRGBFillColor(rc->CGContext(), 0, 0, 1, 1);
        UIBezierPath::bezierPathWithOvalInRect(CGRectMake(0, 0, 10, 10))->fill();
        img->drawInRect(CGRectMake(0, 0, 4, 2));  // red in its top-left quarter
    });
    EXPECT_EQ(drawn->scale(), 3);
    EXPECT_EQ(CGImageGetPixel(drawn->CGImage(), 15, 15), (CGPixel{0, 0, 255, 255}));
    // Pixel (0, 29) is the bottom left corner, which the oval does not touch.
    EXPECT_EQ(CGImageGetPixel(drawn->CGImage(), 0, 29).a, 0);
    EXPECT_EQ(CGImageGetPixel(drawn->CGImage(), 1, 1), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(CGImageGetPixel(drawn->CGImage(), 1, 4).a, 0);  // below the red quarter: the oval does not reach
}

TEST(GraphicsContextTest, EachThreadHasItsOwnCurrentContext) {
    // A picture drawn on another thread while this one draws: neither sees
    // nor pops the other's context.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(2, 2), false, 1);
    CGContextRef mine = UIGraphicsGetCurrentContext();
    ASSERT_TRUE(mine);
    // Starting from this thread's context, not from null, means that the null expected below must
    // have been written by the other thread.
    CGContextRef seenThere = mine;
    CGContextRef drawnThere = nullptr;
    CGPixel pixelThere{};
    std::thread([&] {
        seenThere = UIGraphicsGetCurrentContext();
        // With no context of its own, the other thread must not pop the one begun here. The
        // comparison with mine after the join would show it.
        UIGraphicsEndImageContext();  // nothing of its own to end
        Strong<UIImage> img = UIGraphicsImageRenderer::initWithSize(CGSizeMake(2, 2))->imageWithActions(
            [&](UIGraphicsImageRendererContext*) {
                drawnThere = UIGraphicsGetCurrentContext();
                CGContextSetRGBFillColor(drawnThere, 0, 1, 0, 1);
                CGContextFillRect(drawnThere, CGRectMake(0, 0, 2, 2));
            });
        // The pixel is copied out inside the thread, and join() comes before the first read, so
        // the results need no lock.
        if (img) pixelThere = CGImageGetPixel(img->CGImage(), 0, 0);
    }).join();
    EXPECT_EQ(seenThere, nullptr);
    EXPECT_TRUE(drawnThere);
    EXPECT_NE(drawnThere, mine);
    EXPECT_EQ(pixelThere, (CGPixel{0, 255, 0, 255}));
    EXPECT_EQ(UIGraphicsGetCurrentContext(), mine);
    UIGraphicsEndImageContext();
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
}

TEST(GraphicsContextTest, RoundedRectWithCornerMaskContainsOnlyWhatItCovers) {
    Strong<UIBezierPath> p = UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0, 0, 100, 50), UIRectCornerTopLeft,
                                                                     CGSizeMake(20, 20));
    // The corner's circle has its centre at (20, 20) and radius 20. The point (2, 2) is about 25.5
    // away from it and so falls outside.
    EXPECT_FALSE(p->containsPoint(CGPointMake(2, 2)));    // the rounded corner
    EXPECT_TRUE(p->containsPoint(CGPointMake(98, 2)));    // a square corner
    EXPECT_TRUE(p->containsPoint(CGPointMake(2, 48)));
    EXPECT_TRUE(p->containsPoint(CGPointMake(20, 20)));
    EXPECT_FALSE(p->containsPoint(CGPointMake(101, 20)));
    EXPECT_EQ(p->bounds(), CGRectMake(0, 0, 100, 50));
    Strong<UIBezierPath> all = UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0, 0, 100, 50), 100);  // capped at 25
    // With the radius cut to half the height, the nearest circle is centred on (75, 25). The point
    // (98, 48) is about 32.5 away, beyond the radius of 25.
    EXPECT_FALSE(all->containsPoint(CGPointMake(98, 48)));
    EXPECT_TRUE(all->containsPoint(CGPointMake(50, 1)));
}

TEST(GraphicsContextTest, TextDrawsIntoTheCurrentContext) {
    auto attrs = NSDictionary::fromPairs({{NSFontAttributeName, Strong<NSObject>(UIFont::boldSystemFontOfSize(20))},
                                          {NSForegroundColorAttributeName, Strong<NSObject>(UIColor::blackColor())}});
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(60, 30), false, 1);
    NSStringDrawAtPoint("微W", CGPointMake(2, 2), attrs);
    Strong<UIImage> img = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    int dark = 0;
    // Each comparison adds 0 or 1, so this counts the pixels that are more than half covered. The
    // low limit below shows that glyphs were drawn without fixing their shape.
    for (uint32_t w : img->CGImage()->pixelWords()) dark += (w >> 24) > 128;
    EXPECT_GT(dark, 30);
}

TEST(ScreenDeviceAppTest, ModelsThatTestsDrive) {
    LSPlatformUseVirtualClock();
    UIScreen* screen = UIScreen::mainScreen();
    EXPECT_EQ(screen->bounds(), CGRectMake(0, 0, 393, 852));
    EXPECT_EQ(screen->scale(), 3);
    int posts = 0;
    Strong<NSObject> token = NSNotificationCenter::defaultCenter()->addObserverForName(
        UIScreenCapturedDidChangeNotification, screen, nullptr, [&](NSNotification*) { ++posts; });
    screen->setCaptured(true);
    EXPECT_TRUE(screen->isCaptured());
    // The count is read straight after the change, so the notification has to be posted before
    // setCaptured() returns, and just once.
    EXPECT_EQ(posts, 1);
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    UIDevice* device = UIDevice::currentDevice();
    EXPECT_EQ(device->systemVersion()->str(), "17.0");
    EXPECT_NE(device->identifierForVendor(), nullptr);
    device->setIdentifierForVendor(nullptr);
    EXPECT_EQ(device->identifierForVendor(), nullptr);
    // A battery level of -1 is how UIKit says that the level is unknown.
    EXPECT_EQ(device->batteryLevel(), -1.0f);

    UIApplication* app = UIApplication::setUp();
    std::vector<std::string> notes;
    for (const char* n : {UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
                          UIApplicationWillEnterForegroundNotification, UIApplicationDidBecomeActiveNotification}) {
        NSNotificationCenter::defaultCenter()->addObserverForName(n, nullptr, nullptr,
                                                                  [&](NSNotification* note) { notes.push_back(note->name()->str()); });
    }
    // Going to the background posts two notifications, resigning active first. Coming back posts
    // the other two, becoming active last.
    app->enterBackground();
    EXPECT_EQ(app->applicationState(), UIApplicationStateBackground);
    app->enterForeground();
    EXPECT_EQ(notes, (std::vector<std::string>{UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
                                                UIApplicationWillEnterForegroundNotification, UIApplicationDidBecomeActiveNotification}));

    bool opened = false;
    app->openURL(NSURL::URLWithString("weixin://dl/moments"), nullptr, [&](bool ok) { opened = ok; });
    LSPlatformDrainMainQueue();
    EXPECT_TRUE(opened);
    // The opened URL is also recorded, so a test can check what the app asked for without leaving
    // the process.
    ASSERT_EQ(app->openedURLs().size(), 1u);
    EXPECT_FALSE(app->canOpenURL(NSURL::URLWithString("nosuch://x")));

    Strong<UIWindow> w1 = UIWindow::makeFullScreen();
    Strong<UIWindow> w2 = UIWindow::makeFullScreen();
    w1->makeKeyAndVisible();
    EXPECT_TRUE(w1->isKeyWindow());
    EXPECT_FALSE(w1->isHidden());
    // A window starts out hidden and appears only when it is shown, so w2 has to stay hidden while
    // w1 becomes key.
    EXPECT_TRUE(w2->isHidden());
    w2->makeKeyAndVisible();
    EXPECT_EQ(app->keyWindow(), w2.get());
    EXPECT_EQ(app->allWindows().size(), 2u);
    // The responder chain goes on above the window: first to the scene, then to the application.
    EXPECT_EQ(w1->nextResponder(), app->mainScene());
    EXPECT_EQ(app->mainScene()->nextResponder(), app);
}

TEST(SnapshotTest, TheScreenShowsEveryShownWindowByLevel) {
    UIApplication::setUp();
    // Made in the order they do not stack in: the alert level above the normal one.
    Strong<UIWindow> top = UIWindow::makeFullScreen();
    top->setWindowLevel(UIWindowLevelAlert);
    Strong<UIView> corner = UIView::make(CGRectMake(0, 0, 20, 20));
    // Half transparent blue lets the window below show through. The blended pixel then proves both
    // that the two windows were drawn and which one lies on top.
    corner->setBackgroundColor(UIColor::colorWithRed(0, 0, 1, 0.5));
    top->addSubview(corner.get());
    top->setHidden(false);
    Strong<UIWindow> main = UIWindow::makeFullScreen();
    main->setBackgroundColor(UIColor::redColor());
    main->makeKeyAndVisible();
    // This window is never shown. Its level is above the normal one, so green would cover the red
    // if hidden windows were drawn.
    Strong<UIWindow> hidden = UIWindow::makeFullScreen();
    hidden->setWindowLevel(UIWindowLevelStatusBar);
    hidden->setBackgroundColor(UIColor::greenColor());

    CGImageRef screen = LSRenderScreen(2);
    ASSERT_TRUE(screen);
    EXPECT_EQ(CGImageGetWidth(screen), size_t(UIScreen::mainScreen()->bounds().size.width * 2));
    // At scale 2 this pixel is the point (50, 50), outside the 20-point corner. Pixel (10, 10) is
    // the point (5, 5), inside it, where red and blue each come to about half of 255.
    EXPECT_EQ(CGImageGetPixel(screen, 100, 100), (CGPixel{255, 0, 0, 255}));
    const CGPixel mixed = CGImageGetPixel(screen, 10, 10);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(mixed.g, 0);
    // A scale of zero gives no image.
    EXPECT_EQ(LSRenderScreen(0), nullptr);
}

TEST(SnapshotTest, SnapshotViewShowsTheRenderedLayerTree) {
    Strong<UIView> v = UIView::make(CGRectMake(5, 5, 10, 10));
    v->setBackgroundColor(UIColor::redColor());
    Strong<UIView> snap = v->snapshotViewAfterScreenUpdates(true);
    // The snapshot keeps the size of the view but not its position: the origin (5, 5) becomes
    // zero.
    EXPECT_EQ(snap->frame(), CGRectMake(0, 0, 10, 10));
    CGImageRef contents = snap->layer()->contents();
    ASSERT_TRUE(contents);
    // Ten points at the screen's scale of 3.
    EXPECT_EQ(CGImageGetWidth(contents), 30u);
    EXPECT_EQ(CGImageGetPixel(contents, 15, 15), (CGPixel{255, 0, 0, 255}));
}

TEST(GraphicsContextTest, ResizableImageKeepsItsCapsWhenStretched) {
    // A 3 × 3 image: red ring, blue centre; caps of 1 on every side.
    std::vector<uint8_t> rgba(3 * 3 * 4, 0);
    for (int i = 0; i < 9; ++i) {
        bool centre = i == 4;
        // Each pixel has four bytes: red, green, blue, alpha. Index 4 is the middle of the 3 × 3
        // image and gets blue, the other eight get red.
        rgba[i * 4 + (centre ? 2 : 0)] = 255;
        rgba[i * 4 + 3] = 255;
    }
    Strong<UIImage> img = UIImage::imageWithCGImage(CGImageCreateWithRGBA(3, 3, rgba.data()))
                              ->resizableImageWithCapInsets(UIEdgeInsetsMake(1, 1, 1, 1), UIImageResizingModeStretch);
    auto format = UIGraphicsImageRendererFormat::defaultFormat();
    // At scale 1 the 9 points are 9 pixels, so a cap of one point stays exactly one pixel wide.
    format->setScale(1);
    Strong<UIImage> out = UIGraphicsImageRenderer::initWithSize(CGSizeMake(9, 9), format)->imageWithActions(
        [&](UIGraphicsImageRendererContext*) { img->drawInRect(CGRectMake(0, 0, 9, 9)); });
    EXPECT_EQ(CGImageGetPixel(out->CGImage(), 0, 0), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(CGImageGetPixel(out->CGImage(), 8, 4), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(CGImageGetPixel(out->CGImage(), 4, 4), (CGPixel{0, 0, 255, 255}));
    // This pixel tells the two ways of drawing apart. Scaled evenly by 3, the ring would be three
    // pixels wide and column 2 would be red; with the caps kept, the blue starts at column 1.
    EXPECT_EQ(CGImageGetPixel(out->CGImage(), 2, 6), (CGPixel{0, 0, 255, 255}));
}

namespace {
void Drawing_drawRect(UIView*, SEL, CGRect rect) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    // The colour is looked up during the draw, so it depends on the traits in force at that
    // moment. The dark value expected below comes from this.
    CGContextSetFillColorWithColor(ctx, UIColor::systemBlueColor()->CGColor());
    CGContextFillRect(ctx, CGRectMake(0, 0, rect.size.width / 2, rect.size.height));
}
} // namespace

TEST(SnapshotTest, DrawRectRunsThroughTheLayerWithTheViewsTraits) {
    Class cls = objc::objc_allocateClassPair(UIView::class_(), "LSTestDrawingView");
    // The method is added before the class is registered and before a view is made from it, so the
    // view has its drawRect: from the start.
    objc::class_addMethod(cls, SEL_("drawRect:"), &Drawing_drawRect);
    objc::objc_registerClassPair(cls);
    Strong<UIView> v = UIView::makeOfClass(cls, CGRectMake(0, 0, 10, 10));
    v->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    EXPECT_TRUE(v->drawsWithDrawRect());
    // An ordinary view must not claim to draw its layer, unlike the class above, which brings its
    // own drawRect:.
    EXPECT_FALSE(UIView::make()->respondsToSelector(SEL_("drawLayer:inContext:")));
    Strong<UIView> snap = v->snapshotViewAfterScreenUpdates(true);
    CGImageRef img = snap->layer()->contents();
    ASSERT_TRUE(img);
    // The image is 30 pixels wide and the left 15 are filled, so column 3 is blue and column 25
    // stays empty.
    EXPECT_EQ(CGImageGetPixel(img, 3, 15), (CGPixel{10, 132, 255, 255}));  // dark system blue, left half
    EXPECT_EQ(CGImageGetPixel(img, 25, 15).a, 0);
}
