/*
 * Builds a settings-style table screen in a navigation controller and window, and renders such a
 * window to an image. LSMakeSampleScreen creates the table controller, whose data source methods
 * read one static list of sections; loading its view adds a header with a gradient card, a blurred
 * strip and a button. LSRenderSampleScreen then sets the appearance and brings layout up to date
 * on each call, so one window can serve both light and dark images.
 */
#include "apps/sample-screen/SampleScreenBuilder.h"

#include "platform/foundation/Clock.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/render/Renderer.h"

#include <string>
#include <vector>

namespace {

struct Row {
    const char* title;
    const char* detail;  // null: none
    enum Accessory { None, Disclosure, Switch } accessory;
};

struct Section {
    const char* header;
    std::vector<Row> rows;
};

// Built on the first call and kept until the process ends, so references to its rows stay valid.
// The callbacks index it unchecked and rely on the table asking only within the counts they
// reported.
const std::vector<Section>& sections() {
    static const std::vector<Section> s_sections = {
        {"Display",
         {{"Theme", "Ocean", Row::Disclosure}, {"Dark Mode", nullptr, Row::Switch}, {"Font Size", "Standard", Row::Disclosure}}},
        {"About", {{"Version", "1.0", Row::None}, {"Acknowledgements", nullptr, Row::Disclosure}}},
    };
    return s_sections;
}

CGColorRef rgb(const LSSampleRGB& c) { return UIColor::colorWithRed(c.r, c.g, c.b, 1)->CGColor(); }

// The shadow belongs to the card's own layer, which stays unclipped; masking that layer would cut
// the shadow off, so only the gradient sublayer masks to its bounds. Both use a radius of 16 to
// keep their outlines equal.
Strong<UIView> makeCard(CGRect frame) {
    auto card = UIView::make(frame);
    CALayer* layer = card->layer();
    layer->setCornerRadius(16);
    layer->setShadowColor(UIColor::blackColor()->CGColor());
    layer->setShadowOpacity(0.25f);
    layer->setShadowRadius(12);
    layer->setShadowOffset(CGSize{0, 6});

    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(card->bounds());
    gradient->setColors({rgb(kSampleCardStart), rgb(kSampleCardEnd)});
    gradient->setStartPoint(CGPoint{0, 0.5});
    gradient->setEndPoint(CGPoint{1, 0.5});
    gradient->setCornerRadius(16);
    gradient->setMasksToBounds(true);
    // Added before the labels, so that they draw over it.
    layer->addSublayer(gradient);

    auto title = UIView::make<UILabel>(CGRectMake(20, 18, frame.size.width - 40, 30));
    title->setText("Lustrine");
    title->setFont(UIFont::boldSystemFontOfSize(24));
    title->setTextColor(UIColor::whiteColor());
    card->addSubview(title);
    auto subtitle = UIView::make<UILabel>(CGRectMake(20, 50, frame.size.width - 40, 20));
    subtitle->setText("A theme for every chat");
    subtitle->setFont(UIFont::systemFontOfSize(15));
    subtitle->setTextColor(UIColor::colorWithWhite(1, 0.85));
    card->addSubview(subtitle);
    return card;
}

Strong<UIView> makeHeader(CGFloat width) {
    const CGRect card = CGRectMake(16, 16, width - 32, kSampleCardFrame.size.height);
    // Top margin, card, gap, button and bottom margin: a card 160 points high would give 16 + 160
    // + 16 + 50 + 8 = 250.
    auto header = UIView::make(CGRectMake(0, 0, width, 16 + card.size.height + 16 + 50 + 8));
    header->addSubview(makeCard(card));

    // The strip lies over the card's lower edge, so the blur has colour to spread.
    auto strip = UIVisualEffectView::makeWithEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyleSystemMaterial),
                                                    CGRectMake(card.origin.x, CGRectGetMaxY(card) - 44, card.size.width, 44));
    strip->layer()->setCornerRadius(16);
    // Only the bottom corners are rounded, to follow the card's lower edge; the strip's top runs
    // straight across the card.
    strip->layer()->setMaskedCorners(kCALayerMinXMaxYCorner | kCALayerMaxXMaxYCorner);
    strip->setClipsToBounds(true);
    auto stripLabel = UIView::make<UILabel>(CGRectMake(20, 0, card.size.width - 40, 44));
    stripLabel->setText("Blurred strip");
    stripLabel->setFont(UIFont::systemFontOfSize(15, UIFontWeightSemibold));
    stripLabel->setTextColor(UIColor::labelColor());
    strip->contentView()->addSubview(stripLabel);
    header->addSubview(strip);

    auto config = UIButtonConfiguration::tintedButtonConfiguration();
    config->setTitle("Apply Theme");
    config->setCornerStyle(UIButtonConfigurationCornerStyleLarge);
    auto button = UIButton::buttonWithConfiguration(config);
    button->setFrame(CGRectMake(card.origin.x, CGRectGetMaxY(card) + 16, card.size.width, 50));
    header->addSubview(button);
    return header;
}

} // namespace

