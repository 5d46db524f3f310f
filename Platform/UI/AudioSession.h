#pragma once

namespace platform::ui {

// How the app's sounds mix with others'. A desktop has no session to configure, so the setting is only kept.
class AudioSession {
public:
    enum class Category { Ambient, SoloAmbient, Playback };
    enum class Mode { Default, MoviePlayback };

    struct Setting {
        Category category = Category::SoloAmbient;
        Mode mode = Mode::Default;
        bool mixesWithOthers = false;
    };

    // Never fails here; callers ignore the answer as they would a failure.
    static bool setCategory(Category category, Mode mode, bool mixWithOthers);
    static Setting setting();
};

} // namespace platform::ui
