#include "lustrine/hooks/loader/LSWatermark.h"

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LSRandom.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/photos/Photos.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIBezierPath.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr double kStartDelay = 1.5;
constexpr double kRetryDelay = 1.0;
constexpr int kLastAttempt = 2;
/// A screenshot's creation date may come a little before the notification.
constexpr double kCreationSlack = 1.0;
/// How many of the newest images a try looks through for the run's screenshots.
constexpr NSUInteger kFetchWindow = 16;

// Main thread only.
bool s_runStarted = false;
/// When the first notification not yet served by a run arrived.
Strong<NSDate> s_pendingSince;
/// The running run's first notification, and the screenshots it has taken on.
Strong<NSDate> s_runSince;
std::set<std::string> s_runTaken;
Strong<UIWindow> s_overlay;

void afterOnMain(double seconds, dispatch_block_t block) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * 1e9)), dispatch_get_main_queue(),
                   std::move(block));
}

bool markingEnabled() {
    LSSettings* s = LSSettings::shared();
    return s->watermarkEnabled() || s->screenshotShellEnabled();
}

/// A name that would step out of its folder counts as no name.
Strong<NSString> fileInFolder(NSString* folder, NSString* name) { return LSPathInFolder(folder, name); }

Strong<UIImage> cachedImage(NSString* folder, NSString* name) {
    Strong<NSString> path = fileInFolder(folder, name);
    return path ? LSCachedImageAtPath(path) : nullptr;
}

CGBlendMode blendModeForIndex(NSInteger index) {
    static constexpr CGBlendMode kModes[12] = {
        kCGBlendModeNormal,    kCGBlendModeDarken,     kCGBlendModeMultiply,   kCGBlendModeColorBurn,
        kCGBlendModeLighten,   kCGBlendModeScreen,     kCGBlendModeColorDodge, kCGBlendModeOverlay,
        kCGBlendModeSoftLight, kCGBlendModeHardLight,  kCGBlendModeDifference, kCGBlendModeExclusion,
    };
    return index >= 1 && index <= 11 ? kModes[index] : kCGBlendModeNormal;
}

double clampedAlpha(NSInteger percent, double floor) {
    return std::max(std::min(static_cast<double>(percent) / 100.0, 1.0), floor);
}

bool nonEmpty(const Strong<NSString>& s) { return s && s->length() > 0; }

/// The watermark layers over the screenshot; nil when no layer was drawn
/// visibly, so that an unchanged copy is never saved.
Strong<UIImage> drawLayers(UIImage* current, CGFloat w, CGFloat h) {
    LSSettings* s = LSSettings::shared();
    Strong<NSString> names[3] = {s->watermarkImageAssetName(), nullptr, nullptr};
    if (s->watermarkRandomEnabled()) {
        if (Strong<NSString> random = LSRandomWatermarkFile(); nonEmpty(random)) names[0] = random;
    }
    const NSInteger count = std::clamp<NSInteger>(s->watermarkLayerCount(), 1, 3);
    if (count >= 2) names[1] = s->watermarkLayer2AssetName();
    if (count >= 3) names[2] = s->watermarkLayer3AssetName();
    const NSInteger opacity[3] = {s->watermarkOpacityPercent(), s->watermarkLayer2OpacityPercent(),
                                  s->watermarkLayer3OpacityPercent()};
    const NSInteger blend[3] = {s->watermarkBlendMode(), s->watermarkLayer2BlendMode(), s->watermarkLayer3BlendMode()};

    Strong<NSString> folder = LSWatermarkFolder();
    Strong<UIImage> layers[3];
    bool visible = false;
    for (NSInteger i = 0; i < count; ++i) {
        if (!nonEmpty(names[i])) continue;
        layers[i] = cachedImage(folder.get(), names[i].get());
        if (layers[i] && clampedAlpha(opacity[i], 0) > 0) visible = true;
    }
    if (!visible) return nullptr;

    const CGRect all = CGRectMake(0, 0, w, h);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), false, 1.0);
    current->drawInRect(all);
    for (NSInteger i = 0; i < count; ++i) {
        if (layers[i]) layers[i]->drawInRect(all, blendModeForIndex(blend[i]), clampedAlpha(opacity[i], 0));
    }
    Strong<UIImage> out = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return out;
}

