#pragma once

// The light tap felt when an answer option is picked, unless the learner turned haptics off.
class QRVHapticFeedbackManager {
public:
    static QRVHapticFeedbackManager& shared();

    void playLightImpact();

private:
    QRVHapticFeedbackManager() = default;
};
