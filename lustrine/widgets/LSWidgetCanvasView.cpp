/*
 * Turns a list of element dictionaries into views and shape layers on a card, and resolves the
 * colours and pictures those elements name. renderWithScript has LSWidgetEngine run the script and
 * passes the result to renderElements, which empties the canvas and gives each dictionary to
 * drawElement. Pictures are looked up in memory, then in a cache file, and a web address found in
 * neither starts a background download. The finished download only fills the cache file, so the
 * picture appears at a later render. The loader is shared by all canvases, and its mutex guards
 * the set of addresses being loaded.
 */
#include "lustrine/widgets/LSWidgetCanvasView.h"

#include "lustrine/widgets/LSWidgetEngine.h"
#include "lustrine/widgets/LSWidgetStorage.h"
#include "platform/coregraphics/CGPath.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSCache.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSTypedAccess.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <cmath>
#include <map>
#include <mutex>
#include <set>

// ---------------------------------------------------------------------------
// Colours

namespace {

// Built on first use and kept for the life of the process. Names match exactly, including case:
// "white" is found, "White" is not and goes on to the hex reading.
const std::map<std::string, UIColor*>& colorTable() {
    static const std::map<std::string, UIColor*>* s_table = new std::map<std::string, UIColor*>{
        {"label", UIColor::labelColor()},
        {"secondaryLabel", UIColor::secondaryLabelColor()},
        {"tertiaryLabel", UIColor::tertiaryLabelColor()},
        {"quaternaryLabel", UIColor::quaternaryLabelColor()},
        {"fill", UIColor::tertiarySystemFillColor()},
        {"secondaryFill", UIColor::secondarySystemFillColor()},
        {"bg", UIColor::secondarySystemGroupedBackgroundColor()},
        {"separator", UIColor::separatorColor()},
        {"systemRed", UIColor::systemRedColor()},
        {"systemBlue", UIColor::systemBlueColor()},
        {"systemGreen", UIColor::systemGreenColor()},
        {"systemOrange", UIColor::systemOrangeColor()},
        {"systemYellow", UIColor::systemYellowColor()},
        {"systemPink", UIColor::systemPinkColor()},
        {"systemPurple", UIColor::systemPurpleColor()},
        {"systemTeal", UIColor::systemTealColor()},
        {"systemIndigo", UIColor::systemIndigoColor()},
        {"white", UIColor::whiteColor()},
        {"black", UIColor::blackColor()},
        {"clear", UIColor::clearColor()},
    };
    return *s_table;
}

/// Hex digits read as one number, up to the first character that is not one.
unsigned long long hexValue(std::string_view digits) {
    unsigned long long v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        v = v * 16 + static_cast<unsigned long long>(d);
    }
    return v;
}

} // namespace

Strong<UIColor> LSWidgetColorFromString(NSStringArg text) {
    if (text.isNil() || text.view().empty()) return UIColor::clearColor();
    const std::map<std::string, UIColor*>& table = colorTable();
    // Names are tried before hex, so a table name wins whatever its letters are.
    if (auto it = table.find(std::string(text.view())); it != table.end()) return it->second;
    std::string_view hex = text.view();
    if (hex.front() == '#') hex.remove_prefix(1);
    const unsigned long long v = hexValue(hex);
    // Picks out one byte and scales it to 0...1: for "#FF8000" the shifts 16, 8 and 0 give 255,
    // 128 and 0, that is 1, about 0.502 and 0.
    auto channel = [v](int shift) { return static_cast<double>((v >> shift) & 0xFF) / 255.0; };
    // The length of the text, not the value, selects the layout, since leading zeros vanish in the
    // number. Eight digits carry alpha in the lowest byte; "#fff" has three and falls through to
    // the label colour.
    if (hex.size() == 8) return UIColor::colorWithRed(channel(24), channel(16), channel(8), channel(0));
    if (hex.size() == 6) return UIColor::colorWithRed(channel(16), channel(8), channel(0), 1);
    return UIColor::labelColor();
}

// ---------------------------------------------------------------------------
// Images

