/*
 * Fills a scrolling grid with the picture files of the materials folder and reports which one is
 * tapped. Loading the view lists, filters and sorts the names, then builds one button per name. A
 * button's tag carries its position in the name list, and the tap handler turns that tag back into
 * a name for the block, so list and tiles must keep the same order. The selected name is read for
 * the outline only while the view loads, so set it before that; the block is looked up at each
 * tap.
 */
#include "lustrine/editors/beautify/LSNavAvatarMaterialGridController.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/hooks/chat/LSNavAvatarFiles.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINavigationController.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kColumns = 4;
constexpr CGFloat kGap = 12;

// A name without a dot is refused before its first character is read, so an empty name is harmless
// here. Hidden files are refused too, and case is ignored: "a.JPG" passes, ".png" does not.
bool isPicture(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || name.front() == '.') return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "webp";
}

} // namespace

struct LSNavAvatarMaterialGridControllerImpl {
    static void LSNavAvatarMaterialGridController_setupClass(Class cls);

static void Grid_viewDidLoad(LSNavAvatarMaterialGridController* self, SEL cmd) {
    objc::sendSuper<void>(self, LSNavAvatarMaterialGridController::class_(), cmd);
    self->setTitle("头像素材");
    UIView* view = self->view();
    view->setBackgroundColor(UIColor::systemBackgroundColor());
    self->m_grid = UIView::make<UIScrollView>(view->bounds());
    self->m_grid->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view->addSubview(self->m_grid.get());

    self->m_names.clear();
    Strong<NSArray> entries = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(LSMaterialsPath());
    // The loop below dereferences the array, so an unreadable folder becomes an empty grid.
    if (!entries) entries = NSArray::array();
    for (const Strong<NSObject>& o : *entries) {
        auto* name = objc::as<NSString>(o.get());
        if (name && isPicture(name->str()) && LSMaterialFilePath(name)) self->m_names.push_back(name->str());
    }
    // Directory listings come in no promised order. Sorting is bytewise, so "B.png" precedes
    // "a.png", and must happen before tags are given out.
    std::sort(self->m_names.begin(), self->m_names.end());

    const CGFloat width = view->bounds().size.width;
    // Four tiles need five gaps. At width 390, (390 - 60) / 4 = 82.5 is floored to 82, so the
    // fourth tile starts at 12 + 3 * 94 = 294 and ends at 376.
    const CGFloat side = std::floor((width - kGap * (kColumns + 1)) / kColumns);
    const std::string selected = self->m_selectedName ? self->m_selectedName->str() : std::string();
    self->m_tiles.clear();
    for (size_t i = 0; i < self->m_names.size(); ++i) {
        Strong<UIButton> tile = UIButton::buttonWithType(UIButtonTypeCustom);
        const CGFloat x = kGap + CGFloat(i % kColumns) * (side + kGap), y = kGap + CGFloat(i / kColumns) * (side + kGap);
        tile->setFrame(CGRectMake(x, y, side, side));
        tile->setTag(kLSMaterialTileTagBase + NSInteger(i));
        Strong<NSString> path = LSMaterialFilePath(self->m_names[i]);
        // A picture that fails to load still gets its tile, which keeps later positions aligned
        // with the names.
        Strong<UIImage> picture = path ? UIImage::imageWithContentsOfFile(path.get()) : nullptr;
        tile->setImage(picture.get(), UIControlStateNormal);
        // Half the side as radius makes the tile a circle; the image is cut to it only because
        // clipping is on.
        tile->layer()->setCornerRadius(side / 2);
        tile->setClipsToBounds(true);
        if (self->m_names[i] == selected) {
            tile->layer()->setBorderWidth(3);
            tile->layer()->setBorderColor(UIColor::systemGreenColor()->CGColor());
        }
        tile->addTarget(self, SEL_("lsMaterialTapped:"), UIControlEventTouchUpInside);
        self->m_grid->addSubview(tile.get());
        self->m_tiles.push_back(tile);
    }
    // Rounds up: 9 names give (9 + 3) / 4 = 3 rows, none gives 0.
    const size_t rows = (self->m_names.size() + kColumns - 1) / kColumns;
    self->m_grid->setContentSize(CGSizeMake(width, kGap + CGFloat(rows) * (side + kGap)));
}

static void Grid_tapped(LSNavAvatarMaterialGridController* self, SEL, id sender) {
    auto* tile = objc::as<UIView>(static_cast<objc::Object*>(sender));
    if (!tile) return;
    const NSInteger index = tile->tag() - kLSMaterialTileTagBase;
    // Rejects tags outside the name list before they are used as an index.
    if (index < 0 || size_t(index) >= self->m_names.size()) return;
    Strong<NSString> name = NSStr(self->m_names[size_t(index)]);
    // The block may drop the last other reference to this controller, which is still needed for
    // the dismissal below.
    Strong<LSNavAvatarMaterialGridController> held(self);
    // With no block of this type set, the tap just closes the grid.
    if (auto* block = objc::as<objc::Block<void(NSString*)>>(self->m_onSelect.get())) (*block)(name.get());
    // The grid came in its own navigation controller: that one goes.
    if (UINavigationController* nav = held->navigationController()) nav->dismissViewControllerAnimated(true);
    else held->dismissViewControllerAnimated(true);
}

static void Grid_setSelectedName(LSNavAvatarMaterialGridController* self, SEL, NSString* name) {
    self->m_selectedName = name ? NSStr(name->view()) : nullptr;
}
static NSString* Grid_selectedName(LSNavAvatarMaterialGridController* self, SEL) { return self->m_selectedName.get(); }
static void Grid_setOnSelect(LSNavAvatarMaterialGridController* self, SEL, id block) { self->m_onSelect = block; }
static id Grid_onSelect(LSNavAvatarMaterialGridController* self, SEL) { return self->m_onSelect.get(); }

};

// The selector strings must match those used by the tiles' action and by key access, which finds
// the setters by name.
OBJC_CLASS_IMPL_WITH(LSNavAvatarMaterialGridController, UIViewController, LSNavAvatarMaterialGridControllerImpl) {
    objc::class_addMethod(cls, SEL_("viewDidLoad"), &Grid_viewDidLoad);
    objc::class_addMethod(cls, SEL_("lsMaterialTapped:"), &Grid_tapped);
    objc::class_addMethod(cls, SEL_("setSelectedName:"), &Grid_setSelectedName);
    objc::class_addMethod(cls, SEL_("selectedName"), &Grid_selectedName);
    objc::class_addMethod(cls, SEL_("setOnSelect:"), &Grid_setOnSelect);
    objc::class_addMethod(cls, SEL_("onSelect"), &Grid_onSelect);
}
