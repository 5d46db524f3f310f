#pragma once

#include "Platform/UI/ViewController.h"

#include <QSizeF>

#include <functional>

namespace platform::ui {

// A bottom sheet: another screen shown in a panel at the bottom of the window, over a dimmed backdrop, at the
// content size it asks for (the width is the window's; the home-indicator area is added below). A tap on the
// backdrop calls onTapOutside, or dismisses the sheet when there is none.
class PopupSheet : public ViewController {
    Q_OBJECT
public:
    PopupSheet(std::unique_ptr<ViewController> content, QSizeF contentSize);

    ViewController* contentViewController() const { return m_content; }
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(QSizeF size);
    std::function<void()> onTapOutside;

protected:
    std::unique_ptr<QWidget> loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<ViewController> m_content;
    QSizeF m_contentSize;
    QWidget* m_panel = nullptr;
};

} // namespace platform::ui
