/*
 * Exercises Media, the player that starts sounds and music tracks from two folders and fades the
 * tracks frame by frame. A test registers files, calls the player and runs frames on the headless
 * driver; it then compares the player's records with the engine's state, volume and call log.
 * Listeners are told when a track that does not loop ends, and the fixture's recording listener
 * collects those ids. The engine is static and outlives a player, so late callbacks and leftover
 * state matter here.
 */
#include "framework/audio/Media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "tests/framework/audio/AudioFixture.h"

namespace {

using engine::AudioEngine;
using State = engine::AudioEngine::AudioState;

// One frame at 60 per second. Fades move by this much time per frame, so run times below are
// chosen to stop just before or just after a limit.
constexpr float DT = 1.0f / 60;

class MediaTest : public AudioFixture {
protected:
    // Registers the listener for all tests, so that an unexpected report shows up as an extra id.
    MediaTest() {
        media = std::make_unique<Media>("sounds", "musics");
        media->addListener(&listener);
    }

    // Looks the track up afresh on each use, because a track that ends leaves the player's list
    // and a kept pointer would dangle.
    MusicTrack* track(const std::string& name) { return media->getPlayingMusic(name); }

    std::unique_ptr<Media> media;
    RecordingListener listener;
};

TEST_F(MediaTest, SoundPathsFallBackFromMissingOggToMp3Only) {
    addFile("sounds/here.ogg");
    addPlayableOnly("sounds/gone.mp3");
    addPlayableOnly("sounds/Loud.OGG");
    struct Row {
        const char* name;
        const char* played;
    } rows[] = {
        {"here.ogg", "sounds/here.ogg"},    // found: left alone
        {"gone.ogg", "sounds/gone.mp3"},    // missing .ogg: .mp3
        {"Loud.OGG", "sounds/Loud.OGG"},    // the extension test is case-sensitive
        {"dir.ogg/x", "sounds/dir.ogg/x"},  // only the text after the last dot counts
        {"a.wav", "sounds/a.wav"},          // other missing files are passed on
    };
    for (const Row& row : rows) {
        // Clearing per row makes the count of 1 belong to this name alone. The path can be checked
        // even for files that do not play, since the attempt is logged too.
        AudioEngine::clearCallLog();
        media->playSound(row.name, 1, 0);
        EXPECT_EQ(countLogged(std::string("play2d ") + row.played), 1u) << row.name;
    }
    // Nobody checks that the .mp3 exists.
    std::string path = "musics/gone.ogg";
    // Rewrites the string in place; no musics/gone.mp3 was registered, yet the name still changes.
    media->checkFile(path);
    EXPECT_EQ(path, "musics/gone.mp3");
}

TEST_F(MediaTest, SoundsThatCannotStartReturnMinusOneAndLeaveNoRecord) {
    addFile("sounds/a.ogg");
    // An empty name and a muted player are turned down before the engine is asked, whereas the
    // missing file is tried and fails there.
    EXPECT_EQ(media->playSound("", 1, 0), -1);
    EXPECT_EQ(media->playSound("missing.wav", 1, 0), -1);
    media->setSoundMuted(true);
    EXPECT_EQ(media->playSound("a.ogg", 1, 0), -1);
    EXPECT_EQ(countLogged("play2d"), 1u);  // only the missing file reached the engine
    EXPECT_TRUE(media->getPlayingSounds().empty());

    media->setSoundMuted(false);
    const int id = media->playSound("a.ogg", 0.5f, 0);
    ASSERT_NE(id, -1);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    ASSERT_EQ(media->getPlayingSounds().size(), 1u);
    // The record holds the path with its folder, not the name passed in.
    EXPECT_EQ(media->getPlayingSounds()[0]->path, "sounds/a.ogg");
}

TEST_F(MediaTest, SoundRecordGoesWhenTheSoundEnds) {
    addFile("sounds/short.ogg", 0.5f);
    const int id = media->playSound("short.ogg", 1, 0);
    // The sound lasts 0.5 s: at 0.4 s its record must still be there, at 0.6 s it must be gone.
    driver.run(0.4f, DT);
    EXPECT_EQ(media->getPlayingSounds().size(), 1u);
    driver.run(0.2f, DT);
    EXPECT_TRUE(media->getPlayingSounds().empty());
    // An id whose sound has ended or was stopped reads as ERROR, which the later tests use as
    // proof of a stop.
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
}

TEST_F(MediaTest, DelayedSoundIsPausedAtOnceAndResumedAfterTheDelay) {
    addFile("sounds/late.ogg");
    const int id = media->playSound("late.ogg", 1, 0.5f);
    // The pause comes before a frame has run, so nothing is heard ahead of the delay.
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    driver.run(0.45f, DT);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    driver.run(0.1f, DT);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
}

TEST_F(MediaTest, StopSoundByNameUsesThePathWithoutFallback) {
    addFile("sounds/a.ogg");
    addPlayableOnly("sounds/b.mp3");
    const int a1 = media->playSound("a.ogg", 1, 0);
    const int a2 = media->playSound("a.ogg", 1, 0);
    const int b = media->playSound("b.ogg", 1, 0);
    // The name becomes sounds/b.ogg, while the record says sounds/b.mp3, so nothing matches and
    // the sound plays on.
    media->stopSound("b.ogg");  // played as b.mp3: not found
    EXPECT_EQ(AudioEngine::getState(b), State::PLAYING);
    // Stops all sounds with this path, here both a1 and a2; b is the one that remains.
    media->stopSound("a.ogg");
    EXPECT_EQ(AudioEngine::getState(a1), State::ERROR);
    EXPECT_EQ(AudioEngine::getState(a2), State::ERROR);
    ASSERT_EQ(media->getPlayingSounds().size(), 1u);
    media->stopSound("b.mp3");
    EXPECT_TRUE(media->getPlayingSounds().empty());
}

TEST_F(MediaTest, PlayMusicTwiceKeepsOneTrack) {
    addFile("musics/theme.ogg");
    const int id = media->playMusic("theme.ogg", true);
    // The second call asks for no loop but gets the running track unchanged, so loop stays true
    // below.
    EXPECT_EQ(media->playMusic("theme.ogg", false), id);
    ASSERT_EQ(media->getMusicTracks().size(), 1u);
    EXPECT_TRUE(track("theme.ogg")->loop);
    EXPECT_EQ(countLogged("play2d"), 1u);
}

TEST_F(MediaTest, FadeInRisesPerFrameAndStopsAtFullVolume) {
    addFile("musics/theme.ogg");
    const int id = media->playMusicFade("theme.ogg", false, 2);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0);
    driver.run(1.0f, DT);
    // A 2 s fade rises by 0.5 per second. One frame is worth about 0.008, so the tolerance of
    // 0.001 also catches a single frame too many or too few.
    EXPECT_NEAR(track("theme.ogg")->volume, 0.5f, 1e-3);
    EXPECT_NEAR(AudioEngine::getVolume(id), 0.5f, 1e-3);
    EXPECT_TRUE(track("theme.ogg")->fading);
    // 2.05 s in total passes the end of the fade: the volume must stop at 1 and not overshoot.
    driver.run(1.05f, DT);
    EXPECT_FLOAT_EQ(track("theme.ogg")->volume, 1.0f);
    EXPECT_FALSE(track("theme.ogg")->fading);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
}

