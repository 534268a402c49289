// Told when a non-looping music track ends, whether it played to its end or
// was faded out to a stop.
#pragma once

class MediaListener {
public:
    virtual ~MediaListener() = default;
    /// `id` is the engine's audio id of the track that ended.
    virtual void onMusicCompleted(int id) = 0;
};
