// The methods the host activity calls into the library, as plain functions
// (on Android each is also exported through JNI for the host activity
// class). Setter keys are compared byte-wise and exactly; a key that
// matches nothing changes nothing. Main thread only, no locks.
#pragma once

#include <string>

class NativeMethods {
public:
    /// The rewarded video was watched to the end.
    static void onRewarded();
    static void setRewardedReady(bool ready);
    static void setDieCountSignHelp(int n);
    /// Remote configuration values by key (prices, rewards, intervals).
    static void setConfigData(const std::string& key, int value);
    static void setConfigDataString(const std::string& key, const std::string& value);
    static void setSettings(const std::string& key, int value);
    static void setString(const std::string& key, const std::string& value);
    static void setInteger(const std::string& key, int value);
    static void setBoolean(const std::string& key, bool value);
    static void setIntroBonusCoins(int n);
    static void onGoogleGameLoaded(const std::string& a, const std::string& b, const std::string& c);
    static void onGoogleEvent();
    static void dataClearCache();
    /// Puts the folder in front of the file search paths.
    static void addResourcesPath(const std::string& path);
    /// Takes the folder out of the search paths and purges the resolved-path cache.
    static void removeResourcesPath(const std::string& path);
    /// Accepted; no effect.
    static void overrideGraphics(const std::string& a, const std::string& b);
    static void overrideFile(const std::string& a, const std::string& b);
    static void overrideClear();
};
