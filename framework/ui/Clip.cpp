/*
 * Plays frame animations by turning elapsed time into a position in a list of frame numbers.
 * Starting a list only stores it; updateClip then advances the clock, picks frameToShow_ and
 * informs the listener, and setDraw finally swaps the child sprite. frames_ owns the frames, while
 * frameToShow_ and frameShown_ merely point into it. The listener runs in the middle of a step and
 * may start another list, so state is read again after it returns.
 */
#include "framework/ui/Clip.h"

#include <cmath>

#include "engine/sprite/Sprite.h"

Clip::Clip() {
    init();
    setName("clip");
}

Clip::~Clip() = default;

Clip* Clip::create(engine::Sprite* sheetSprite, int w, int h) {
    auto* clip = new Clip();
    clip->tileWidth_ = w;
    clip->tileHeight_ = h;
    clip->setContentSize(engine::Size(static_cast<float>(w), static_cast<float>(h)));
    if (sheetSprite) clip->cutSheet(sheetSprite, w, h);
    clip->autorelease();
    return clip;
}

Clip* Clip::create(engine::Sprite** sprites, int count) {
    auto* clip = new Clip();
    // A null sprite still takes up a number, so the numbering matches the array; setDraw then
    // shows nothing for that frame.
    for (int i = 0; sprites && i < count; ++i) clip->frames_.push_back(std::make_unique<Frame>(sprites[i]));
    clip->autorelease();
    return clip;
}

void Clip::cutSheet(engine::Sprite* sheet, int w, int h) {
    // A tile size of 0 would give endless columns.
    if (w <= 0 || h <= 0) return;
    const engine::Size size = sheet->getContentSize();
    // Truncation drops partial tiles: a sheet 100 wide with w = 32 gives 3 columns and leaves 4
    // unused.
    const int columns = static_cast<int>(size.width / w);
    const int rows = static_cast<int>(size.height / h);
    const engine::Rect& frame = sheet->getTextureRect();
    const bool rotated = sheet->isTextureRectRotated();
    for (int i = 0; i < columns * rows; ++i) {
        const int column = i % columns, row = i / columns;
        engine::Sprite* tile = nullptr;
        if (rotated) {
            // In a sheet stored turned, rows run leftwards from the right edge and columns run
            // along y, so each rect is h wide and w tall. For a 30 x 40 sheet with 10 x 20 tiles,
            // row 0 starts at x + 20, row 1 at x + 0, and column 1 at y + 10. The rotation of -90
            // below sets the tile upright again.
            const engine::Rect rect(frame.origin.x + frame.size.height - static_cast<float>(h * row + h),
                                    frame.origin.y + static_cast<float>(w * column), static_cast<float>(h),
                                    static_cast<float>(w));
            tile = engine::Sprite::createWithTexture(sheet->getTexture(), rect);
            tile->setRotation(-90);
        } else {
            const engine::Rect rect(frame.origin.x + static_cast<float>(w * column),
                                    frame.origin.y + static_cast<float>(h * row), static_cast<float>(w),
                                    static_cast<float>(h));
            tile = engine::Sprite::createWithTexture(sheet->getTexture(), rect);
        }
        frames_.push_back(std::make_unique<Frame>(tile));
    }
}

Frame* Clip::getFrame(int i) const { return isFrameNumber(i) ? frames_[static_cast<size_t>(i)].get() : nullptr; }

void Clip::setPlayList(std::vector<int> list, bool loop) {
    playList_ = std::move(list);
    // Left set, the shortcut in updateClip would keep returning before it looked at the new list.
    steady_ = false;
    loop_ = loop;
    clock_ = 0;
}

void Clip::playFrames(int first, int last, bool loop) {
    std::vector<int> list;
    for (int f = first; f <= last; ++f) list.push_back(f);
    setPlayList(std::move(list), loop);
}

// Without frames the last number is -1, which gives an empty list, and steps then change nothing.
void Clip::playAllFrames(bool loop) { playFrames(0, getFramesCount() - 1, loop); }

void Clip::playFrames(const int* frames, int count, bool loop) {
    std::vector<int> list;
    for (int i = 0; frames && i < count; ++i) list.push_back(frames[i]);
    setPlayList(std::move(list), loop);
}

void Clip::playFrames(const std::vector<int>& frames, bool loop) { setPlayList(frames, loop); }

