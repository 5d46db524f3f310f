#pragma once

#include "Common/QRVStoryboard.h"

#include <QString>

#include <optional>

// The app's main destinations, by raw value. Only learning, teacherReview and setting are tabs; the other
// cases name screens that are opened elsewhere.
class QRVTabBarIndex {
public:
    enum Value : int {
        learning = 0,
        sign = 1,
        law = 2,
        setting = 3,
        notification = 4,
        teacherReview = 5,
    };

    constexpr QRVTabBarIndex(Value v) : m_value(v) {}

    // 0 to 5; none for any other number.
    static std::optional<QRVTabBarIndex> fromRawValue(int raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }

    // The screen of the case: its class name, which is its identifier in its storyboard.
    QString screenIdentifier() const;
    QRVStoryboard storyboard() const;

    bool operator==(const QRVTabBarIndex&) const = default;

private:
    Value m_value;
};
