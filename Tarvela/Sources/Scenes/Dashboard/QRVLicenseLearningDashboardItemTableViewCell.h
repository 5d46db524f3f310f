#pragma once

#include "CustomUI/Cell/QRVBubbleCardTableViewCell.h"

#include <memory>

class QRVDashboardProgressView;
class QRVLearningDashboardAble;
class QRVLearningImageView;

namespace platform::ui {
class Label;
}

// A topic of the dashboard (or the critical questions): its icon, title, how many questions were learned,
// a progress bar and how many of the learned ones were right and wrong.
class QRVLicenseLearningDashboardItemTableViewCell : public QRVBubbleCardTableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 113;

    QRVLicenseLearningDashboardItemTableViewCell();
    ~QRVLicenseLearningDashboardItemTableViewCell() override;

    QRVLearningImageView* imgThumb = nullptr;
    platform::ui::Label* lblTitle = nullptr;
    platform::ui::Label* lblTotalQuestion = nullptr;
    platform::ui::Label* lblHistory = nullptr;
    QRVDashboardProgressView* viewProgress = nullptr;
    // Part of the card's artwork; the texts carry the counts.
    QWidget* imgCorrectCountSymbol = nullptr;
    QWidget* imgWrongCountSymbol = nullptr;
    platform::ui::Label* lblCorrectCount = nullptr;
    platform::ui::Label* lblWrongCount = nullptr;

    // The asset name of the icon shown ("icon_cat_..."); empty before the first item.
    const QString& thumbImageName() const { return m_thumbImageName; }

    // The item is the screen's, held weakly; anything but a dashboard item clears it. Setting reloads.
    std::shared_ptr<QKModelableProtocol> model() const override;
    void setModel(const std::shared_ptr<QKModelableProtocol>& object) override;
    void reloadCellContent() override;

    static qreal cellHeight(const std::any&) { return kHeight; }
    // The icon's asset name for a topic; "icon_cat_all" without one.
    static QString thumbImageName(std::optional<int> questionTypeRawValue);

private:
    std::weak_ptr<QRVLearningDashboardAble> _dashboardInfo;
    QString m_thumbImageName;
};