TEST_F(MediaTest, FadeOutToStopTellsListenersOnlyForNonLoopingTracks) {
    addFile("musics/once.ogg");
    addFile("musics/loop.ogg");
    RecordingListener second;
    media->addListener(&second);
    media->addListener(&listener);  // already registered: not twice
    const int once = media->playMusic("once.ogg", false);
    media->playMusic("loop.ogg", true);
    media->stopMusicFade("once.ogg", 1);
    media->stopMusicFade("loop.ogg", 1);
    // Both fades last 1 s, so at 0.9 s the two tracks must still be listed and at 1.1 s both must
    // be gone.
    driver.run(0.9f, DT);
    EXPECT_EQ(media->getMusicTracks().size(), 2u);
    driver.run(0.2f, DT);
    EXPECT_TRUE(media->getMusicTracks().empty());
    // One id shows two things: the looping track ends unreported, and the listener that was added
    // twice is told once.
    EXPECT_EQ(listener.ids, std::vector<int>{once});
    EXPECT_EQ(second.ids, std::vector<int>{once});
    EXPECT_EQ(AudioEngine::getState(once), State::ERROR);
}

TEST_F(MediaTest, TrackPlayedToItsEndIsReportedOnce) {
    addFile("musics/jingle.ogg", 1.0f);
    addFile("musics/loop.ogg", 1.0f);
    const int id = media->playMusic("jingle.ogg", false);
    media->playMusic("loop.ogg", true);
    // Three times the length of both files: the jingle ends at 1 s and must not be reported again,
    // while the loop starts over and stays listed.
    driver.run(3.0f, DT);
    EXPECT_EQ(listener.ids, std::vector<int>{id});
    ASSERT_EQ(media->getMusicTracks().size(), 1u);
    EXPECT_TRUE(media->getMusicTracks()[0]->loop);

    // Stopping is not ending.
    media->stopMusic("loop.ogg");
    // The list is empty by now, so this also covers stopping everything when there is nothing to
    // stop.
    media->stopAllMusic();
    EXPECT_EQ(listener.ids.size(), 1u);
}

