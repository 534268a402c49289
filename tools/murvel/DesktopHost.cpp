/*
 * Plays the Android host's part for sign-in, cloud saves and page links. The bridge's calls enter
 * through answer, which turns those that report back to the game into closures in pending_, and
 * runPending executes them between frames in the order asked. The cloud is two files in folder_:
 * saveToCloud writes both, sendSummary reads the summary and applyCloudSave reads the store.
 * Results return to the game through NativeMethods, and progress lines go to print_.
 */
#include "DesktopHost.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "Classes/app/App.h"
#include "Classes/app/PlatformCommands.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "android/NativeMethods.h"
#include "engine/platform/UserDefault.h"
#include "framework/data/GameData.h"

namespace {

// A missing argument and one of another type both give 0, so a malformed call cannot throw from
// std::get.
int intArg(const engine::HostCall& call, size_t index) {
    if (index >= call.args.size()) return 0;
    if (const int* value = std::get_if<int>(&call.args[index])) return *value;
    return 0;
}

bool boolArg(const engine::HostCall& call, size_t index) {
    if (index >= call.args.size()) return false;
    if (const bool* value = std::get_if<bool>(&call.args[index])) return *value;
    return false;
}

/// Why a cloud file is not taken as a save; empty for a store.
std::string refusal(const engine::UserDefault::FileCheck& check) {
    using Kind = engine::UserDefault::FileKind;
    // An empty result means accepted, which applyCloudSave relies on when it goes on to the value
    // checks.
    switch (check.kind) {
        case Kind::Store:
            return {};
        case Kind::Missing:
            return "it is not there";
        case Kind::Empty:
            return "it is empty";
        case Kind::Damaged:
            return "it is damaged: " + check.detail;
        case Kind::Foreign:
            return "it is a database of another program: it holds " + check.detail;
        case Kind::NotStore:
            return check.detail;
        case Kind::Busy:
            return "another program holds it: " + check.detail;
        case Kind::NoAccess:
            return "permission denied: " + check.detail;
        case Kind::NotRegular:
            return "it is " + check.detail + ", not a regular file";
        case Kind::Unreadable:
            return check.detail;
    }
    return check.detail;
}

}  // namespace

DesktopHost::DesktopHost(std::string folder, Print print) : folder_(std::move(folder)), print_(std::move(print)) {
    // File names are appended directly, so "cloud" becomes "cloud/" and then "cloud/save.sqlite".
    // An empty folder stays empty, because a slash alone would point at the filesystem root.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void DesktopHost::answer(const engine::HostCall& call) {
    // Calls to other host classes get no answer here.
    if (call.className != PlatformCommands::HOST_CLASS) return;
    const std::string& method = call.methodName;
    if (method == "googleSign") {
        const bool in = boolArg(call, 0);
        // The closure holds the value and not the call, which is only a reference and may be gone
        // when runPending executes it.
        pending_.push_back([this, in] { signIn(in); });
    } else if (method == "googleLoadSave" && !call.args.empty()) {
        // The progress is read at the time of the request, so the answer reports that stage and
        // level even if the game has moved on by the end of the frame.
        const int stage = intArg(call, 0), level = intArg(call, 1);
        pending_.push_back([this, stage, level] { sendSummary(stage, level); });
    } else if (method == "googleManualSave") {
        const int stage = intArg(call, 0), level = intArg(call, 1);
        pending_.push_back([this, stage, level] { saveToCloud(stage, level); });
    } else if (method == "googleApplyLoadSave") {
        pending_.push_back([this] { applyCloudSave(); });
    } else if (method == "openMarket") {
        // Printed at once and not queued, since nothing is sent back into the game.
        print_(std::string("desktop host: the store page ") + Settings::STORE_URL);
    } else if (method == "openFBPage") {
        print_(std::string("desktop host: the social page ") + Settings::SOCIAL_URL);
    }
}

void DesktopHost::runPending() {
    std::vector<std::function<void()>> answers;
    // Swapping first leaves pending_ empty while the answers run. A call the game makes in
    // response is queued for the next runPending, and its push_back cannot invalidate this loop.
    answers.swap(pending_);
    for (const std::function<void()>& answer : answers) answer();
}

void DesktopHost::signIn(bool in) {
    // Stored before onGoogleEvent, so whatever that event sets off finds the new state.
    NativeMethods::setSettings("isGoogleLoggedIn", in ? 1 : 0);
    print_(std::string("desktop host: ") + (in ? "signed in to" : "signed out of") + " the stand-in cloud " + folder_);
    NativeMethods::onGoogleEvent();
}

void DesktopHost::sendSummary(int stage, int level) {
    std::ifstream file(folder_ + SUMMARY_FILE);
    std::string summary, info;
    // A file without a first line counts as an empty cloud, just like a missing one.
    if (!file || !std::getline(file, summary)) {
        // An empty cloud is level with the device, so its progress can be saved.
        summary = std::to_string(stage) + "-" + std::to_string(level);
        info = "No cloud save yet";
    } else {
        std::getline(file, info);
    }
    print_("desktop host: cloud summary \"" + summary + "\"");
    NativeMethods::onGoogleGameLoaded(summary, "", info);
}

void DesktopHost::saveToCloud(int stage, int level) {
    // The copy below is made from the file on disk, so progress still held in memory has to reach
    // it first.
    GData::getInstance()->flush();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // copy_file sets error anew, so the check below judges the copy alone; if the folder could not
    // be made, the copy fails as well.
    std::filesystem::copy_file(engine::UserDefault::getFilePath(), folder_ + SAVE_FILE,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        print_("desktop host: cannot save to the stand-in cloud: " + error.message());
        return;
    }
    // Written only after the copy succeeded, so a failed save leaves the old summary in place.
    // Stage 3, level 12 gives "3-12" as the first line and the note as the second, the two lines
    // sendSummary reads.
    std::ofstream(folder_ + SUMMARY_FILE) << stage << "-" << level << "\nSaved from the desktop\n";
    print_("desktop host: saved stage " + std::to_string(stage) + ", level " + std::to_string(level) +
           " to the stand-in cloud " + folder_);
}

void DesktopHost::applyCloudSave() {
    const std::string path = folder_ + SAVE_FILE;
    std::map<std::string, std::string> rows;
    const engine::UserDefault::FileCheck check = engine::UserDefault::readStoreFile(path, CLOUD_BUSY_WAIT_MS, &rows);
    if (check.kind == engine::UserDefault::FileKind::Missing) {
        print_("desktop host: no save in the stand-in cloud " + folder_);
        return;
    }
    // Taken whole or not at all: a value that fails its check would make
    // the game reset the save it was copied into.
    std::string why = refusal(check);
    if (why.empty()) {
        // Checked on the rows in memory, before any of them reaches the device's store.
        const std::string failed = GData::getInstance()->getGameData()->failedCheck(rows);
        if (!failed.empty()) why = "its saved value " + failed + " fails its check";
    }
    if (!why.empty()) {
        print_("desktop host: the save in the stand-in cloud " + path + " is refused (" + why +
               "); the save on this device is left as it was");
        return;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const auto& [key, value] : rows) store->setStringForKey(key, value);
    store->flush();
    // The game reads its state afresh, as after the host restarts it.
    GData::destroyInstance();
    // The loaded save may hold another language, so it is read from the new GData and set before
    // the game is told.
    Lang::getInstance()->setLang(GData::getInstance()->getLanguage());
    print_("desktop host: loaded " + std::to_string(rows.size()) + " values from the stand-in cloud " + folder_);
    NativeMethods::onGoogleEvent();
}
