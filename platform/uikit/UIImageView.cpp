/*
 * Chooses the bitmap an image view's layer shows and registers the runtime methods that change the
 * choice. The image and highlight setters store their value, then updateLayerContents picks the
 * image, starts or stops the frame clock and fills the layer; tint, trait and window changes lead
 * there too. While the clock runs, advanceFrame turns the time since m_animationStart into a frame
 * index and refills the layer when the index moves.
 */
#include "platform/uikit/UIImageView.h"

#include <cmath>

struct UIImageViewImpl {
    static void UIImageView_setupClass(Class cls);

/// The frames that play now: the explicit animation images while animating,
/// else those of an animated image.
static const std::vector<Strong<UIImage>>* playingFrames(const UIImageView* self) {
    if (self->m_animating && !self->m_animationImages.empty()) return &self->m_animationImages;
    UIImage* still = self->m_highlighted && self->m_highlightedImage ? self->m_highlightedImage.get() : self->m_image.get();
    // An image with a single frame counts as still, so it needs no clock. The null result below is
    // what makes updateLayerContents stop the clock.
    if (still && still->images().size() > 1) return &still->images();
    return nullptr;
}

// Seconds for one pass over the frames. The list's address tells which source is playing, so pass
// on the pointer from playingFrames, not a copy. Without a positive duration each frame gets 1/30
// s: 12 frames take 0.4 s.
static double framesDuration(const UIImageView* self, const std::vector<Strong<UIImage>>& frames) {
    if (&frames == &self->m_animationImages) {
        return self->m_animationDuration > 0 ? self->m_animationDuration : frames.size() / 30.0;
    }
    UIImage* still = self->m_highlighted && self->m_highlightedImage ? self->m_highlightedImage.get() : self->m_image.get();
    double d = still ? still->duration() : 0;
    return d > 0 ? d : frames.size() / 30.0;
}

static Strong<UIView> ImageView_initWithFrame(UIImageView* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UIImageView::class_(), SEL_("initWithFrame:"), frame);
    // Set after the superclass initializer, so that its setup can't switch touches back on.
    if (v) self->m_userInteractionEnabled = false;
    return v;
}

// Sends initWithFrame: as a message, so a subclass's override runs as well. The image goes to the
// object that call returned, which need not be self. A null image gives a zero frame.
static Strong<UIImageView> ImageView_initWithImage(UIImageView* self, SEL, UIImage* image) {
    CGRect frame = image ? CGRect{CGPointZero, image->size()} : CGRectZero;
    Strong<UIView> v = objc::send<Strong<UIView>>(self, SEL_("initWithFrame:"), frame);
    auto* iv = objc::as<UIImageView>(v.get());
    if (!iv) return nullptr;
    iv->setImage(image);
    return Strong<UIImageView>(iv);
}

static UIImage* ImageView_image(UIImageView* self, SEL) { return self->m_image.get(); }
static void ImageView_setImage(UIImageView* self, SEL, UIImage* image) {
    // Setting the same image again must not restart its animation.
    if (self->m_image.get() == image) return;
    self->m_image = image;
    // Index and start time restart together. If animation images are playing, their sequence and
    // repeat count begin again too.
    self->m_frameIndex = 0;
    self->m_animationStart = CACurrentMediaTime();
    self->updateLayerContents();
    self->invalidateIntrinsicContentSize();
}
static UIImage* ImageView_highlightedImage(UIImageView* self, SEL) { return self->m_highlightedImage.get(); }
static void ImageView_setHighlightedImage(UIImageView* self, SEL, UIImage* image) {
    self->m_highlightedImage = image;
    self->updateLayerContents();
}
static bool ImageView_isHighlighted(UIImageView* self, SEL) { return self->m_highlighted; }
static void ImageView_setHighlighted(UIImageView* self, SEL, bool h) {
    if (self->m_highlighted == h) return;
    self->m_highlighted = h;
    self->updateLayerContents();
}

static void ImageView_startAnimating(UIImageView* self, SEL) {
    // An empty list never sets m_animating. A second call while animating starts over from frame
    // 0.
    if (self->m_animationImages.empty()) return;
    // Must precede updateLayerContents, which finds the frames to play through this flag.
    self->m_animating = true;
    self->m_frameIndex = 0;
    self->m_animationStart = CACurrentMediaTime();
    self->updateLayerContents();
}
static void ImageView_stopAnimating(UIImageView* self, SEL) {
    if (!self->m_animating) return;
    self->m_animating = false;
    self->m_frameIndex = 0;
    // With the flag cleared this falls back to the still image. The clock stops unless that image
    // has frames of its own.
    self->updateLayerContents();
}
static bool ImageView_isAnimating(UIImageView* self, SEL) { return self->m_animating; }