namespace {

// State shared by every image lookup. The mutex covers inFlight only, which is touched both by
// callers and by download completions; NSCache does its own locking.
struct ImageLoader {
    Strong<NSCache> memory;
    Strong<NSURLSession> session;
    std::mutex mutex;
    std::set<std::string> inFlight;
};

// The loader is created once and never destroyed, so a completion that arrives late still finds
// it.
ImageLoader& loader() {
    static ImageLoader* s = [] {
        auto* l = new ImageLoader;
        l->memory = objc::make<NSCache>();
        l->memory->setCountLimit(30);
        Strong<NSURLSessionConfiguration> config = NSURLSessionConfiguration::defaultSessionConfiguration();
        config->setTimeoutIntervalForRequest(kLSWidgetImageTimeout);
        // The whole download, not only a pause in it, is bounded.
        config->setTimeoutIntervalForResource(kLSWidgetImageTimeout);
        l->session = NSURLSession::sessionWithConfiguration(config);
        return l;
    }();
    return *s;
}

bool isWebAddress(std::string_view s) { return s.starts_with("http://") || s.starts_with("https://"); }

Strong<NSString> cacheFolder() { return NSTemporaryDirectory()->stringByAppendingPathComponent("LSWidgetImg"); }

// Starts fetching an address into its cache file, or does nothing when that address is already
// loading. Once the address is in inFlight, each way out has to call finish; otherwise the address
// would stay marked and could not be loaded again in this process.
void startDownload(const std::string& source, Strong<NSString> file) {
    ImageLoader& l = loader();
    {
        // The lock ends with this block. finish takes the same non-recursive mutex and may run on
        // this very thread a few lines below, so holding it longer would deadlock.
        std::lock_guard lock(l.mutex);
        // One download per address at a time: renders that meet the same
        // address while it loads start nothing more.
        if (!l.inFlight.insert(source).second) return;
    }
    Strong<NSURL> url = NSURL::URLWithString(source);
    // The address is captured by value because the completion runs after this function has
    // returned.
    auto finish = [source] {
        ImageLoader& l = loader();
        std::lock_guard lock(l.mutex);
        l.inFlight.erase(source);
    };
    if (!url || !url->host() || url->host()->length() == 0) return finish();
    Strong<NSMutableURLRequest> request = NSMutableURLRequest::requestWithURL(url);
    // Asks the server for an uncompressed body, so that the bytes received are those of the
    // picture itself.
    request->setValue("identity", "Accept-Encoding");
    Strong<NSURLSessionDataTask> task = l.session->dataTaskWithRequest(
        request, [file, finish](NSData* data, NSURLResponse* response, NSError* error) {
            auto* http = objc::as<NSHTTPURLResponse>(response);
            // A transfer can succeed and still carry an error page, so the status must be 200 to
            // 299 as well.
            const bool ok = data && data->length() > 0 && !error && http && http->statusCode() >= 200 && http->statusCode() < 300;
            // Only bytes that decode as a picture reach the cache file.
            if (ok && UIImage::imageWithData(data)) data->writeToFile(file, true);
            // Comes after the write, so whoever sees the address leave inFlight can already find
            // the file. After a failure there is no file, and the next lookup of the address
            // starts a new download.
            finish();
        });
    // The limit has to be in place before resume lets the task run.
    task->setMaximumBytesToReceive(kLSWidgetImageMaxBytes);
    task->resume();
}

} // namespace

// Hashing gives each address a name of fixed length, 64 hex digits plus ".img", with none of the
// slashes or query characters that an address may hold.
Strong<NSString> LSWidgetImageCacheFile(NSStringArg source) {
    return cacheFolder()->stringByAppendingPathComponent(LSWidgetSHA256Hex(source.view()) + ".img");
}