TEST_F(MediaTest, PauseFadesThenPausesAndPlayMusicBringsTheTrackBack) {
    addFile("musics/a.ogg");
    addFile("musics/b.ogg");
    const int a = media->playMusic("a.ogg", true);
    const int b = media->playMusic("b.ogg", true);
    // A zero-second pause takes effect within the call, with no frame needed.
    media->pauseMusic("a.ogg", 0);
    EXPECT_EQ(AudioEngine::getState(a), State::PAUSED);

    media->pauseMusic("b.ogg", 1);
    driver.run(0.5f, DT);
    // While its volume is falling the track still plays; the engine is paused once the fade is
    // over.
    EXPECT_EQ(AudioEngine::getState(b), State::PLAYING);
    EXPECT_NEAR(AudioEngine::getVolume(b), 0.5f, 1e-3);
    driver.run(0.6f, DT);
    EXPECT_EQ(AudioEngine::getState(b), State::PAUSED);
    EXPECT_FALSE(track("b.ogg")->fading);
    EXPECT_EQ(media->getMusicTracks().size(), 2u);  // paused tracks stay
    EXPECT_TRUE(listener.ids.empty());

    // The track plays again at once and its volume then climbs for half a second, so 0.55 s is
    // enough to reach 1.
    media->resumeMusic("b.ogg", 0.5f, 1);
    EXPECT_EQ(AudioEngine::getState(b), State::PLAYING);
    driver.run(0.55f, DT);
    EXPECT_FLOAT_EQ(track("b.ogg")->volume, 1.0f);
    EXPECT_FALSE(track("b.ogg")->fading);

    // Starting a paused track resumes it under its old id and creates no second one.
    EXPECT_EQ(media->playMusic("a.ogg", true), a);
    EXPECT_EQ(AudioEngine::getState(a), State::PLAYING);
}

TEST_F(MediaTest, PlayMusicTurnsAFadeOutAround) {
    addFile("musics/a.ogg");
    media->playMusic("a.ogg", false);
    media->stopMusicFade("a.ogg", 1);
    driver.run(0.5f, DT);
    // Half of the 1 s fade-out has passed, so the volume is near 0.5 when the direction changes.
    media->playMusicFade("a.ogg", false, 0.25f);
    // Speed is volume per second: 1 / 0.25 = 4.
    EXPECT_FLOAT_EQ(track("a.ogg")->speed, 4.0f);
    driver.run(0.2f, DT);
    // From 0.5 the rise takes 0.125 s. Starting over from 0 would take 0.25 s, so full volume
    // after 0.2 s proves that the fade goes on from the level it had reached.
    EXPECT_FLOAT_EQ(track("a.ogg")->volume, 1.0f);
    EXPECT_FALSE(track("a.ogg")->fading);
    // Runs well past the moment when the old fade-out would have ended, to show that its stop was
    // cancelled.
    driver.run(1.0f, DT);
    EXPECT_EQ(media->getMusicTracks().size(), 1u);
    EXPECT_TRUE(listener.ids.empty());
}

