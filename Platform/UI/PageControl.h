#pragma once

#include "Platform/UI/Color.h"

#include <QWidget>

namespace platform::ui {

// A row of dots, one per page, the current one highlighted. A tap left or right of the current dot steps one
// page that way.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    // Clamped to the pages.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    void setPageIndicatorTintColor(const Color& color);
    void setCurrentPageIndicatorTintColor(const Color& color);

    QSize sizeHint() const override;

signals:
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateVisibility();

    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    Color m_dot = Color::system(SystemColor::TertiaryLabel);
    Color m_currentDot = Color::system(SystemColor::Label);
};

} // namespace platform::ui
