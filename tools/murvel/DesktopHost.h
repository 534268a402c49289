// What murvel answers in place of the Android host, so that the title's
// requests can be tried on the desktop: sign-in and sign-out change the
// signed-in setting and rebuild the title as the host's sign-in event does;
// the cloud save is a local folder standing in for the cloud (a copy of the
// save store and its "stage-level" summary; a copy that is not a whole store
// of this game, or whose checked values fail their checks, is refused and
// nothing is written); the store and social pages are printed with their
// fixed addresses.
//
// Answers wait until the frame is over (`runPending`), as the host's answers
// arrive later on a device: the game is never re-entered from inside one of
// its own calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

class DesktopHost {
public:
    using Print = std::function<void(const std::string& line)>;

    static constexpr const char* SUMMARY_FILE = "summary.txt";
    static constexpr const char* SAVE_FILE = "save.sqlite";
    /// How long a cloud file's read waits for another program's lock (ms).
    static constexpr int CLOUD_BUSY_WAIT_MS = 1000;

    /// `folder` stands in for the cloud (made when first written).
    DesktopHost(std::string folder, Print print);

    /// For the host bridge's answerer: queues the answer of a call.
    void answer(const engine::HostCall& call);
    /// Carries out the queued answers.
    void runPending();

    const std::string& getFolder() const { return folder_; }

private:
    void signIn(bool in);
    /// The stored summary, or the device's own progress for an empty cloud.
    void sendSummary(int stage, int level);
    void saveToCloud(int stage, int level);
    void applyCloudSave();

    std::string folder_;
    Print print_;
    std::vector<std::function<void()>> pending_;
};
