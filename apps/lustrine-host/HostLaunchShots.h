#pragma once
// The runner's view of the launch image: it lets the launched host run until
// the extension is done with the launch snapshots in the container, then
// shows what the system would show at the next launch, decoded from the
// snapshot file, as a PNG.

#include <cstdint>
#include <map>
#include <string>

/// The snapshot files of a container as they stand: enough to tell that a
/// file was written again, even with the same size.
struct HostSnapshotState {
    struct File {
        uintmax_t size = 0;
        uint64_t inode = 0;
        int64_t modifiedNanoseconds = 0;
        bool operator==(const File&) const = default;
    };
    bool folderExists = false;
    std::map<std::string, File> files;
    bool operator==(const HostSnapshotState&) const = default;
};

HostSnapshotState HostSnapshotStateOf(const std::string& containerRoot);

struct HostLaunchWait {
    enum class Outcome {
        /// A snapshot was written (or rewritten) and has stayed as it is since.
        Written,
        /// The settle time passed with the snapshot that was there before.
        Unchanged,
        /// The snapshots folder is gone: the system draws the host's own
        /// launch screen, there is no themed image to show.
        Removed,
        /// Nothing settled within the bound.
        TimedOut,
    };
    Outcome outcome = Outcome::TimedOut;
    /// The snapshot to show, the newest one; set for Written and Unchanged.
    std::string snapshot;
};

/// How long the runner waits for the extension's launch snapshot, in
/// seconds of the platform clock.
inline constexpr double kHostLaunchWaitSeconds = 20.0;
/// The extension brings the snapshots in line with the theme a couple of
/// seconds after start-up. A snapshot that has not changed once this many
/// seconds of the launch have passed is the one it keeps.
inline constexpr double kHostLaunchSettleSeconds = 4.0;

/// Lets the host run until the launch snapshots of the container have
/// settled: a file differs from `before` and has not changed for a short
/// quiet spell; or `settleSeconds` after `launchedAt` (the platform clock
/// when the host was up) the files are still as in `before`; or the
/// snapshots folder is gone. Gives up after `maxSeconds`. All times are on
/// the platform clock: on a virtual one the wait moves it on in short turns
/// and costs no real time of its own; on the real one it runs the main loop.
HostLaunchWait HostWaitForLaunchSnapshot(const std::string& containerRoot, const HostSnapshotState& before,
                                         double launchedAt, double settleSeconds = kHostLaunchSettleSeconds,
                                         double maxSeconds = kHostLaunchWaitSeconds);

/// Decodes the snapshot at `snapshot` and writes it as a PNG to `file`,
/// resized from the screen's scale to `scale` (the snapshot's own pixels at
/// the screen's scale). Answers false with the reason in `error`.
bool HostWriteLaunchPNG(const std::string& snapshot, const std::string& file, double scale, std::string* error);
