#include "DesktopHost.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "Classes/app/App.h"
#include "Classes/app/PlatformCommands.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "android/NativeMethods.h"
#include "engine/platform/UserDefault.h"

namespace {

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

}  // namespace

DesktopHost::DesktopHost(std::string folder, Print print) : folder_(std::move(folder)), print_(std::move(print)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void DesktopHost::answer(const engine::HostCall& call) {
    if (call.className != PlatformCommands::HOST_CLASS) return;
    const std::string& method = call.methodName;
    if (method == "googleSign") {
        const bool in = boolArg(call, 0);
        pending_.push_back([this, in] { signIn(in); });
    } else if (method == "googleLoadSave" && !call.args.empty()) {
        const int stage = intArg(call, 0), level = intArg(call, 1);
        pending_.push_back([this, stage, level] { sendSummary(stage, level); });
    } else if (method == "googleManualSave") {
        const int stage = intArg(call, 0), level = intArg(call, 1);
        pending_.push_back([this, stage, level] { saveToCloud(stage, level); });
    } else if (method == "googleApplyLoadSave") {
        pending_.push_back([this] { applyCloudSave(); });
    } else if (method == "openMarket") {
        print_(std::string("desktop host: the store page ") + Settings::STORE_URL);
    } else if (method == "openFBPage") {
        print_(std::string("desktop host: the social page ") + Settings::SOCIAL_URL);
    }
}

void DesktopHost::runPending() {
    std::vector<std::function<void()>> answers;
    answers.swap(pending_);
    for (const std::function<void()>& answer : answers) answer();
}

void DesktopHost::signIn(bool in) {
    NativeMethods::setSettings("isGoogleLoggedIn", in ? 1 : 0);
    print_(std::string("desktop host: ") + (in ? "signed in to" : "signed out of") + " the stand-in cloud " + folder_);
    NativeMethods::onGoogleEvent();
}

void DesktopHost::sendSummary(int stage, int level) {
    std::ifstream file(folder_ + SUMMARY_FILE);
    std::string summary, info;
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
    GData::getInstance()->flush();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    std::filesystem::copy_file(engine::UserDefault::getFilePath(), folder_ + SAVE_FILE,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        print_("desktop host: cannot save to the stand-in cloud: " + error.message());
        return;
    }
    std::ofstream(folder_ + SUMMARY_FILE) << stage << "-" << level << "\nSaved from the desktop\n";
    print_("desktop host: saved stage " + std::to_string(stage) + ", level " + std::to_string(level) +
           " to the stand-in cloud " + folder_);
}

void DesktopHost::applyCloudSave() {
    sqlite3* db = nullptr;
    const std::string path = folder_ + SAVE_FILE;
    if (!std::filesystem::exists(path) ||
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        print_("desktop host: no save in the stand-in cloud " + folder_);
        return;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    sqlite3_stmt* rows = nullptr;
    int count = 0;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
            if (!key) continue;
            store->setStringForKey(key, value ? value : "");
            ++count;
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    store->flush();
    // The game reads its state afresh, as after the host restarts it.
    GData::destroyInstance();
    Lang::getInstance()->setLang(GData::getInstance()->getLanguage());
    print_("desktop host: loaded " + std::to_string(count) + " values from the stand-in cloud " + folder_);
    NativeMethods::onGoogleEvent();
}
