// UIButton per-state content and layout, UILabel measurement and truncation.

#include "platform/coregraphics/CGContext.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UILabel.h"

#include <gtest/gtest.h>

namespace {

// Builds small buttons and labels, changes one property at a time, and compares the resulting
// content, sizes and frames with numbers worked out by hand from glyph widths in ems. Expected
// sizes are rounded up to thirds of a point, so most comparisons of sizes and frames allow a tiny
// tolerance. Frames are read after layoutIfNeeded, while titles, images and sizeThatFits are read
// straight after the setters. Two tests replace a setter with MSHookMessageEx, forward to the
// original and check that an ordinary C++ call reached the replacement. Nothing here removes those
// hooks again.
Strong<UIImage> solidImage(CGSize size, UIColor* color) {
    // Scale 1 makes one point one pixel, so the image's size in points is exactly the size passed
    // in.
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    CGContextSetFillColorWithColor(ctx, color->CGColor());
    CGContextFillRect(ctx, CGRect{CGPointZero, size});
    // The image has to be taken while the context is still current; ending the context comes
    // after.
    Strong<UIImage> img = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return img;
}

// Gives a null string a printable form, so a missing title shows up as a failed comparison instead
// of a null dereference.
std::string str(NSString* s) { return s ? s->str() : "(nil)"; }

} // namespace

TEST(Button, PerStateValuesFallBackToNormal) {
    Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
    Strong<UIImage> normal = solidImage({10, 10}, UIColor::redColor());
    Strong<UIImage> selected = solidImage({12, 12}, UIColor::blueColor());
    b->setTitle("Normal", UIControlStateNormal);
    b->setTitle("Selected", UIControlStateSelected);
    b->setImage(normal, UIControlStateNormal);
    b->setImage(selected, UIControlStateSelected);
    // Only the highlighted state gets a colour. The white expected in the other states is
    // therefore the custom button's default, not something set here.
    b->setTitleColor(UIColor::greenColor(), UIControlStateHighlighted);

    // The row to note is selected plus highlighted: both bits have entries of their own, yet the
    // combination has none, so it yields the normal title, image and default colour. The lookup
    // matches the whole state value and does not try its single bits.
    struct Case {
        UIControlState state;
        const char* title;
        // Borrowed pointers; the images are owned by the Strong locals above, which outlive the
        // table.
        UIImage* image;
        UIColor* color;
    } cases[] = {
        {UIControlStateNormal, "Normal", normal.get(), UIColor::whiteColor()},
        {UIControlStateHighlighted, "Normal", normal.get(), UIColor::greenColor()},
        {UIControlStateSelected, "Selected", selected.get(), UIColor::whiteColor()},
        {UIControlStateSelected | UIControlStateHighlighted, "Normal", normal.get(), UIColor::whiteColor()},
        {UIControlStateDisabled, "Normal", normal.get(), UIColor::whiteColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(str(b->titleForState(c.state)), c.title);
        // Compares identity, so the button must hand back the very image it was given. The colour
        // on the next line is compared by value instead.
        EXPECT_EQ(b->imageForState(c.state), c.image);
        EXPECT_TRUE(b->titleColorForState(c.state)->equals(c.color));
    }
    // No background image was set for any state, so the fallback to normal ends in null.
    EXPECT_EQ(b->backgroundImageForState(UIControlStateHighlighted), nullptr);

    // The current values and the subviews follow the state.
    b->setSelected(true);
    // No layout pass is run between changing the state and reading the subviews; the setter itself
    // has to push the new title and image.
    EXPECT_EQ(str(b->currentTitle()), "Selected");
    EXPECT_EQ(str(b->titleLabel()->text()), "Selected");
    EXPECT_EQ(b->imageView()->image(), selected.get());
    b->setSelected(false);
    EXPECT_EQ(str(b->titleLabel()->text()), "Normal");
}

TEST(Button, SystemButtonsUseTheTintAndAddPadding) {
    Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeSystem);
    EXPECT_EQ(b->buttonType(), UIButtonTypeSystem);
    // No title colour has been set, so the getter has to return the tint object itself. Changing
    // the tint afterwards must show through, which a colour copied at creation would not do.
    EXPECT_EQ(b->titleColorForState(UIControlStateNormal), b->tintColor());
    b->setTintColor(UIColor::redColor());
    EXPECT_EQ(b->titleColorForState(UIControlStateNormal), UIColor::redColor());

    // "Button" at 15 pt: B .68 u .55 t .38 t .38 o .55 n .55 = 3.09 em = 46.35 points, 46.666… on the pixel grid.
    b->setTitle("Button", UIControlStateNormal);
    CGSize s = b->sizeThatFits(CGSizeZero);
    // 46.35 points are 139.05 thirds, rounded up to 140, which gives 46.666…; the width carries no
    // padding.
    EXPECT_NEAR(s.width, std::ceil(3.09 * 15 * 3) / 3, 1e-6);
    // 1.19 em is the line height: 17.85 points are 53.55 thirds, rounded up to 54, which is 18
    // points. The 12 is vertical padding.
    EXPECT_NEAR(s.height, std::ceil(1.19 * 15 * 3) / 3 + 12, 1e-6);  // 18 + 12 = 30
    Strong<UIButton> empty = UIButton::buttonWithType(UIButtonTypeCustom);
    // A button with neither title nor image still reports a 30 by 30 minimum.
    EXPECT_EQ(empty->sizeThatFits(CGSizeZero), (CGSize{30, 30}));
}