/// The image inside the shell's window with the shell drawn over it; nil when
/// there is no usable shell.
Strong<UIImage> drawShell(UIImage* current) {
    LSSettings* s = LSSettings::shared();
    Strong<NSString> folder = LSScreenshotAssetsPath()->stringByAppendingPathComponent("Shell");
    Strong<NSString> name = s->shellBgAssetName();
    Strong<UIImage> shell = cachedImage(folder.get(), name.get());
    if (!shell) return nullptr;
    const CGFloat ws = shell->size().width * shell->scale();
    const CGFloat hs = shell->size().height * shell->scale();
    if (ws <= 0 || hs <= 0) return nullptr;

    UIGraphicsBeginImageContextWithOptions(CGSizeMake(ws, hs), false, 1.0);
    const CGFloat top = std::max<CGFloat>(s->shellInsetTop(), 0);
    const CGFloat left = std::max<CGFloat>(s->shellInsetLeft(), 0);
    const CGFloat right = std::max<CGFloat>(s->shellInsetRight(), 0);
    const CGFloat bottom = std::max<CGFloat>(s->shellInsetBottom(), 0);
    const CGRect window =
        CGRectMake(left, top, std::max<CGFloat>(ws - left - right, 1), std::max<CGFloat>(hs - top - bottom, 1));
    const CGFloat radius = static_cast<CGFloat>(s->shellCornerRadius());
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (ctx && radius >= 1) {
        CGContextSaveGState(ctx);
        UIBezierPath::bezierPathWithRoundedRect(window, radius)->addClip();
        current->drawInRect(window);
        CGContextRestoreGState(ctx);
    } else {
        current->drawInRect(window);
    }
    shell->drawInRect(CGRectMake(0, 0, ws, hs));
    Strong<UIImage> out = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return out;
}

/// Composes and saves one screenshot; the original goes in the same change
/// when the user asked for it.
void markScreenshot(Strong<PHAsset> asset, Strong<NSData> data, bool deleteOriginal) {
    if (!data) return;
    Strong<UIImage> shot = UIImage::imageWithData(data);
    if (!shot) return;
    Strong<UIImage> marked = LSComposeWatermark(shot.get());
    if (!marked) return;
    PHPhotoLibrary::sharedPhotoLibrary()->performChanges(
        [marked, asset, deleteOriginal] {
            PHAssetChangeRequest::creationRequestForAssetFromImage(marked);
            if (deleteOriginal) PHAssetChangeRequest::deleteAssets(NSArray::arrayWithObject(asset));
        },
        nullptr);
}

/// The run's screenshots not yet taken on, newest first.
std::vector<Strong<PHAsset>> freshScreenshots() {
    auto options = objc::make<PHFetchOptions>();
    options->setSortDescriptors(NSArray::arrayWithObject(NSSortDescriptor::sortDescriptorWithKey("creationDate", false)));
    options->setFetchLimit(kFetchWindow);
    Strong<PHFetchResult> result = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeImage, options.get());
    std::vector<Strong<PHAsset>> out;
    for (NSUInteger i = 0; result && i < result->count(); ++i) {
        PHAsset* a = result->objectAtIndex(i);
        if (!(a->mediaSubtypes() & PHAssetMediaSubtypePhotoScreenshot) || !a->creationDate()) continue;
        if (a->creationDate()->timeIntervalSinceDate(s_runSince.get()) < -kCreationSlack) continue;
        if (s_runTaken.count(a->localIdentifier()->str())) continue;
        out.emplace_back(a);
    }
    return out;
}

void watermarkRunScreenshots(int attempt) {
    std::vector<Strong<PHAsset>> shots = s_runSince ? freshScreenshots() : std::vector<Strong<PHAsset>>{};
    if (shots.empty()) {
        if (attempt < kLastAttempt) afterOnMain(kRetryDelay, [attempt] { watermarkRunScreenshots(attempt + 1); });
        return;
    }
    const bool deleteOriginal = LSSettings::shared()->watermarkDeleteOriginal();
    auto options = objc::make<PHImageRequestOptions>();
    options->setSynchronous(false);
    options->setDeliveryMode(PHImageRequestOptionsDeliveryModeHighQualityFormat);
    options->setVersion(PHImageRequestOptionsVersionOriginal);
    options->setNetworkAccessAllowed(false);
    for (Strong<PHAsset>& asset : shots) {
        s_runTaken.insert(asset->localIdentifier()->str());
        PHImageManager::defaultManager()->requestImageDataAndOrientationForAsset(
            asset, options.get(), [asset, deleteOriginal](NSData* data, NSString*, int, NSDictionary*) {
                // The library answers on its own queue; the settings and the
                // drawing belong to the main thread.
                Strong<NSData> bytes(data);
                dispatch_async(dispatch_get_main_queue(),
                               [asset, bytes, deleteOriginal] { markScreenshot(asset, bytes, deleteOriginal); });
            });
    }
}

