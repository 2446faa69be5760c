/*
 * Renders an inset grouped table into a bitmap and samples single pixels to check background,
 * card, rounded corner and selection colour. The shared test source supplies the rows and titles,
 * and the finished picture is also written as a PNG to the build directory.
 */
#include "TableTestSupport.h"

#include "platform/foundation/NSData.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

using tbltest::makeSource;
using tbltest::makeTable;

TEST(TableRenderTest, InsetGroupedTableDrawsRoundedCardsOnTheGroupedBackground) {
    auto source = makeSource({"numberOfSectionsInTableView:", "tableView:titleForHeaderInSection:",
                              "tableView:titleForFooterInSection:"});
    source->rows = {3, 2};
    source->headerTitles = {"Account", "General"};
    // titleForFooter turns the empty string into null, so section 0 has no footer while section 1
    // keeps its index in the list.
    source->footerTitles = {"", "Changes apply at once."};
    // Must precede makeTable, whose layout creates the cells in this style.
    source->cellStyle = UITableViewCellStyleValue1;
    auto table = makeTable(source, UITableViewStyleInsetGrouped, {393, 400});
    UITableViewCell* checked = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    checked->setAccessoryType(UITableViewCellAccessoryCheckmark);
    checked->detailTextLabel()->setText("On");
    table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1))->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1), false, UITableViewScrollPositionNone);
    table->layoutIfNeeded();

    // At scale 1 a pixel equals a point, so layout coordinates can be used directly as pixel
    // positions.
    CGImageRef image = LSRenderLayer(table->layer(), 1);
    ASSERT_TRUE(image);
    ASSERT_EQ(CGImageGetWidth(image), 393u);
    const CGPixel grouped{242, 242, 247, 255}, white{255, 255, 255, 255};
    EXPECT_EQ(CGImageGetPixel(image, 5, 5), grouped);
    // Section 0's card starts at y 38 and x 16; its top-left corner is rounded away.
    EXPECT_EQ(CGImageGetPixel(image, 16, 38), grouped);
    EXPECT_EQ(CGImageGetPixel(image, 200, 40), white);
    EXPECT_EQ(CGImageGetPixel(image, 10, 60), grouped);
    // The selected row of section 1 (rows from 38 + 132 + 18 + 38 = 226, the second at 270) shows the highlight grey.
    CGPixel selected = CGImageGetPixel(image, 200, 272);
    // White is 255 and the grouped background 242, so a red value below 230 rules out both.
    EXPECT_LT(selected.r, 230);
    EXPECT_EQ(selected.r, selected.g);

    // A second rendering at scale 3 gives the sample image finer detail; the pixel checks above do
    // not depend on it.
    Strong<UIImage> ui = UIImage::imageWithCGImage(LSRenderLayer(table->layer(), 3), 3);
    Strong<NSData> png = UIImagePNGRepresentation(ui);
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(png->writeToFile(std::string(LUSTRINE_BINARY_DIR) + "/table-sample.png", true));
}