// The number is not range-checked here; updateClip checks it before using it as an index. The
// clock is not reset either: with one entry, any clock from 0 up already counts as the end.
void Clip::singleFrame(int i) {
    playList_ = {i};
    steady_ = false;
    loop_ = false;
    currentFrame_ = i;
    tell(CLIP_FRAME, i);
}

void Clip::setAutoUpdate(bool autoUpdate) {
    autoUpdate_ = autoUpdate;
    if (!autoUpdate) unscheduleUpdate();
}

void Clip::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void Clip::update(float dt) {
    // onEnter schedules the step whatever the flag says, so the flag has to be tested here too.
    if (autoUpdate_) updateClip(dt);
}

void Clip::tell(ClipStateType state, int frame) {
    if (!listener_) return;
    // The listener may drop the last reference to the clip (removing it
    // from its parent); keep it alive until the step is over.
    retain();
    // Calls a copy, because the listener may call setListener and so replace the function while it
    // is running.
    Listener listener = listener_;
    listener(state, frame);
    // The extra reference goes to the autorelease pool instead of being dropped at once, since
    // updateClip still uses members after this returns.
    autorelease();
}

// With period 1, a clock of 1.25 becomes 0.25. A negative clock takes the fmod path and keeps its
// sign.
float Clip::wrapClock(float clock, float period) {
    // A loop's clock is usually less than two periods: then the remainder is
    // clock or clock - period, and that difference is exact (the two are
    // within a factor of two), so it equals fmod's exact remainder.
    if (clock >= 0 && clock < 2 * period) return clock >= period ? clock - period : clock;
    return std::fmod(clock, period);
}

// The entry is clock times fps, truncated. With 4 entries at 30 fps, a clock of 0.05 gives 1.5, so
// entry 1. At 0.125 entry 3 is reached and a list played once ends; a loop shows that entry, and
// at 0.14 wraps by 4/30 to about 0.007, entry 0.
void Clip::updateClip(float dt) {
    if (steady_) {
        // A one-entry loop whose frame is shown and told: whatever entry
        // the clock reaches, only the clock changes.
        clock_ += dt;
        // Same wrapping as the general path with n = 1, so getTime reads the same whichever path
        // ran.
        const int k = static_cast<int>(clock_ * static_cast<float>(fps_));
        if (k >= 0 && fps_ >= 1) clock_ = wrapClock(clock_, 1.0f / static_cast<float>(fps_));
        return;
    }
    if (playList_.empty()) return;
    const int n = static_cast<int>(playList_.size());
    clock_ += dt;
    int k = static_cast<int>(clock_ * static_cast<float>(fps_));
    if (k >= n - 1) {
        if (!loop_) {
            const int last = playList_.back();
            if (isFrameNumber(last)) frameToShow_ = frames_[static_cast<size_t>(last)].get();
            // Emptied before the listener is told, so a list that it starts on CLIP_END survives.
            playList_.clear();
            tell(CLIP_END, -1);
            setDraw();
            return;
        }
        // Guards the division: at 0 fps the clock cannot move past entry 0, and there is no period
        // to wrap by.
        if (fps_ >= 1) {
            clock_ = wrapClock(clock_, static_cast<float>(n) / static_cast<float>(fps_));
            k = static_cast<int>(clock_ * static_cast<float>(fps_));
        }
    }
    // k may be negative after setTime with a negative value, or reach n through float rounding;
    // the frame shown then stays for this step.
    if (k >= 0 && k < n && isFrameNumber(playList_[static_cast<size_t>(k)])) {
        const int f = playList_[static_cast<size_t>(k)];
        currentFrame_ = f;
        frameToShow_ = frames_[static_cast<size_t>(f)].get();
        if (f != lastReported_) {
            lastReported_ = f;
            tell(CLIP_FRAME, f);
        }
    }
    setDraw();
    // Tests the members rather than k and f, as the listener may have switched lists during tell.
    steady_ = loop_ && playList_.size() == 1 && playList_[0] == currentFrame_ &&
              isFrameNumber(currentFrame_) && lastReported_ == currentFrame_ &&
              frameToShow_ == frames_[static_cast<size_t>(currentFrame_)].get() && frameShown_ == frameToShow_;
}

void Clip::setDraw() {
    if (frameToShow_ == frameShown_) return;
    // Removing the child does not destroy the sprite: its Frame holds a reference, so it can be
    // added again later.
    if (frameShown_ && frameShown_->sprite) removeChild(frameShown_->sprite, true);
    if (frameToShow_ && frameToShow_->sprite) addChild(frameToShow_->sprite);
    frameShown_ = frameToShow_;
}