TEST(Button, LayoutPutsTheImageLeftOfTheCentredTitle) {
    Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
    b->setFrame(CGRectMake(0, 0, 200, 50));
    b->setImage(solidImage({20, 20}, UIColor::redColor()), UIControlStateNormal);
    b->setTitle("Hello", UIControlStateNormal);
    b->layoutIfNeeded();
    CGSize title = b->titleLabel()->sizeThatFits({1000, 1000});  // 15 pt "Hello": 35.1 -> 35.333…
    // 20 for the image plus 35.333 for the title makes 55.333, with no gap between them. Centred
    // in 200 points, the pair starts at 72.333 and the title at 92.333.
    CGFloat total = 20 + title.width;
    CGRect imageFrame = b->imageView()->frame();
    // Copied by value, so it still holds the old position when the inset check below compares
    // against it.
    CGRect titleFrame = b->titleLabel()->frame();
    EXPECT_NEAR(imageFrame.origin.x, 100 - total / 2, 1e-6);
    // (50 - 20) / 2: the image is centred vertically on its own height.
    EXPECT_NEAR(imageFrame.origin.y, 15, 1e-6);
    EXPECT_NEAR(titleFrame.origin.x, 100 - total / 2 + 20, 1e-6);
    EXPECT_NEAR(CGRectGetMidY(titleFrame), 25, 1e-6);

    // A left title inset of 10 moves the centred title 5 points right.
    b->setTitleEdgeInsets(UIEdgeInsetsMake(0, 10, 0, 0));
    b->layoutIfNeeded();
    // The inset narrows the room by 10 on one side only, and centring in what is left moves the
    // title by half of that.
    EXPECT_NEAR(b->titleLabel()->frame().origin.x, titleFrame.origin.x + 5, 1e-6);

    // Left alignment with content insets.
    b->setTitleEdgeInsets(UIEdgeInsetsZero);
    // The title inset is cleared first, so the 8 and 28 below come from the content inset alone:
    // 8, then 8 + 20 for the image.
    b->setContentEdgeInsets(UIEdgeInsetsMake(0, 8, 0, 0));
    b->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    b->layoutIfNeeded();
    EXPECT_NEAR(b->imageView()->frame().origin.x, 8, 1e-6);
    EXPECT_NEAR(b->titleLabel()->frame().origin.x, 28, 1e-6);
    // Subview order: image below title.
    ASSERT_GE(b->subviews().size(), 2u);
    // The last subview is the front one.
    EXPECT_EQ(b->subviews().back().get(), b->titleLabel());
}

