/*
 * Carries calls from the Java host into the game. On Android a JNI export converts its arguments
 * to C++ types and forwards to the NativeMethods function of the same name, which either writes a
 * static in Settings or passes the event to the app object. Keyed setters look their key up in
 * tables of pointers to those statics, so a new plain setting needs only a new table row. Settings
 * can be written before the app object exists, while app events that arrive then are dropped.
 */
#include "android/NativeMethods.h"

#include <cstddef>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#ifdef __ANDROID__
#include <jni.h>
#endif

namespace {

/// Shortest robot battery lifetime the host may set, seconds.
constexpr int MIN_MAGNETA_LIFE_TIME = 1;

// Ties a key to the address of the static it sets, so a match writes straight into Settings.
struct IntKey {
    const char* key;
    int* value;
};

// Keys accepted by setConfigData. The strings are a contract with the host: a renamed key is
// ignored without any message. Values are stored as they come, apart from the two keys that
// setConfigData checks itself.
constexpr IntKey kConfigKeys[] = {
    {"price_food", &Settings::marketPriceFood},
    {"price_fireball", &Settings::marketPriceFireball},
    {"price_battery", &Settings::marketPriceBattery},
    {"price_water", &Settings::marketPriceWater},
    {"price_cemi", &Settings::marketPriceCemi},
    {"price_cp", &Settings::marketPriceCP},
    {"map_reward_coin", &Settings::gameMapCoinsReward},
    {"stage2_boss_hp", &Settings::bossStage2FullHP},
    {"retry_coin_cost", &Settings::retryCPCoinCost},
    {"map_reward_coins_interval", &Settings::gameMapCoinsRewardinterval},
    {"magneta_life_time", &Settings::magnetaLifeTime},
    {"map_reward_coins_stage_min", &Settings::gameMapCoinsRewardStageMin},
};

// Keys accepted by setInteger. The "Settings::" prefix is part of the text to match, so
// "adsStrategy" alone finds nothing.
constexpr IntKey kIntegerKeys[] = {
    {"Settings::marketPriceBomb", &Settings::marketPriceBomb},
    {"Settings::marketPriceShield", &Settings::marketPriceShield},
    {"Settings::marketPoisonPrice", &Settings::marketPoisonPrice},
    {"Settings::adsStrategy", &Settings::adsStrategy},
    {"Settings::failRewardInterval", &Settings::failRewardInterval},
    {"Settings::store1Discount", &Settings::store1Discount},
    {"Settings::store2Discount", &Settings::store2Discount},
};

struct BoolKey {
    const char* key;
    bool* value;
};

constexpr BoolKey kBooleanKeys[] = {
    {"Settings::debug", &Settings::debug},
    {"Settings::bannerReady", &Settings::bannerReady},
    {"Settings::astarZLib", &Settings::astarZLib},
};

// Works for the int and the bool table alike, as both entry types have key and value members. The
// search is linear and stops at the first match, so of two rows with the same key only the first
// would ever be written.
template <typename Entry, size_t N, typename Value>
void assignByKey(const Entry (&table)[N], const std::string& key, Value value) {
    for (const Entry& entry : table) {
        if (key == entry.key) {
            *entry.value = value;
            return;
        }
    }
}

}  // namespace

void NativeMethods::onRewarded() {
    // A reward reported while there is no app object is dropped, not kept for later.
    if (app) app->onRewarded();
}

// Needs no app object; the flag stays in Settings until the host changes it.
void NativeMethods::setRewardedReady(bool ready) { Settings::videoReady = ready; }

void NativeMethods::setDieCountSignHelp(int n) { Settings::dieCountSignHelp = n; }

void NativeMethods::setConfigData(const std::string& key, int value) {
    // Handled apart from the table because its target is a bool and the table holds int pointers;
    // any nonzero value turns it on.
    if (key == "enable_update_check") {
        Settings::enableUpdateCheck = value != 0;
        return;
    }
    // A reward is a gift: a negative one would take coins for a watched video.
    if (key == "map_reward_coin" && value < 0) {
        // Returning before the table lookup keeps the earlier reward. With a reward of 50, a value
        // of -10 leaves 50, while 0 passes the check and is stored.
        engine::log("host config: map_reward_coin %d refused, the reward stays %d", value,
                    Settings::gameMapCoinsReward);
        return;
    }
    // Stores first and corrects after: a magneta_life_time of 0 is written as 0 and then raised to
    // 1, which gives a drain of 100 / 1 = 100 percent a second.
    assignByKey(kConfigKeys, key, value);
    // A full robot battery drains by 100 / lifetime percent a second: a
    // lifetime of 0 or less would drain it at once or fill it.
    if (key == "magneta_life_time" && Settings::magnetaLifeTime < MIN_MAGNETA_LIFE_TIME)
        Settings::magnetaLifeTime = MIN_MAGNETA_LIFE_TIME;
}

void NativeMethods::setConfigDataString(const std::string& key, const std::string& value) {
    if (key == "latest_version") Settings::latestVersion = value;
}

void NativeMethods::setSettings(const std::string& key, int value) {
    // The host sends an int; any nonzero value counts as logged in.
    if (key == "isGoogleLoggedIn") Settings::isGoogleLoggedIn = value != 0;
}

void NativeMethods::setString(const std::string& key, const std::string& value) {
    if (key == "Settings::version") Settings::version = value;
}

void NativeMethods::setInteger(const std::string& key, int value) { assignByKey(kIntegerKeys, key, value); }

void NativeMethods::setBoolean(const std::string& key, bool value) { assignByKey(kBooleanKeys, key, value); }

void NativeMethods::setIntroBonusCoins(int n) {
    // As with the other app calls, a count sent before the app object exists is lost, so the host
    // has to send it afterwards.
    if (app) app->setIntroBonusCoins(n);
}

