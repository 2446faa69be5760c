#include "apps/lustrine-host/HostLaunchShots.h"

#include "host/launcher/HostLaunchSnapshot.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sys/stat.h>

namespace {

/// A snapshot counts as written once it has stayed as it is this long; the
/// extension writes each file whole, so this only waits out a second write.
constexpr double kQuietSeconds = 0.15;
/// One turn of the main loop between looks at the folder.
constexpr double kTurnSeconds = 0.02;

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string newest(const HostSnapshotState& state) {
    auto latest = std::max_element(state.files.begin(), state.files.end(), [](const auto& a, const auto& b) {
        return a.second.modifiedNanoseconds < b.second.modifiedNanoseconds;
    });
    return latest == state.files.end() ? std::string() : latest->first;
}

HostLaunchWait settled(HostLaunchWait::Outcome outcome, const HostSnapshotState& state) {
    HostLaunchWait wait;
    wait.outcome = outcome;
    if (outcome == HostLaunchWait::Outcome::Written || outcome == HostLaunchWait::Outcome::Unchanged)
        wait.snapshot = newest(state);
    return wait;
}

} // namespace

HostSnapshotState HostSnapshotStateOf(const std::string& containerRoot) {
    HostSnapshotState state;
    struct stat st{};
    state.folderExists = ::stat(HostLaunchSnapshotsFolder(containerRoot).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    for (const std::string& path : HostLaunchSnapshotFiles(containerRoot)) {
        if (::stat(path.c_str(), &st) != 0) continue;
        state.files[path] = {static_cast<uintmax_t>(st.st_size), static_cast<uint64_t>(st.st_ino),
                             int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return state;
}

HostLaunchWait HostWaitForLaunchSnapshot(const std::string& containerRoot, const HostSnapshotState& before,
                                         double launchedAt, double settleSeconds, double maxSeconds) {
    using Outcome = HostLaunchWait::Outcome;
    // On the runner's clock, so that the outcome is the same however long
    // the extension's encoding takes in real time.
    const double deadline = CACurrentMediaTime() + maxSeconds;
    HostSnapshotState last = HostSnapshotStateOf(containerRoot);
    double lastChange = last == before ? launchedAt : CACurrentMediaTime();
    for (;;) {
        const double now = CACurrentMediaTime();
        if (now - lastChange >= kQuietSeconds) {
            // Deleting the folder is the extension's last word: nothing
            // writes snapshots after it until the next launch.
            if (!last.folderExists) return settled(Outcome::Removed, last);
            if (!last.files.empty() && last != before) return settled(Outcome::Written, last);
            // An empty folder past the settle time still waits: the
            // extension may be encoding the image it is about to write.
            if (!last.files.empty() && now - launchedAt >= settleSeconds) return settled(Outcome::Unchanged, last);
        }
        if (now >= deadline) return settled(Outcome::TimedOut, last);
        // Under the lockstep clock the turn moves time on once the
        // extension's background work is done, so each look sees whole files.
        if (LSPlatformClockIsVirtual()) LSPlatformAdvanceClock(kTurnSeconds);
        else LSPlatformRunMainLoop(kTurnSeconds);
        HostSnapshotState state = HostSnapshotStateOf(containerRoot);
        if (state != last) {
            last = std::move(state);
            lastChange = CACurrentMediaTime();
        }
    }
}

bool HostWriteLaunchPNG(const std::string& snapshot, const std::string& file, double scale, std::string* error) {
    HostLaunchBitmap bitmap;
    if (!HostReadLaunchSnapshot(snapshot, &bitmap, error)) return false;
    CGImageRef image = CGImageCreateWithRGBA(bitmap.width, bitmap.height, bitmap.rgba.data());
    if (!image) return fail(error, "could not make an image of the snapshot " + snapshot);
    // Snapshots are opaque; saying so keeps the PNG free of an alpha channel.
    if (CGImageRef opaque = CGImageCreateCopyWithAlphaInfo(image, kCGImageAlphaNoneSkipLast)) image = opaque;

    const double screenScale = UIScreen::mainScreen()->scale();
    if (screenScale > 0 && std::abs(scale - screenScale) > 1e-9) {
        const auto width = static_cast<size_t>(std::max(1.0, std::round(bitmap.width * scale / screenScale)));
        const auto height = static_cast<size_t>(std::max(1.0, std::round(bitmap.height * scale / screenScale)));
        image = CGImageCreateScaled(image, width, height);
        if (!image) return fail(error, "could not resize the snapshot " + snapshot);
    }
    std::vector<uint8_t> png = CGImageCreatePNGData(image);
    if (png.empty()) return fail(error, "could not encode the snapshot " + snapshot + " as PNG");

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) return fail(error, "could not write " + file);
    return true;
}