// A failed lookup is not cached, so a file that appears later is found. A successful one is kept
// under the source text, so a local file that changes on disk keeps its old picture until the
// entry is evicted or the memory cache is cleared.
Strong<UIImage> LSWidgetImageForSource(NSStringArg source) {
    if (source.isNil() || source.view().empty()) return nullptr;
    ImageLoader& l = loader();
    Strong<NSString> key = NSStr(source.view());
    if (auto cached = objc::as<UIImage>(l.memory->objectForKey(key.get()))) return cached;
    if (isWebAddress(source.view())) {
        // The folder must exist before the completion writes into it, and it is checked again on
        // each memory miss because the system may empty the temporary folder.
        NSFileManager::defaultManager()->createDirectoryAtPath(cacheFolder(), true);
        Strong<NSString> file = LSWidgetImageCacheFile(source);
        if (Strong<UIImage> image = UIImage::imageWithContentsOfFile(file)) {
            l.memory->setObject(image, key.get());
            return image;
        }
        startDownload(std::string(source.view()), file);
        return nullptr;
    }
    // The text is known to be non-empty here, which front() requires.
    Strong<NSString> path = source.view().front() == '/' ? key : LSWidgetRootPath()->stringByAppendingPathComponent(key);
    Strong<UIImage> image = UIImage::imageWithContentsOfFile(path);
    if (image) l.memory->setObject(image, key.get());
    return image;
}

size_t LSWidgetImageDownloadsInFlight() {
    ImageLoader& l = loader();
    std::lock_guard lock(l.mutex);
    return l.inFlight.size();
}

// Cache files stay on disk, so a web picture fetched before is decoded again from its file without
// a download.
void LSWidgetClearImageMemoryCache() { loader().memory->removeAllObjects(); }

// ---------------------------------------------------------------------------
// Drawing