TEST(Button, AnImageLargerThanTheButtonIsShownInsideIt) {
    Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
    b->setFrame(CGRectMake(0, 0, 26, 26));
    b->setImage(solidImage({132, 132}, UIColor::redColor()), UIControlStateNormal);
    b->layoutIfNeeded();
    // 132 is cut to 26 in both directions, so the image view fills the button exactly.
    EXPECT_EQ(b->imageView()->frame(), CGRectMake(0, 0, 26, 26));
    // Each side is held to the room on its own; the content mode then fits the picture.
    b->setImage(solidImage({60, 10}, UIColor::redColor()), UIControlStateNormal);
    b->setContentEdgeInsets(UIEdgeInsetsMake(3, 3, 3, 3));
    b->layoutIfNeeded();
    // The insets leave 20 by 20. The width is cut from 60 to 20 while the height stays 10, and the
    // spare 10 points put y at 3 + 5 = 8.
    EXPECT_EQ(b->imageView()->frame(), CGRectMake(3, 8, 20, 10));
}

TEST(Button, SetImageForStateIsHookable) {
    // The replacement is a plain function pointer and can't capture, so the counter and the
    // original must have static storage.
    static int s_hits = 0;
    static objc::Original<void(UIImage*, UIControlState)> orig;
    MSHookMessageEx(UIButton::class_(), SEL_("setImage:forState:"),
                    +[](UIButton* self, SEL cmd, UIImage* image, UIControlState state) {
                        ++s_hits;
                        // Without forwarding, the image would never be stored and the currentImage
                        // check below would fail.
                        orig(self, cmd, image, state);
                    },
                    &orig);
    Strong<UIButton> b = UIButton::buttonWithType(UIButtonTypeCustom);
    b->setImage(solidImage({4, 4}, UIColor::redColor()), UIControlStateNormal);
    EXPECT_EQ(s_hits, 1);
    EXPECT_TRUE(b->currentImage());
}

TEST(Button, ConfigurationSuppliesColoursInsetsAndUpdates) {
    auto config = UIButtonConfiguration::filledButtonConfiguration();
    config->setTitle("Go");
    config->setBaseBackgroundColor(UIColor::redColor());
    Strong<UIButton> b = UIButton::buttonWithConfiguration(config);
    config->setTitle("Changed later");  // the button keeps its own copy
    EXPECT_EQ(str(b->configuration()->title()), "Go");
    EXPECT_EQ(str(b->titleLabel()->text()), "Go");
    // The test sets no foreground colour; white is what the filled configuration supplies.
    EXPECT_TRUE(b->titleLabel()->textColor()->equals(UIColor::whiteColor()));
    CGSize title = b->titleLabel()->sizeThatFits({1000, 1000});
    // The configuration's insets add 24 across and 14 down in total around the measured title.
    EXPECT_EQ(b->sizeThatFits(CGSizeZero), (CGSize{title.width + 24, title.height + 14}));

    int updates = 0;
    b->setConfigurationUpdateHandler(objc::makeBlock<void(UIButton*)>([&](UIButton* button) {
        ++updates;
        // Edits the button's own configuration in place; the button has to pick the change up
        // after the handler returns.
        button->configuration()->setTitle(button->isHighlighted() ? "Down" : "Up");
    }));
    // Nothing has changed state yet, so installing the handler must already have run it once.
    EXPECT_EQ(str(b->titleLabel()->text()), "Up");
    b->setHighlighted(true);
    EXPECT_EQ(str(b->titleLabel()->text()), "Down");
    // A lower bound: one run on installing and one on highlighting are required, and further runs
    // are allowed.
    EXPECT_GE(updates, 2);
}

