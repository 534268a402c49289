#include "android/Startup.h"

#include <memory>

#include "Classes/app/App.h"
#include "Classes/app/PlatformCommands.h"
#include "Classes/app/Settings.h"
#include "engine/base/Log.h"
#include "framework/analytics/EventTracker.h"

#ifdef __ANDROID__
#include <jni.h>
#endif

namespace {

std::unique_ptr<App>& holder() {
    static std::unique_ptr<App> kept;
    return kept;
}

}  // namespace

App* Startup::appInit(void*) {
    engine::log("D/%s: Startup::appInit", LOG_TAG);
    Settings::mobileMode = true;
    Settings::enableCloudSave = true;
    Settings::astarLoadFile = true;

    // The old object goes first: nothing may still reach it once the new
    // one is there (its scene callbacks and tick are gone with it).
    holder().reset();
    holder() = std::make_unique<App>();
    app = holder().get();

    Kerno::EventTracker::getInstance()->setCallback(&PlatformCommands::trackEvent);
    app->setCallback(&PlatformCommands::handle);
    return app;
}

void Startup::shutdown() {
    holder().reset();
    app = nullptr;
}

#ifdef __ANDROID__
extern "C" JNIEXPORT void JNICALL Java_org_murvel_game_GameActivity_nativeAppInit(JNIEnv* env, jclass) {
    Startup::appInit(env);
}
#endif