TEST_F(MediaTest, ZeroSecondFadesActAtOnce) {
    addFile("musics/a.ogg");
    // A fade of 0 s cannot be turned into a speed by division, so the target volume has to be set
    // directly.
    const int id = media->playMusicFade("a.ogg", false, 0);
    EXPECT_FLOAT_EQ(track("a.ogg")->volume, 1.0f);
    EXPECT_FALSE(track("a.ogg")->fading);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);

    media->stopMusicFade("a.ogg", 1);
    // Six frames are 0.1 s, which leaves the volume near 0.9 in the middle of a fade-out.
    driver.step(6, DT);
    EXPECT_EQ(media->playMusicFade("a.ogg", false, 0), id);  // turned around at once
    EXPECT_FLOAT_EQ(track("a.ogg")->volume, 1.0f);
    EXPECT_FALSE(track("a.ogg")->fading);

    media->pauseMusic("a.ogg", 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    media->resumeMusic("a.ogg", 0, 1);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);

    media->stopMusicFade("a.ogg", 0);
    EXPECT_TRUE(media->getMusicTracks().empty());
    // A stop over 0 s counts as a finished fade-out, so the listener is told, unlike with
    // stopMusic.
    EXPECT_EQ(listener.ids, std::vector<int>{id});
    // Dividing by zero seconds would leave inf or nan in a volume sent to the engine, and the call
    // log would show it.
    for (const std::string& line : AudioEngine::getCallLog()) {
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
}

TEST_F(MediaTest, MuteSilencesSteadyTracksAtOnceAndFadingTracksOnTheirNextStep) {
    addFile("musics/steady.ogg");
    addFile("musics/rising.ogg");
    addFile("sounds/s.ogg");
    const int steady = media->playMusic("steady.ogg", true);
    const int rising = media->playMusicFade("rising.ogg", true, 2);
    driver.run(0.5f, DT);
    const int sound = media->playSound("s.ogg", 1, 0);

    media->setMute(true);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(steady), 0);
    // The rising track is near 0.25 here. Its engine volume is written by the fade step, so muting
    // shows one frame later.
    EXPECT_GT(AudioEngine::getVolume(rising), 0);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(sound), 1);  // playing sounds keep their volume
    EXPECT_EQ(media->playSound("s.ogg", 1, 0), -1);
    driver.step(1, DT);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(rising), 0);
    EXPECT_EQ(AudioEngine::getState(steady), State::PLAYING);  // muted music plays on

    media->setMute(false);
    // The track kept its own level while muted, so it comes back at full volume without a new
    // fade.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(steady), 1);
    EXPECT_NE(media->playSound("s.ogg", 1, 0), -1);

    media->setMusicMuted(true);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(steady), 0);
    // Muting the music must leave the scale for sounds alone, and the reverse is checked at the
    // end.
    EXPECT_FLOAT_EQ(media->getSoundScale(), 1);
    EXPECT_NE(media->playSound("s.ogg", 1, 0), -1);
    // A track started while music is muted starts silent.
    addFile("musics/new.ogg");
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(media->playMusic("new.ogg", true)), 0);
    media->setMusicMuted(false);
    media->setSoundMuted(true);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(steady), 1);
    EXPECT_EQ(media->playSound("s.ogg", 1, 0), -1);
}

TEST_F(MediaTest, TracksEndingInOneFrameAreAllStoppedAndOthersSteppedOnce) {
    addFile("musics/a.ogg");
    addFile("musics/b.ogg");
    addFile("musics/c.ogg");
    addFile("musics/d.ogg");
    const int a = media->playMusic("a.ogg", false);
    const int b = media->playMusic("b.ogg", false);
    // Two tracks that end are followed by two that go on, so removing a track during the step
    // could make a neighbour be skipped or stepped twice.
    media->playMusic("c.ogg", true);
    media->playMusic("d.ogg", true);
    media->stopMusicFade("a.ogg", 0.5f);
    media->stopMusicFade("b.ogg", 0.5f);
    media->pauseMusic("c.ogg", 10);
    media->pauseMusic("d.ogg", 10);
    // Frames of 1/8 s reach silence exactly on the fourth.
    driver.step(3, 0.125f);
    EXPECT_TRUE(listener.ids.empty());
    driver.step(1, 0.125f);
    EXPECT_EQ(listener.ids, (std::vector<int>{a, b}));
    ASSERT_EQ(media->getMusicTracks().size(), 2u);
    // A 10 s fade loses 0.0125 per frame: four frames give 0.95. A skipped frame would give 0.9625
    // and an extra one 0.9375, both far outside the tolerance.
    for (const auto& t : media->getMusicTracks()) EXPECT_NEAR(t->volume, 0.95f, 1e-4) << t->path;
}