struct LSWidgetCanvasViewImpl {
    static void LSWidgetCanvasView_setupClass(Class cls);

/// The element's number, when it is usable geometry.
static std::optional<double> coordinate(const NSDictionary* e, const char* key) {
    NSNumber* n = NSTyped::numberFor(e, key);
    if (!n) return std::nullopt;
    const double v = n->doubleValue();
    // The finite test is needed on its own because NaN compares false with the limit. The limit
    // itself is allowed: 10000 passes, 10000.5 does not.
    if (!std::isfinite(v) || std::fabs(v) > kLSWidgetMaxCoordinate) return std::nullopt;
    return v;
}

// A coordinate that must also not be negative, for widths, heights and radii. Zero is accepted.
static std::optional<double> extent(const NSDictionary* e, const char* key) {
    std::optional<double> v = coordinate(e, key);
    if (v && *v < 0) return std::nullopt;
    return v;
}

/// A value that only shapes the drawing: held to [low, high], `fallback`
/// when it is not a number.
static double clamped(const NSDictionary* e, const char* key, double low, double high, double fallback) {
    NSNumber* n = NSTyped::numberFor(e, key);
    const double v = n ? n->doubleValue() : NAN;
    // std::clamp would return NaN unchanged, so it is caught first. Infinities need no such care:
    // they land on low or high.
    if (std::isnan(v)) return fallback;
    return std::clamp(v, low, high);
}

// A missing or non-string value becomes the empty string, which callers treat as a value: as a
// colour it means clear, as a type it matches nothing.
static std::string textFor(const NSDictionary* e, const char* key) {
    NSString* s = NSTyped::stringFor(e, key);
    return s ? s->str() : std::string();
}

static Strong<UIColor> colorFor(const NSDictionary* e, const char* key) { return LSWidgetColorFromString(textFor(e, key)); }

// All four numbers must be usable or there is no frame. Each is limited by itself, so x = 10000
// with w = 10000 is accepted and reaches to 20000.
static std::optional<CGRect> frameOf(const NSDictionary* e) {
    auto x = coordinate(e, "x"), y = coordinate(e, "y"), w = extent(e, "w"), h = extent(e, "h");
    if (!x || !y || !w || !h) return std::nullopt;
    return CGRectMake(*x, *y, *w, *h);
}

static double cornerFor(const NSDictionary* e) { return clamped(e, "cr", 0, kLSWidgetMaxCoordinate, 0); }

// A view that takes no touches, so that taps reach the card beneath the drawing.
static Strong<UIView> plainView(const CGRect& frame) {
    Strong<UIView> v = UIView::make(frame);
    v->setUserInteractionEnabled(false);
    return v;
}

// Weights are matched exactly; an unknown or empty name gives the regular weight.
static UIFontWeight weightFor(const std::string& w) {
    if (w == "heavy") return UIFontWeightHeavy;
    if (w == "bold") return UIFontWeightBold;
    if (w == "semibold") return UIFontWeightSemibold;
    if (w == "medium") return UIFontWeightMedium;
    if (w == "light") return UIFontWeightLight;
    if (w == "thin") return UIFontWeightThin;
    return UIFontWeightRegular;
}

// "light" selects the extra light style. Names not listed, among them the "regular" that scripts
// get by default, end at the last line.
static UIBlurEffectStyle blurStyleFor(const std::string& s) {
    if (s == "light") return UIBlurEffectStyleExtraLight;
    if (s == "dark") return UIBlurEffectStyleDark;
    if (s == "thin") return UIBlurEffectStyleSystemThinMaterial;
    return UIBlurEffectStyleRegular;
}

/// Draws one element; false when it was skipped.
static bool drawElement(LSWidgetCanvasView* canvas, const NSDictionary* e) {
    // Each branch below checks its geometry or picture before it adds anything, so a skipped
    // element leaves no trace on the canvas. A new branch should keep to this, since the drawn
    // count relies on the result.
    const std::string type = textFor(e, "type");
    if (type == "rect") {
        auto frame = frameOf(e);
        if (!frame) return false;
        Strong<UIView> v = plainView(*frame);
        v->setBackgroundColor(colorFor(e, "color"));
        v->layer()->setCornerRadius(cornerFor(e));
        v->setClipsToBounds(true);
        canvas->addSubview(v);
        return true;
    }
    if (type == "label") {
        auto frame = frameOf(e);
        if (!frame) return false;
        Strong<UILabel> label = UIView::make<UILabel>(*frame);
        label->setUserInteractionEnabled(false);
        label->setText(textFor(e, "text"));
        label->setFont(UIFont::systemFontOfSize(clamped(e, "fontSize", 1, 200, 17), weightFor(textFor(e, "weight"))));
        label->setTextColor(colorFor(e, "color"));
        const std::string align = textFor(e, "align");
        label->setTextAlignment(align == "center" ? NSTextAlignmentCenter : align == "right" ? NSTextAlignmentRight : NSTextAlignmentLeft);
        // Text too wide for its frame shrinks to no less than half its size, so 20 points may go
        // down to 10, and is then truncated. This works together with the single line set below.
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.5);
        label->setNumberOfLines(1);
        canvas->addSubview(label);
        return true;
    }
    if (type == "circle") {
        auto cx = coordinate(e, "cx"), cy = coordinate(e, "cy"), r = extent(e, "r");
        if (!cx || !cy || !r) return false;
        // The square around the centre: cx 50, cy 40, r 10 gives origin (40, 30) and side 20. The
        // corner radius of half a side makes it round.
        Strong<UIView> v = plainView(CGRectMake(*cx - *r, *cy - *r, 2 * *r, 2 * *r));
        v->setBackgroundColor(colorFor(e, "color"));
        v->layer()->setCornerRadius(*r);
        v->setClipsToBounds(true);
        canvas->addSubview(v);
        return true;
    }
    // Strokes are sublayers of the canvas, not views. A subview's layer joins the same list, so
    // shapes and views stack in the order of the script.
    if (type == "line" || type == "arc") {
        Strong<CAShapeLayer> shape = CAShapeLayer::layer();
        CGMutablePathRef path = CGPathCreateMutable();
        if (type == "line") {
            auto x1 = coordinate(e, "x1"), y1 = coordinate(e, "y1"), x2 = coordinate(e, "x2"), y2 = coordinate(e, "y2");
            if (!x1 || !y1 || !x2 || !y2) return false;
            CGPathMoveToPoint(path, nullptr, *x1, *y1);
            CGPathAddLineToPoint(path, nullptr, *x2, *y2);
            NSNumber* dashed = NSTyped::numberFor(e, "dashed");
            // Dashes of 4 points with gaps of 3.
            if (dashed && dashed->boolValue()) shape->setLineDashPattern(std::vector<CGFloat>{4, 3});
        } else {
            auto cx = coordinate(e, "cx"), cy = coordinate(e, "cy"), r = extent(e, "r");
            auto start = coordinate(e, "start"), end = coordinate(e, "end");
            // start and end are radians: 0 to 1.5708 runs from the right of the centre to the
            // bottom, a quarter turn.
            if (!cx || !cy || !r || !start || !end) return false;
            // Clockwise on screen: with y down, growing angles turn clockwise.
            CGPathAddArc(path, nullptr, *cx, *cy, *r, *start, *end, false);
            shape->setLineCap(kCALineCapRound);
        }
        shape->setPath(path);
        shape->setStrokeColor(colorFor(e, "color")->CGColor());
        // A shape layer fills with black by default, which would turn an arc into a solid segment.
        shape->setFillColor(nullptr);
        shape->setLineWidth(clamped(e, "lineW", 0, 100, 1));
        canvas->layer()->addSublayer(shape);
        return true;
    }
    if (type == "gradient") {
        auto frame = frameOf(e);
        if (!frame) return false;
        Strong<UIView> v = plainView(*frame);
        v->setClipsToBounds(true);
        v->layer()->setCornerRadius(cornerFor(e));
        Strong<CAGradientLayer> g = CAGradientLayer::layer();
        // The gradient lives inside the view, so it needs the view's own coordinates; using the
        // frame would shift it by x and y.
        g->setFrame(v->bounds());
        g->setColors(std::vector<CGColorRef>{colorFor(e, "c1")->CGColor(), colorFor(e, "c2")->CGColor()});
        const NSInteger dir = NSTyped::integerFor(e, "dir", 0);
        // Points are in unit coordinates with y down: 0 runs left to right, 1 top to bottom, and
        // other values run diagonally from the top left.
        if (dir == 0) {
            g->setStartPoint(CGPointMake(0, 0.5));
            g->setEndPoint(CGPointMake(1, 0.5));
        } else if (dir == 1) {
            g->setStartPoint(CGPointMake(0.5, 0));
            g->setEndPoint(CGPointMake(0.5, 1));
        } else {
            g->setStartPoint(CGPointMake(0, 0));
            g->setEndPoint(CGPointMake(1, 1));
        }
        v->layer()->addSublayer(g);
        canvas->addSubview(v);
        return true;
    }
    if (type == "progress") {
        auto frame = frameOf(e);
        if (!frame) return false;
        const double cr = cornerFor(e);
        Strong<UIView> track = plainView(*frame);
        track->setBackgroundColor(colorFor(e, "bg"));
        track->layer()->setCornerRadius(cr);
        track->setClipsToBounds(true);
        canvas->addSubview(track);
        // Clamped here as well as in the engine, because renderElements accepts lists that did not
        // come from makeProgress.
        const double val = clamped(e, "val", 0, 1, 0);
        if (val > 0.001) {
            CGRect bar = *frame;
            // Never narrower than tall: a small value is a round dot.
            bar.size.width = std::max(frame->size.width * val, frame->size.height);
            Strong<UIView> fill = plainView(bar);
            fill->setBackgroundColor(colorFor(e, "fg"));
            fill->layer()->setCornerRadius(cr);
            fill->setClipsToBounds(true);
            canvas->addSubview(fill);
        }
        return true;
    }
    if (type == "symbol") {
        auto x = coordinate(e, "x"), y = coordinate(e, "y"), size = extent(e, "size");
        if (!x || !y || !size) return false;
        Strong<UIImageSymbolConfiguration> config =
            UIImageSymbolConfiguration::configurationWithPointSize(std::clamp(*size, 1.0, 400.0), UIImageSymbolWeightMedium);
        Strong<UIImage> symbol = UIImage::systemImageNamed(textFor(e, "name"), config);
        if (!symbol) return false;
        // Always-original rendering keeps the chosen colour; a template image would take the
        // view's tint instead.
        Strong<UIImage> tinted = symbol->imageWithTintColor(colorFor(e, "color"), UIImageRenderingModeAlwaysOriginal);
        Strong<UIImageView> iv = UIView::make<UIImageView>(CGRectMake(*x, *y, *size, *size));
        iv->setUserInteractionEnabled(false);
        iv->setImage(tinted);
        iv->setContentMode(UIViewContentModeScaleAspectFit);
        canvas->addSubview(iv);
        return true;
    }
    if (type == "image") {
        auto frame = frameOf(e);
        if (!frame) return false;
        Strong<UIImage> image = LSWidgetImageForSource(textFor(e, "path"));
        // A web picture still loading also ends here and is not counted as drawn.
        if (!image) return false;
        Strong<UIImageView> iv = UIView::make<UIImageView>(*frame);
        iv->setUserInteractionEnabled(false);
        iv->setImage(image);
        iv->setContentMode(UIViewContentModeScaleAspectFill);
        iv->setClipsToBounds(true);
        iv->layer()->setCornerRadius(cornerFor(e));
        canvas->addSubview(iv);
        return true;
    }
    if (type == "background") {
        Strong<UIImage> image = LSWidgetImageForSource(textFor(e, "path"));
        if (!image) return false;
        // Fills the canvas as it is sized at this moment; the card size given to the script plays
        // no part.
        Strong<UIImageView> iv = UIView::make<UIImageView>(canvas->bounds());
        iv->setUserInteractionEnabled(false);
        iv->setImage(image);
        iv->setContentMode(UIViewContentModeScaleAspectFill);
        iv->setClipsToBounds(true);
        // Index 0 places the picture beneath the views already drawn, wherever the script sets it.
        // A second background therefore lies under the first.
        canvas->insertSubview(iv, 0);
        return true;
    }
    if (type == "blur") {
        auto frame = frameOf(e);
        if (!frame) return false;
        Strong<UIVisualEffectView> v =
            UIVisualEffectView::makeWithEffect(UIBlurEffect::effectWithStyle(blurStyleFor(textFor(e, "style"))), *frame);
        v->setUserInteractionEnabled(false);
        v->layer()->setCornerRadius(cornerFor(e));
        v->setClipsToBounds(true);
        canvas->addSubview(v);
        return true;
    }
    if (type == "border") {
        auto frame = frameOf(e);
        if (!frame) return false;
        Strong<UIView> v = plainView(*frame);
        // The layer draws its border inside the frame, so the clear middle lets earlier elements
        // show through.
        v->setBackgroundColor(UIColor::clearColor());
        v->layer()->setCornerRadius(cornerFor(e));
        v->layer()->setBorderColor(colorFor(e, "color")->CGColor());
        v->layer()->setBorderWidth(clamped(e, "borderW", 0, 100, 0));
        canvas->addSubview(v);
        return true;
    }
    return false;
}

