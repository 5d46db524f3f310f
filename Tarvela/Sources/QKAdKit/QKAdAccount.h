#pragma once

#include <QString>
#include <QStringList>

// The values of the app's advertising account, kept in one place: the ad units each screen asks for and the
// devices that always get test ads. They are compiled in; nothing reads them from a file.
struct QKAdAccount {
    // Loaded once the ads service has started; shown when the app becomes active.
    static inline const QString appOpenAdUnitID = QStringLiteral("tarvela/app-open");

    // Shown when an exam starts from the exam list and when an exam is retaken from its result.
    static inline const QString examInterstitialAdUnitID = QStringLiteral("tarvela/interstitial/exam");
    // Shown by the learning dashboard.
    static inline const QString dashboardInterstitialAdUnitID =
        QStringLiteral("tarvela/interstitial/dashboard");
    // Shown before the learning data of a licence is cleared.
    static inline const QString settingsInterstitialAdUnitID =
        QStringLiteral("tarvela/interstitial/settings");
    // Preloaded by the exam-taking screen; shown after an exam is submitted, before its result.
    static inline const QString examResultInterstitialAdUnitID =
        QStringLiteral("tarvela/interstitial/exam-result");

    // The tip, sign and tip-theory screens and the exam result.
    static inline const QString generalBannerAdUnitID = QStringLiteral("tarvela/banner/general");
    static inline const QString examTakingBannerAdUnitID = QStringLiteral("tarvela/banner/exam-taking");
    static inline const QString learningBannerAdUnitID = QStringLiteral("tarvela/banner/learning");

    // Registered by the ad manager at every start, whatever the debug mode.
    static inline const QStringList builtInTestDevices = {QStringLiteral("9DEE29BDEAFC9A5E5245CF32183D1579"),
                                                          QStringLiteral("D8476F8B518966B21E6E243ABC1C5D23"),
                                                          QStringLiteral("00E97C5CFD0F60052A61EF8482883EF4"),
                                                          QStringLiteral("8718D7B3FF0C0922D27C0145BCC37763"),
                                                          QStringLiteral("740B757C798BCA569D1211FB70EB2AAC")};

    // The splash screen's own test devices for the ads service, and its one for the partner network (the
    // device hash that network logs, 40 hexadecimal digits).
    static inline const QStringList splashTestDevices = {QStringLiteral("94BA93F8EABB13871EB388541FA26E67"),
                                                         QStringLiteral("CFE4EE69B82C3964682B1D1D7D994C98"),
                                                         QStringLiteral("BF5792390A5A9822071ACE266FD05E89"),
                                                         QStringLiteral("E085F816D55E7098C1497DB94447643E"),
                                                         QStringLiteral("FD510591DFBBC023949264B07CA4AA93"),
                                                         QStringLiteral("62E37641568E63A9538BF5531A92AB42")};
    static inline const QStringList splashPartnerTestDevices = {
        QStringLiteral("de70f02c7110cf4ed1a96b8e7a21203e1c1a6ff6")};
};
