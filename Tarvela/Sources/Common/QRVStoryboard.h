#pragma once

#include "Platform/UI/Storyboard.h"
#include "QKKit/Base/QKStoryboardEnumable.h"

#include <QString>

// The application's storyboards. Inside each, a screen's identifier is its class name.
class QRVStoryboard : public QKStoryboardEnumable {
public:
    enum Value : int {
        main = 0,
        auth,
        home,
        learning,
        driverLicensePractice,
        sign,
        setting,
        law,
        tip,
        comment,
        about,
        notification,
        offer,
        admin,
        business,
    };
    static constexpr int kCount = business + 1;

    QRVStoryboard(Value v) : m_value(v) {}

    Value value() const { return m_value; }
    // The storyboard file of the case; a few differ from the case name (offer, admin, learning).
    QString fileName() const;

    // Made the first time its case is asked for, then kept for the process.
    platform::ui::Storyboard storyboard() const override;
    const platform::ui::Storyboard& sharedStoryboard() const;

    // Puts a screen class in this storyboard under its class name.
    template <class Screen> void registerScreen() const {
        platform::ui::Storyboard::registerScreen<Screen>(fileName());
    }
    void registerScreen(const QString& identifier, platform::ui::Storyboard::Factory factory) const;

    bool operator==(const QRVStoryboard& other) const { return m_value == other.m_value; }

private:
    Value m_value;
};
