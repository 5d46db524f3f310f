/*
 * Builds the separator row between the summary and the topics. It is a clear, unselectable cell
 * whose content column holds a painted dotted line above the bold topics heading, with stretch
 * below. The dotted line is a small local widget that paints its own dots.
 */
#include "Scenes/Dashboard/QRVLicenseLearningDashboardDottedLineTableViewCell.h"

#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// A row of round dots across its width, in the separator colour of the look.
class DottedLine : public QWidget {
public:
    // At 4 points tall, the line fits the 3-point dots centred vertically.
    explicit DottedLine(QWidget* parent) : QWidget(parent) { setFixedHeight(4); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QKColorExtensions::qk_labelTertiary().resolved(this));
        constexpr qreal kDot = 3;
        constexpr qreal kStep = 7;
        // Dots are 3 points wide and spaced every 7 points from x = 1.5: on a 20-wide line the
        // centres are 1.5, 8.5 and 15.5, and the loop stops at 22.5.
        for (qreal x = kDot / 2; x < width(); x += kStep)
            p.drawEllipse(QPointF(x, height() / 2.0), kDot / 2, kDot / 2);
    }
};

} // namespace

QRVLicenseLearningDashboardDottedLineTableViewCell::QRVLicenseLearningDashboardDottedLineTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    platform::ui::setBackgroundColor(this, platform::ui::Color::system(platform::ui::SystemColor::Clear));
    auto* layout = new QVBoxLayout(contentView());
    // Left and right margins of 20 inset both the line and the heading from the cell edges.
    layout->setContentsMargins(20, 14, 20, 8);
    layout->setSpacing(14);
    layout->addWidget(new DottedLine(contentView()));
    auto* heading = new platform::ui::Label(kHeading, contentView());
    heading->setFont(QKFontExtensions::font_SystemBold(17));
    heading->setTextColor(QKColorExtensions::qk_label());
    layout->addWidget(heading);
    // The stretch keeps the line and the heading at the top when the row is taller than its
    // content.
    layout->addStretch();
}

QRVLicenseLearningDashboardDottedLineTableViewCell::~QRVLicenseLearningDashboardDottedLineTableViewCell() =
    default;
