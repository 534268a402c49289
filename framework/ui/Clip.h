// Frame animation: frames cut from a sheet image in equal tiles, or given
// as sprites, played from a play list of frame numbers at `fps` entries per
// second, once or looping. The listener hears of every newly shown frame
// number (CLIP_FRAME, number) and of the end of a list played once
// (CLIP_END, -1).
//
// A list played once ends as soon as its last entry is reached: that entry
// is shown, the list is emptied and CLIP_END is told instead of a
// CLIP_FRAME for it. Entries that are not frame numbers are skipped. The
// shown sprite changes only in the display step, and only when the frame
// changes.
//
// The clip steps itself every frame while it is attached and running
// (scheduled when it enters; `setAutoUpdate(false)` stops it until it is
// next attached).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "framework/ui/Frame.h"

namespace engine {
class Sprite;
}

class Clip : public engine::Node {
public:
    enum ClipStateType {
        CLIP_FRAME = 0,
        CLIP_END = 1,
    };
    using Listener = std::function<void(ClipStateType state, int frame)>;

    static constexpr int DEFAULT_FPS = 30;

    /// Sheet form: the sprite's picture cut into w x h tiles, numbered along
    /// the top row first; content size w x h. Autoreleased.
    static Clip* create(engine::Sprite* sheetSprite, int w, int h);
    /// List form: each sprite becomes one frame. Autoreleased.
    static Clip* create(engine::Sprite** sprites, int count);
    ~Clip() override;

    /// Play list first..last inclusive (empty when last < first).
    void playFrames(int first, int last, bool loop);
    void playAllFrames(bool loop);
    void playFrames(const int* frames, int count, bool loop);
    void playFrames(const std::vector<int>& frames, bool loop);
    /// Play list [i], told at once; the next step shows it and ends the list.
    void singleFrame(int i);

    void setFPS(int fps) { fps_ = fps; }
    int getFPS() const { return fps_; }
    /// Seconds since the play list started (a random phase for loops).
    void setTime(float seconds) { clock_ = seconds; }
    float getTime() const { return clock_; }
    void setListener(Listener listener) { listener_ = std::move(listener); }
    int getFramesCount() const { return static_cast<int>(frames_.size()); }
    Frame* getFrame(int i) const;
    /// False also stops the frame step until the clip is next attached.
    void setAutoUpdate(bool autoUpdate);
    bool isAutoUpdate() const { return autoUpdate_; }

    const std::vector<int>& getPlayList() const { return playList_; }
    bool isLoop() const { return loop_; }
    int getCurrentFrame() const { return currentFrame_; }
    Frame* getFrameShown() const { return frameShown_; }

    /// Advances the clock by dt (s) and shows the frame it reaches.
    void updateClip(float dt);
    /// The display step alone.
    void setDraw();
    /// fmod(clock, period) for a period > 0, without the library call in the usual case.
    static float wrapClock(float clock, float period);

    void onEnter() override;
    /// Frame step (s): `updateClip` while auto update is on.
    void update(float dt) override;

    const char* getDescription() const override { return "Clip"; }

private:
    Clip();
    void cutSheet(engine::Sprite* sheet, int w, int h);
    void setPlayList(std::vector<int> list, bool loop);
    bool isFrameNumber(int f) const { return f >= 0 && f < getFramesCount(); }
    void tell(ClipStateType state, int frame);

    std::vector<std::unique_ptr<Frame>> frames_;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    std::vector<int> playList_{0};
    bool loop_ = false;
    int fps_ = DEFAULT_FPS;
    float clock_ = 0;
    int currentFrame_ = 0;
    int lastReported_ = -1;
    Frame* frameToShow_ = nullptr;
    Frame* frameShown_ = nullptr;
    bool autoUpdate_ = true;
    /// A one-entry loop whose frame is shown and was told: a step only moves the clock.
    bool steady_ = false;
    Listener listener_;
};
