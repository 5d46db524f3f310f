#pragma once

#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"

// The bookmark toggle of a question: a bookmark ribbon, green and filled while selected, grey outline
// otherwise.
class QRVBookmarkButton : public platform::ui::Button {
    Q_OBJECT
public:
    explicit QRVBookmarkButton(QWidget* parent = nullptr);
    ~QRVBookmarkButton() override;

    bool isSelected() const { return m_selected; }
    // Also sets the tint.
    void setSelected(bool selected);
    const platform::ui::Color& tintColor() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    platform::ui::Color m_tint;
};
