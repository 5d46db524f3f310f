/*
 * Maps each destination case to the storyboard and identifier that build its screen, and checks
 * raw integers against the range of cases.
 */
#include "Scenes/TabBar/QRVTabBarIndex.h"

std::optional<QRVTabBarIndex> QRVTabBarIndex::fromRawValue(int raw) {
    // The bounds work only because the cases run from 0 to 5 with no gaps: 6 or -1 gives none, 3
    // gives setting.
    if (raw < learning || raw > teacherReview)
        return std::nullopt;
    return QRVTabBarIndex(static_cast<Value>(raw));
}

QString QRVTabBarIndex::screenIdentifier() const {
    switch (m_value) {
    case learning:
        return QStringLiteral("QRVLicenseLearningDashboardViewController");
    case sign:
        return QStringLiteral("QRVSignMasterViewController");
    case law:
        return QStringLiteral("QRVLawMasterViewController");
    case setting:
        return QStringLiteral("QRVAboutViewController");
    case notification:
        return QStringLiteral("QRVNotificationViewController");
    case teacherReview:
        return QStringLiteral("QRVBusinessListingViewController");
    }
    // Reached only if m_value holds a number outside the listed cases; the empty identifier names
    // no screen.
    return QString();
}

QRVStoryboard QRVTabBarIndex::storyboard() const {
    switch (m_value) {
    case learning:
        return QRVStoryboard::learning;
    case sign:
        return QRVStoryboard::sign;
    case law:
        return QRVStoryboard::law;
    case setting:
        return QRVStoryboard::setting;
    case notification:
        return QRVStoryboard::notification;
    case teacherReview:
        return QRVStoryboard::business;
    }
    // The same out-of-range fallback, returning the main storyboard.
    return QRVStoryboard::main;
}
