#include "lustrine/settings/LSRestartSequence.h"

#include "lustrine/settings/LSHostExit.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIViewAnimation.h"

#include <memory>

void LSAfter(double seconds, dispatch_block_t work) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(work));
}

void LSExitOnce::operator()() {
    if (!done.exchange(true)) LSExitHostForRestart();
}

Strong<UIView> LSRestartOverlay(UIWindow* window) {
    Strong<UIView> overlay = UIView::make(window->bounds());
    overlay->setBackgroundColor(UIColor::blackColor());
    overlay->setAlpha(0);
    window->addSubview(overlay.get());
    return overlay;
}

Strong<UIImageView> LSRestartIcon(const char* imageName, CGPoint centre) {
    Strong<UIImageView> icon = UIView::make<UIImageView>(CGRectMake(centre.x - 30, centre.y - 30, 60, 60));
    icon->setImage(UIImage::imageNamed(imageName));
    icon->layer()->setCornerRadius(13);
    icon->setClipsToBounds(true);
    icon->setAlpha(0);
    return icon;
}

Strong<UILabel> LSRestartStatusLabel(const CGRect& frame, const char* text) {
    Strong<UILabel> label = UIView::make<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(13, UIFontWeightMedium));
    label->setTextColor(UIColor::colorWithWhite(1, 0.6));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setAlpha(0);
    return label;
}

namespace {

/// The state one sequence's steps share; touched on the main queue only,
/// except the launch-ready flag, which a rebuild may set from its queue.
struct SequenceRun {
    std::atomic<bool> launchReady{false};
    bool stopped = false;
};

} // namespace

void LSRunRestartSequence(UIWindow* window, LSRestartSequence sequence) {
    Strong<UIView> overlay = LSRestartOverlay(window);
    if (sequence.overlayTag != 0) overlay->setTag(sequence.overlayTag);
    const CGPoint centre = overlay->center();
    Strong<UIImageView> icon = LSRestartIcon(sequence.iconName, CGPointMake(centre.x, centre.y - 40));
    overlay->addSubview(icon.get());
    Strong<UIView> track = UIView::make(CGRectMake(centre.x - 100, CGRectGetMaxY(icon->frame()) + 24, 200, 4));
    track->setBackgroundColor(UIColor::colorWithWhite(1, 0.15));
    track->layer()->setCornerRadius(2);
    track->setClipsToBounds(true);
    track->setAlpha(0);
    Strong<UIView> fill = UIView::make(CGRectMake(0, 0, 0, 4));
    fill->setBackgroundColor(UIColor::whiteColor());
    fill->layer()->setCornerRadius(2);
    track->addSubview(fill.get());
    overlay->addSubview(track.get());
    Strong<UILabel> status = LSRestartStatusLabel(
        CGRectMake(0, CGRectGetMaxY(track->frame()) + 16, overlay->bounds().size.width, 20), sequence.statusText);
    overlay->addSubview(status.get());

    auto run = std::make_shared<SequenceRun>();
    auto exitOnce = std::make_shared<LSExitOnce>();
    auto grow = [fill](CGFloat width, double duration, UIViewAnimationOptions options) {
        UIViewAnimation::animateWithDuration(duration, 0, options, [fill, width] { fill->setFrame(CGRectMake(0, 0, width, 4)); },
                                             nullptr);
    };
    // Each step runs only while the sequence goes on.
    auto step = [run](double at, std::function<void()> work) {
        LSAfter(at, [run, work = std::move(work)] {
            if (!run->stopped) work();
        });
    };

    UIViewAnimation::animateWithDuration(0.3, [overlay, icon, track, status] {
        overlay->setAlpha(1);
        icon->setAlpha(1);
        track->setAlpha(1);
        status->setAlpha(1);
    });
    step(0.1, [grow] { grow(60, 0.5, UIViewAnimationOptionCurveEaseOut); });
    step(0.5, [activate = std::move(sequence.activate), run, overlay, grow] {
        if (activate && !activate([run] { run->launchReady.store(true); })) {
            run->stopped = true;
            overlay->removeFromSuperview();
            return;
        }
        grow(140, 0.5, 0);
    });
    step(1.2, [grow] { grow(200, 0.4, 0); });
    step(1.8, [status, text = sequence.doneText] { status->setText(text); });
    step(2.2, [status, track, text = sequence.restartingText] {
        status->setText(text);
        UIViewAnimation::animateWithDuration(0.3, [track] { track->setAlpha(0); });
    });
    step(2.8, [icon, status, run, exitOnce, lateWait = sequence.lateLaunchImageWait,
               beforeExit = std::move(sequence.beforeExit)] {
        UIViewAnimation::animateWithDuration(
            0.3,
            [icon, status] {
                icon->setAlpha(0);
                status->setAlpha(0);
            },
            [run, exitOnce, lateWait, beforeExit](bool) {
                // A launch image still being built is abandoned after the
                // longer wait; the next start brings it in line.
                const double wait = run->launchReady.load() ? 0 : lateWait;
                if (!beforeExit) {
                    LSAfter(wait + 0.2, [exitOnce] { (*exitOnce)(); });
                    return;
                }
                LSAfter(wait, [beforeExit, exitOnce] {
                    beforeExit();
                    LSAfter(0.2, [exitOnce] { (*exitOnce)(); });
                });
            });
    });
}