// The proposed size is ignored; the answer is the displayed image's own size, or zero without one.
static CGSize ImageView_sizeThatFits(UIImageView* self, SEL, CGSize) {
    UIImage* img = self->displayedImage();
    return img ? img->size() : CGSizeZero;
}
static CGSize ImageView_intrinsicContentSize(UIImageView* self, SEL) {
    UIImage* img = self->displayedImage();
    // No metric, rather than zero, leaves the size of an empty view to its other constraints.
    if (!img) return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
    return img->size();
}

static void ImageView_tintColorDidChange(UIImageView* self, SEL) {
    objc::sendSuper<void>(self, UIImageView::class_(), SEL_("tintColorDidChange"));
    // The tint is drawn into a template image's bitmap, so a new tint needs a new bitmap.
    self->updateLayerContents();
}
static void ImageView_traitCollectionDidChange(UIImageView* self, SEL, UITraitCollection* previous) {
    objc::sendSuper<void>(self, UIImageView::class_(), SEL_("traitCollectionDidChange:"), previous);
    self->updateLayerContents();
}
static void ImageView_didMoveToWindow(UIImageView* self, SEL) {
    objc::sendSuper<void>(self, UIImageView::class_(), SEL_("didMoveToWindow"));
    // The inherited tint may differ in the new place.
    self->updateLayerContents();
}

};

// Binds the selectors to the functions above. Keep their argument and return types in step with
// the objc::send calls in the header.
OBJC_CLASS_IMPL_WITH(UIImageView, UIView, UIImageViewImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &ImageView_initWithFrame);
    objc::class_addMethod(cls, SEL_("initWithImage:"), &ImageView_initWithImage);
    objc::class_addMethod(cls, SEL_("image"), &ImageView_image);
    objc::class_addMethod(cls, SEL_("setImage:"), &ImageView_setImage);
    objc::class_addMethod(cls, SEL_("highlightedImage"), &ImageView_highlightedImage);
    objc::class_addMethod(cls, SEL_("setHighlightedImage:"), &ImageView_setHighlightedImage);
    objc::class_addMethod(cls, SEL_("isHighlighted"), &ImageView_isHighlighted);
    objc::class_addMethod(cls, SEL_("setHighlighted:"), &ImageView_setHighlighted);
    objc::class_addMethod(cls, SEL_("startAnimating"), &ImageView_startAnimating);
    objc::class_addMethod(cls, SEL_("stopAnimating"), &ImageView_stopAnimating);
    objc::class_addMethod(cls, SEL_("isAnimating"), &ImageView_isAnimating);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &ImageView_sizeThatFits);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), &ImageView_intrinsicContentSize);
    objc::class_addMethod(cls, SEL_("tintColorDidChange"), &ImageView_tintColorDidChange);
    objc::class_addMethod(cls, SEL_("traitCollectionDidChange:"), &ImageView_traitCollectionDidChange);
    objc::class_addMethod(cls, SEL_("didMoveToWindow"), &ImageView_didMoveToWindow);
    objc::class_addIvar(cls, "_image", &UIImageView::m_image);
}

// The clock holds the view only weakly, but its callback would stay registered without this.
UIImageView::~UIImageView() { stopFrameClock(); }

Strong<UIImageView> UIImageView::makeWithImage(Arg<UIImage> image) {
    Strong<NSObject> obj = objc::class_createInstance(UIImageView::class_());
    auto* iv = objc::as<UIImageView>(obj.get());
    return iv ? iv->initWithImage(image) : nullptr;
}

void UIImageView::setAnimationImages(std::vector<Strong<UIImage>> images) {
    m_animationImages = std::move(images);
    // Either branch refreshes the layer, as stopAnimating does so itself.
    if (m_animationImages.empty() && m_animating) stopAnimating();
    else updateLayerContents();
}