// The script runs to its end or its time limit on the calling thread before anything is drawn. A
// script that timed out yields an empty list, so the old drawing is cleared rather than kept.
static void Canvas_render(LSWidgetCanvasView* self, SEL, NSString* script, double width, double height) {
    self->renderElements(LSWidgetEngine::executeScript(script, width, height));
}

};


OBJC_CLASS_IMPL_WITH(LSWidgetCanvasView, UIView, LSWidgetCanvasViewImpl) {
    objc::class_addMethod(cls, SEL_("renderWithScript:width:height:"), &Canvas_render);
}

void LSWidgetCanvasView::renderWithScript(NSStringArg script, double width, double height) {
    Strong<NSString> s = NSStr(script.isNil() ? std::string_view() : script.view());
    // Sent as a message, so an implementation installed for this selector at run time is used for
    // C++ callers too.
    objc::send<void>(this, SEL_("renderWithScript:width:height:"), s.get(), width, height);
}

// A null list only clears the canvas, and entries that are not dictionaries are skipped. All
// subviews and sublayers are removed, including any that something else added.
void LSWidgetCanvasView::renderElements(Arg<const NSArray> elements) {
    // Works on a snapshot because removal changes the list. Removing a view takes its layer along,
    // so the second loop is left with the line and arc shapes.
    std::vector<Strong<UIView>> views = subviews();
    for (Strong<UIView>& v : views) v->removeFromSuperview();
    std::vector<Strong<CALayer>> layers = layer()->sublayers();
    for (Strong<CALayer>& l : layers) l->removeFromSuperlayer();
    m_drawn = 0;
    for (NSUInteger i = 0; elements && i < elements->count(); ++i) {
        auto* e = objc::as<NSDictionary>(elements->objectAtIndex(i));
        if (e && LSWidgetCanvasViewImpl::drawElement(this, e)) ++m_drawn;
    }
}
