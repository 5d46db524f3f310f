#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

// The dotted separator between the summary part of the dashboard and its topics, with the topics' heading.
class QRVLicenseLearningDashboardDottedLineTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 66;
    static inline const QString kHeading = QStringLiteral("Ôn tập theo chủ đề");

    QRVLicenseLearningDashboardDottedLineTableViewCell();
    ~QRVLicenseLearningDashboardDottedLineTableViewCell() override;

    static qreal cellHeight(const std::any&) { return kHeight; }
};