void startScreenshotRun() {
    if (!markingEnabled() || s_runStarted) return;
    s_runStarted = true;
    s_runSince = s_pendingSince ? s_pendingSince : NSDate::date();
    s_pendingSince = nullptr;
    s_runTaken.clear();
    watermarkRunScreenshots(0);
}

void removeOverlay() {
    if (!s_overlay) return;
    s_overlay->setHidden(true);
    s_overlay = nullptr;
}

} // namespace

Strong<NSString> LSWatermarkFolder() { return LSScreenshotAssetsPath()->stringByAppendingPathComponent("Watermark"); }

Strong<NSString> LSRandomWatermarkFile() {
    Strong<NSArray> entries = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(LSWatermarkFolder());
    if (!entries) return nullptr;
    std::vector<Strong<NSString>> pictures;
    for (const Strong<NSObject>& o : entries->objects()) {
        auto* name = dynamic_cast<NSString*>(o.get());
        if (!name) continue;
        const std::string ext = name->pathExtension()->lowercaseString()->str();
        if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "webp") pictures.emplace_back(name);
    }
    if (pictures.empty()) return nullptr;
    return pictures[LSPlatformRandomUniform(static_cast<uint32_t>(pictures.size()))];
}

Strong<UIImage> LSComposeWatermark(UIImage* screenshot) {
    if (!screenshot) return nullptr;
    const CGFloat w = screenshot->size().width * screenshot->scale();
    const CGFloat h = screenshot->size().height * screenshot->scale();
    if (w <= 0 || h <= 0) return nullptr;
    LSSettings* s = LSSettings::shared();
    Strong<UIImage> current(screenshot);
    bool changed = false;
    if (s->watermarkEnabled()) {
        if (Strong<UIImage> layered = drawLayers(current.get(), w, h)) {
            current = layered;
            changed = true;
        }
    }
    if (s->screenshotShellEnabled()) {
        if (Strong<UIImage> framed = drawShell(current.get())) {
            current = framed;
            changed = true;
        }
    }
    return changed ? current : nullptr;
}

void LSHandleScreenshotTaken(NSNotification* /*notification*/) {
    if (!markingEnabled()) return;
    s_runStarted = false;
    if (!s_pendingSince) s_pendingSince = NSDate::date();
    afterOnMain(kStartDelay, [] { startScreenshotRun(); });
}

void LSHandleScreenCaptureChanged(NSNotification* /*notification*/) {
    LSSettings* s = LSSettings::shared();
    const bool captured = UIScreen::mainScreen()->isCaptured();
    if (!s->screenRecordWatermarkEnabled() || !(captured && s->watermarkEnabled())) {
        removeOverlay();
        return;
    }
    if (s_overlay) return;
    Strong<NSString> name = s->watermarkRandomEnabled() ? LSRandomWatermarkFile() : s->watermarkImageAssetName();
    Strong<NSString> folder = LSWatermarkFolder();
    Strong<NSString> path = fileInFolder(folder.get(), name.get());
    if (!path) return;
    Strong<UIImage> image = UIImage::imageWithContentsOfFile(path);
    if (!image) return;
    UIWindowScene* scene = nullptr;
    if (Strong<NSArray> scenes = UIApplication::sharedApplication()->connectedScenes()) {
        for (const Strong<NSObject>& o : scenes->objects()) {
            if ((scene = dynamic_cast<UIWindowScene*>(o.get()))) break;
        }
    }
    if (!scene) return;
    Strong<UIWindow> window = UIWindow::makeWithScene(scene);
    window->setWindowLevel(UIWindowLevelAlert + 100);
    window->setBackgroundColor(UIColor::clearColor());
    window->setUserInteractionEnabled(false);
    window->setHidden(false);
    window->setFrame(UIScreen::mainScreen()->bounds());
    Strong<UIImageView> view = UIImageView::makeWithImage(image);
    view->setFrame(window->bounds());
    view->setContentMode(UIViewContentModeScaleAspectFill);
    view->setAlpha(clampedAlpha(s->watermarkOpacityPercent(), 0.05));
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    window->addSubview(view);
    Strong<UIViewController> root = UIViewController::create<UIViewController>();
    root->view()->setBackgroundColor(UIColor::clearColor());
    root->view()->setUserInteractionEnabled(false);
    window->setRootViewController(root);
    s_overlay = window;
}

UIWindow* LSScreenRecordOverlayWindow() { return s_overlay.get(); }

void LSResetWatermarkForTesting() {
    s_runStarted = false;
    s_pendingSince = nullptr;
    s_runSince = nullptr;
    s_runTaken.clear();
    removeOverlay();
}