void NativeMethods::onGoogleGameLoaded(const std::string& a, const std::string& b, const std::string& c) {
    if (app) app->onGoogleGameLoaded(a, b, c);
}

void NativeMethods::onGoogleEvent() {
    if (app) app->onGoogleEvent();
}

void NativeMethods::dataClearCache() { GData::getInstance()->clearCache(); }

void NativeMethods::addResourcesPath(const std::string& path) {
    engine::FileUtils::getInstance()->addSearchPath(path, true);
}

void NativeMethods::removeResourcesPath(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The purge must come second: files already resolved into this folder would otherwise keep
    // their cached paths after the folder has left the list.
    files->removeSearchPath(path);
    files->purgeCachedEntries();
}

// The three override functions stay as empty bodies because the JNI exports below still call them,
// and a Java native method without its export throws UnsatisfiedLinkError when called.
void NativeMethods::overrideGraphics(const std::string&, const std::string&) {}

void NativeMethods::overrideFile(const std::string&, const std::string&) {}

void NativeMethods::overrideClear() {}

#ifdef __ANDROID__

namespace {

/// The string's modified UTF-8 bytes, copied; the JNI buffer is released.
std::string jstring2string(JNIEnv* env, jstring text) {
    // GetStringUTFChars must not be given a null reference, so a null Java string becomes an empty
    // one and reaches the setters as such.
    if (!text) return {};
    const char* bytes = env->GetStringUTFChars(text, nullptr);
    // Null here means the VM could not provide the buffer; there is nothing to release then.
    if (!bytes) return {};
    // The copy has to be made before the release, after which bytes is no longer valid.
    std::string copy(bytes);
    env->ReleaseStringUTFChars(text, bytes);
    return copy;
}

}  // namespace

// JNI finds a native method by its symbol name, built from package, class and method. Renaming or
// moving the Java class therefore means changing this prefix, and the name argument must equal the
// Java method's name.
#define MURVEL_NATIVE(name) JNIEXPORT void JNICALL Java_org_murvel_game_GameActivity_##name

extern "C" {

MURVEL_NATIVE(onRewarded)(JNIEnv*, jclass) { NativeMethods::onRewarded(); }
// A jboolean is an unsigned 8-bit integer, so it is compared with 0 to get a bool.
MURVEL_NATIVE(setRewardedReady)(JNIEnv*, jclass, jboolean ready) { NativeMethods::setRewardedReady(ready != 0); }
MURVEL_NATIVE(setDieCountSignHelp)(JNIEnv*, jclass, jint n) { NativeMethods::setDieCountSignHelp(n); }
// The second parameter is a jclass because the Java methods are static. The string is converted
// into a temporary that lives until the forwarded call returns.
MURVEL_NATIVE(setConfigData)(JNIEnv* env, jclass, jstring key, jint value) {
    NativeMethods::setConfigData(jstring2string(env, key), value);
}
MURVEL_NATIVE(setConfigDataString)(JNIEnv* env, jclass, jstring key, jstring value) {
    NativeMethods::setConfigDataString(jstring2string(env, key), jstring2string(env, value));
}
MURVEL_NATIVE(setSettings)(JNIEnv* env, jclass, jstring key, jint value) {
    NativeMethods::setSettings(jstring2string(env, key), value);
}
MURVEL_NATIVE(setString)(JNIEnv* env, jclass, jstring key, jstring value) {
    NativeMethods::setString(jstring2string(env, key), jstring2string(env, value));
}
MURVEL_NATIVE(setInteger)(JNIEnv* env, jclass, jstring key, jint value) {
    NativeMethods::setInteger(jstring2string(env, key), value);
}
MURVEL_NATIVE(setBoolean)(JNIEnv* env, jclass, jstring key, jboolean value) {
    NativeMethods::setBoolean(jstring2string(env, key), value != 0);
}
MURVEL_NATIVE(setIntroBonusCoins)(JNIEnv*, jclass, jint n) { NativeMethods::setIntroBonusCoins(n); }
// The three strings go through in the order received; a null one arrives as an empty string.
MURVEL_NATIVE(onGoogleGameLoaded)(JNIEnv* env, jclass, jstring a, jstring b, jstring c) {
    NativeMethods::onGoogleGameLoaded(jstring2string(env, a), jstring2string(env, b), jstring2string(env, c));
}
MURVEL_NATIVE(onGoogleEvent)(JNIEnv*, jclass) { NativeMethods::onGoogleEvent(); }
MURVEL_NATIVE(dataClearCache)(JNIEnv*, jclass) { NativeMethods::dataClearCache(); }
MURVEL_NATIVE(addResourcesPath)(JNIEnv* env, jclass, jstring path) {
    NativeMethods::addResourcesPath(jstring2string(env, path));
}
MURVEL_NATIVE(removeResourcesPath)(JNIEnv* env, jclass, jstring path) {
    NativeMethods::removeResourcesPath(jstring2string(env, path));
}
// The arguments are converted and then go unused, as the target has an empty body.
MURVEL_NATIVE(overrideGraphics)(JNIEnv* env, jclass, jstring a, jstring b) {
    NativeMethods::overrideGraphics(jstring2string(env, a), jstring2string(env, b));
}
MURVEL_NATIVE(overrideFile)(JNIEnv* env, jclass, jstring a, jstring b) {
    NativeMethods::overrideFile(jstring2string(env, a), jstring2string(env, b));
}
MURVEL_NATIVE(overrideClear)(JNIEnv*, jclass) { NativeMethods::overrideClear(); }

}  // extern "C"

#undef MURVEL_NATIVE

#endif  // __ANDROID__