TEST_F(MediaTest, ListenerMayStopAndStartMusicWhileBeingTold) {
    addFile("musics/a.ogg", 0.5f);
    addFile("musics/b.ogg");
    addFile("musics/next.ogg");
    media->playMusic("a.ogg", false);
    media->playMusic("b.ogg", true);
    media->stopMusicFade("b.ogg", 0.5f);
    int next = -1;
    // Runs from inside the player's own report and changes what the player is working on: it stops
    // another track, starts a new one and removes the listener being called.
    listener.reaction = [&](int) {
        media->stopMusic("b.ogg");
        next = media->playMusic("next.ogg", false);
        media->removeListener(&listener);
    };
    driver.run(1.0f, DT);
    EXPECT_EQ(listener.ids.size(), 1u);
    ASSERT_EQ(media->getMusicTracks().size(), 1u);
    EXPECT_EQ(media->getMusicTracks()[0]->id, next);
    // The track started during the report must not inherit a fade or be touched by the step in
    // progress.
    EXPECT_FLOAT_EQ(media->getMusicTracks()[0]->volume, 1.0f);
}

TEST_F(MediaTest, PreloadOncePerName) {
    addPlayableOnly("sounds/p.mp3");
    media->preloadSound("p.ogg");
    media->preloadSound("p.ogg");
    // Sounds and music remember their preloaded names separately, so the same name is loaded once
    // from each folder. The .mp3 fallback applies to both.
    media->preloadMusic("p.ogg");
    EXPECT_EQ(countLogged("preload sounds/p.mp3"), 1u);
    EXPECT_EQ(countLogged("preload musics/p.mp3"), 1u);
    addFile("x/y.ogg");
    // The path is taken as given, with no sound or music folder put in front.
    EXPECT_TRUE(media->isExist("x/y.ogg"));
    EXPECT_FALSE(media->isExist("y.ogg"));
}

TEST_F(MediaTest, PlayerGoneBeforeItsSoundsEndIsNotCalled) {
    addFile("sounds/a.ogg", 0.2f);
    addFile("musics/m.ogg", 0.2f);
    media->playSound("a.ogg", 1, 0);
    media->playMusic("m.ogg", false);
    // Both files would end at 0.2 s. The engine outlives the player, so end callbacks still
    // pending must not reach the freed object.
    media.reset();
    driver.run(0.5f, DT);
    EXPECT_TRUE(listener.ids.empty());
}

}  // namespace

namespace {

// The game keeps one player for the whole run; a director reset (as between
// headless runs) must not leave its fades without a frame step.
TEST(MediaLifetimeTest, FadesStillStepAfterADirectorReset) {
    // Held by pointer so that it can be destroyed while the player lives on.
    auto first = std::make_unique<engine::HeadlessDriver>();
    engine::AudioEngine::end();
    {
        Media media("sounds", "musics");
        // The first driver must be gone before the second is built; the player stays alive across
        // the change.
        first.reset();
        engine::HeadlessDriver second;
        engine::AudioEngine::end();
        // The .ogg is not there, so the call below plays the .mp3, and that is the path that needs
        // a length.
        engine::AudioEngine::setDurationForTesting("musics/a.mp3", 10);
        const int id = media.playMusicFade("a.ogg", false, 0.5f);
        second.run(0.6f, DT);
        // Without a frame step from the new driver the volume would still be 0, where the fade
        // began.
        EXPECT_FLOAT_EQ(engine::AudioEngine::getVolume(id), 1.0f);
    }
    engine::AudioEngine::end();
}

}  // namespace