TEST(Label, SizesFollowTheDocumentedMetrics) {
    struct Case {
        const char* text;
        CGFloat points;
        // 0 means no limit on the number of lines.
        NSInteger lines;
        CGFloat offeredWidth;
        // The second row is 4.95 em with its 0.27 em space: 84.15 points, rounded up to 84.333. In
        // the third that text exceeds 45, so it breaks at the space, and the trailing space is not
        // counted in the width of 40.
        CGSize expected;
    } cases[] = {
        // H .68 e .55 l .28 l .28 o .55 = 2.34 em; 17 pt: 39.78 -> 40; height 20.23 -> 20.333…
        {"Hello", 17, 1, 10, {40, 61.0 / 3}},
        // A one-line label measures its whole text whatever width it is offered.
        {"Hello Hello", 17, 1, 30, {LSCeilToScreenPixel((2.34 * 2 + 0.27) * 17), 61.0 / 3}},
        // Two lines: "Hello" and "Hello" when 45 points are offered.
        {"Hello Hello", 17, 0, 45, {40, LSCeilToScreenPixel(2 * 1.19 * 17)}},
        // CJK: 1 em each.
        {"你好", 10, 1, 0, {20, LSCeilToScreenPixel(11.9)}},
        {"", 17, 1, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new label for each row, so no font, line limit or text carries over.
        Strong<UILabel> l = UIView::make<UILabel>();
        l->setFont(UIFont::systemFontOfSize(c.points));
        l->setNumberOfLines(c.lines);
        l->setText(c.text);
        // 1000 points of height never limit a row; only the width and the line count matter.
        CGSize s = l->sizeThatFits({c.offeredWidth, 1000});
        EXPECT_NEAR(s.width, c.expected.width, 1e-6);
        EXPECT_NEAR(s.height, c.expected.height, 1e-6);
    }
}

TEST(Label, TruncatesWithAnEllipsisAndShrinksToFit) {
    Strong<UILabel> l = UIView::make<UILabel>(CGRectMake(0, 0, 60, 30));
    l->setText("Hello wonderful world");
    LSTextLayout layout = l->layoutForDrawing(l->bounds());
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].truncated);
    std::string drawn;
    // The ellipsis may sit in a segment of its own, so the pieces are joined before searching.
    for (const auto& seg : layout.lines[0].segments) drawn += seg.utf8;
    EXPECT_NE(drawn.find("\u2026"), std::string::npos) << drawn;
    EXPECT_LE(layout.size.width, 60 + 1e-6);

    // Lines that do not fit the height are dropped; the last one truncates.
    l->setNumberOfLines(0);
    // 45 / 20.23 is about 2.2, so a third line has no room.
    l->setFrame(CGRectMake(0, 0, 60, 45));  // room for two 20.23-point lines
    layout = l->layoutForDrawing(l->bounds());
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.lines.back().truncated);

    // Shrinking: the whole text fits at a smaller size.
    l->setNumberOfLines(1);
    l->setFrame(CGRectMake(0, 0, 30, 30));
    l->setText("Hello");  // 39.78 natural
    l->setAdjustsFontSizeToFitWidth(true);
    l->setMinimumScaleFactor(0.5);
    // The scale is about 0.754, above the 0.5 minimum, so the limit does not come into play.
    EXPECT_NEAR(l->fittingFontScale(30), 30 / 39.78, 1e-6);
    layout = l->layoutForDrawing(l->bounds());
    EXPECT_FALSE(layout.lines[0].truncated);
    // At 90 % the text is still about 35.8 points wide, more than the 30 available.
    l->setMinimumScaleFactor(0.9);  // cannot shrink enough: truncates at 90 %
    layout = l->layoutForDrawing(l->bounds());
    EXPECT_TRUE(layout.lines[0].truncated);
}

TEST(Label, AttributedTextKeepsItsAttributesAndTextSettersAreHookable) {
    static std::vector<std::string> s_texts;
    static objc::Original<void(NSString*)> orig;
    MSHookMessageEx(UILabel::class_(), SEL_("setText:"),
                    +[](UILabel* self, SEL cmd, NSString* t) {
                        s_texts.push_back(t ? t->str() : "(nil)");
                        orig(self, cmd, t);
                    },
                    &orig);
    Strong<UILabel> l = UIView::make<UILabel>();
    l->setText("plain");
    // Exactly one entry, so creating the label does not itself go through setText:.
    EXPECT_EQ(s_texts, (std::vector<std::string>{"plain"}));

    auto attrs = NSMutableDictionary::dictionary();
    // Only a colour is given, leaving the font for the label to supply.
    attrs->setObject(UIColor::redColor(), NSForegroundColorAttributeName);
    l->setAttributedText(NSAttributedString::make("red", attrs.get()));
    EXPECT_EQ(str(l->text()), "red");
    Strong<NSAttributedString> styled = l->styledText();
    EXPECT_EQ(styled->attributeAtIndex(NSForegroundColorAttributeName, 0), UIColor::redColor());
    // The label's font fills in what the attributed text lacks.
    EXPECT_EQ(styled->attributeAtIndex(NSFontAttributeName, 0), l->font());
    // The label's own font and colour stay at their defaults; the red lives only in the attributed
    // text.
    EXPECT_EQ(l->font()->pointSize(), 17);
    EXPECT_EQ(l->textColor(), UIColor::labelColor());
}
