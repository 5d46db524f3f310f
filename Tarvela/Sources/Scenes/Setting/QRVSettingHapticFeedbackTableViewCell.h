/*
 * Declares the haptics setting row. Its title label and switch are built in the constructor and
 * reached through the getters.
 */
#pragma once

#include "QKKit/Base/QKTableViewCell.h"

namespace platform::ui {
// Only pointers to these types are held, so forward declarations are enough.
class Label;
class Switch;
} // namespace platform::ui

// The haptics row: the switch is on while answer taps give a light impact.
class QRVSettingHapticFeedbackTableViewCell : public QKTableViewCell {
    Q_OBJECT
public:
    explicit QRVSettingHapticFeedbackTableViewCell(Style style = Style::Default,
                                                   const QString& reuseIdentifier = {},
                                                   QWidget* parent = nullptr);
    ~QRVSettingHapticFeedbackTableViewCell() override;

    platform::ui::Label* lblTitle() const { return m_lblTitle; }
    platform::ui::Switch* switchHapticFeedback() const { return m_switchHapticFeedback; }

    // Connected to the switch's valueChanged; on is the switch's new state.
    void switchHapticFeedbackValueChanged(bool on);

private:
    // Both widgets are created with the content view as their parent.
    platform::ui::Label* m_lblTitle = nullptr;
    platform::ui::Switch* m_switchHapticFeedback = nullptr;
};