// Elements that are not images are dropped, which also changes the timing: five elements with one
// string among them play as four frames. A null array empties the list.
void UIImageView::setAnimationImages(const NSArray* images) {
    std::vector<Strong<UIImage>> out;
    if (images)
        for (const Strong<NSObject>& o : *images)
            if (auto* img = dynamic_cast<UIImage*>(o.get())) out.emplace_back(img);
    setAnimationImages(std::move(out));
}

UIImage* UIImageView::displayedImage() const {
    // The index can be left over from a longer list: 7 with three frames gives the last, 2.
    // playingFrames never returns an empty list, so size() - 1 can't wrap round.
    if (const auto* frames = UIImageViewImpl::playingFrames(this)) return (*frames)[std::min(m_frameIndex, frames->size() - 1)].get();
    if (m_highlighted && m_highlightedImage) return m_highlightedImage.get();
    return m_image.get();
}

void UIImageView::updateLayerContents() {
    CALayer* l = layer();
    // Both calls do nothing when the clock is already in the wanted state, so each update may
    // repeat them.
    if (UIImageViewImpl::playingFrames(this)) startFrameClock();
    else stopFrameClock();
    UIImage* img = displayedImage();
    if (!img) {
        l->setContents(CGImageRef());
        return;
    }
    CGImageRef bitmap;
    if (img->drawsAsTemplate()) {
        UIColor* tint = tintColor();
        Strong<UIColor> resolved = tint ? tint->resolvedColorWithTraitCollection(traitCollection()) : nullptr;
        bitmap = img->tintedCGImage(resolved ? resolved.get() : UIColor::tintColor());
    } else {
        bitmap = img->renderedCGImage();
    }
    l->setContents(bitmap);
    l->setContentsScale(img->scale());
    CGSize s = img->size();
    // A zero side would divide by zero below.
    if (img->isResizable() && s.width > 0 && s.height > 0) {
        // contentsCenter is in fractions of the image. A 20 x 20 image with insets of 8 gives
        // (0.4, 0.4, 0.2, 0.2). With insets of 10 at scale 2 the middle is 0.5 points, so 0.025
        // wide.
        UIEdgeInsets c = img->capInsets();
        CGFloat w = std::max(0.0, s.width - c.left - c.right);
        CGFloat h = std::max(0.0, s.height - c.top - c.bottom);
        // A zero-sized middle still needs a sliver to stretch.
        l->setContentsCenter(CGRectMake(c.left / s.width, c.top / s.height, std::max(w, 1.0 / img->scale()) / s.width,
                                        std::max(h, 1.0 / img->scale()) / s.height));
    } else {
        // Resets what an earlier resizable image may have left in the layer.
        l->setContentsCenter(CGRectMake(0, 0, 1, 1));
    }
}

void UIImageView::startFrameClock() {
    if (m_frameCallback) return;
    // A strong capture would let the clock keep the view alive, and the destructor that removes
    // the callback would not run.
    Weak<UIImageView> weak(this);
    m_frameCallback = LSPlatformAddFrameCallback(
        [weak](CFTimeInterval now) {
            if (Strong<UIImageView> self = weak.lock()) self->advanceFrame(now);
        },
        30);
}

void UIImageView::stopFrameClock() {
    if (!m_frameCallback) return;
    LSPlatformRemoveFrameCallback(m_frameCallback);
    m_frameCallback = 0;
}

void UIImageView::advanceFrame(CFTimeInterval now) {
    const auto* frames = UIImageViewImpl::playingFrames(this);
    if (!frames) {
        stopFrameClock();
        return;
    }
    double total = UIImageViewImpl::framesDuration(this, *frames);
    // A tick stamped before the start counts as zero; a negative value can't be cast to an index.
    double elapsed = std::max(0.0, now - m_animationStart);
    bool explicitAnimation = frames == &m_animationImages;
    // Only explicit animations end by count: 2 s a pass and a count of 3 stop at 6 s.
    if (explicitAnimation && m_animationRepeatCount > 0 && elapsed >= total * m_animationRepeatCount) {
        stopAnimating();
        return;
    }
    // Four frames over 2 s get 0.5 s each. At 3.2 s the pass is at 1.2 s, and 1.2 / 0.5 gives
    // frame 2. The modulo catches a quotient that rounds up to the frame count.
    double per = total / frames->size();
    size_t index = per > 0 ? static_cast<size_t>(std::fmod(elapsed, total) / per) % frames->size() : 0;
    if (index == m_frameIndex) return;
    m_frameIndex = index;
    updateLayerContents();
}