/// The table controller of the sample screen: its own data source.
class LSSampleSettingsController : public UITableViewController {
    OBJC_CLASS(LSSampleSettingsController)
public:
    LSSampleSettingsController() = default;
};

static NSInteger Sample_sections(LSSampleSettingsController*, SEL, UITableView*) {
    return static_cast<NSInteger>(sections().size());
}

static NSInteger Sample_rows(LSSampleSettingsController*, SEL, UITableView*, NSInteger section) {
    return static_cast<NSInteger>(sections()[static_cast<size_t>(section)].rows.size());
}

static Strong<NSString> Sample_header(LSSampleSettingsController*, SEL, UITableView*, NSInteger section) {
    return NSStr(sections()[static_cast<size_t>(section)].header);
}

static Strong<UITableViewCell> Sample_cell(LSSampleSettingsController*, SEL, UITableView*, NSIndexPath* path) {
    const Row& row = sections()[static_cast<size_t>(path->section())].rows[static_cast<size_t>(path->row())];
    // A fresh cell for each request, so no switch or detail text from another row has to be
    // cleared.
    auto cell = UITableViewCell::make(UITableViewCellStyleValue1, "value1");
    cell->textLabel()->setText(row.title);
    if (row.detail) cell->detailTextLabel()->setText(row.detail);
    if (row.accessory == Row::Disclosure) cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    if (row.accessory == Row::Switch) {
        auto toggle = UIView::make<UISwitch>();
        toggle->setOn(true);
        cell->setAccessoryView(toggle);
        // The switch takes the touch, so the row itself does not highlight.
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    return cell;
}

static void Sample_viewDidLoad(LSSampleSettingsController* self, SEL cmd) {
    objc::sendSuper<void>(self, LSSampleSettingsController::class_(), cmd);
    UITableView* table = self->tableView();
    // The header's frames are computed once, from the table's width at this moment.
    table->setTableHeaderView(makeHeader(table->bounds().size.width));
}

OBJC_CLASS_IMPL(LSSampleSettingsController, UITableViewController) {
    objc::class_addMethod(cls, SEL_("numberOfSectionsInTableView:"), &Sample_sections);
    objc::class_addMethod(cls, SEL_("tableView:numberOfRowsInSection:"), &Sample_rows);
    objc::class_addMethod(cls, SEL_("tableView:titleForHeaderInSection:"), &Sample_header);
    objc::class_addMethod(cls, SEL_("tableView:cellForRowAtIndexPath:"), &Sample_cell);
    objc::class_addMethod(cls, SEL_("viewDidLoad"), &Sample_viewDidLoad);
}

Strong<UIWindow> LSMakeSampleScreen() {
    auto settings = UITableViewController::initWithStyle<LSSampleSettingsController>(UITableViewStyleInsetGrouped);
    settings->setTitle("Appearance");
    // With a null target and action, the button is only there to be seen.
    settings->navigationItem()->setRightBarButtonItem(
        UIBarButtonItem::initWithTitle("Edit", UIBarButtonItemStylePlain, nullptr, nullptr));
    auto nav = UINavigationController::initWithRootViewController(settings);
    auto window = UIWindow::makeFullScreen();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // Lays out at once, so that the returned window already has its frames.
    window->layoutIfNeeded();
    return window;
}

// The order matters: the appearance changes first, then waiting main-queue work runs, and only
// then is layout settled for drawing. The appearance is application-wide and stays set after the
// call.
CGImageRef LSRenderSampleScreen(UIWindow* window, bool dark, double scale) {
    UIApplication::setSystemAppearance(dark);
    LSPlatformDrainMainQueue();
    window->layoutIfNeeded();
    return LSRenderLayer(window->layer(), scale);
}
