/*
 * Builds and fills a topic card. The constructor puts an icon beside two labels, then a progress
 * bar and a history line, in a column inside the bubble card, and hides the four count widgets.
 * setModel keeps a weak reference to the dashboard item and reloads. reloadCellContent reads the
 * counts, picks the icon from the topic, and fills the texts and the bar. Once the item is gone,
 * reloading leaves the texts as they were.
 */
#include "Scenes/Dashboard/QRVLicenseLearningDashboardItemTableViewCell.h"

#include "Common/QRVColor.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/Dashboard/QRVDashboardImage.h"
#include "Scenes/Dashboard/QRVDashboardProgressView.h"
#include "Scenes/Dashboard/QRVLearningDashboardAble.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::ui::Label;

namespace {
constexpr qreal kBarScreenInset = 64;
constexpr qreal kBarCornerRadius = 4;
constexpr int kBarHeight = 8;
constexpr int kIconSize = 40;
} // namespace

QRVLicenseLearningDashboardItemTableViewCell::QRVLicenseLearningDashboardItemTableViewCell() {
    QWidget* card = viewRoundedCornerContainer();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 10, 16, 8);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    imgThumb = new QRVLearningImageView(card);
    imgThumb->setFixedSize(kIconSize, kIconSize);
    top->addWidget(imgThumb);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    lblTitle = new Label(card);
    lblTitle->setFont(QKFontExtensions::font_SystemSemiBold(16));
    lblTitle->setTextColor(QKColorExtensions::qk_label());
    lblTotalQuestion = new Label(card);
    lblTotalQuestion->setFont(QKFontExtensions::font_SystemRegular(13));
    lblTotalQuestion->setTextColor(QKColorExtensions::qk_labelSecondary());
    titles->addStretch();
    titles->addWidget(lblTitle);
    titles->addWidget(lblTotalQuestion);
    titles->addStretch();
    top->addLayout(titles, 1);
    column->addLayout(top);
    column->addSpacing(8);

    viewProgress = new QRVDashboardProgressView(card);
    viewProgress->setFixedHeight(kBarHeight);
    // The track width follows the screen (screen width minus 64), not the card's laid-out width.
    viewProgress->setProgressSizeWidth(QKDeviceExtensions::screenSize().width() - kBarScreenInset);
    QKViewExtensions::makeRoundCorner(viewProgress, kBarCornerRadius);
    viewProgress->setTintColor(QRVColor::appBlue());
    column->addWidget(viewProgress);
    column->addSpacing(6);

    lblHistory = new Label(card);
    lblHistory->setFont(QKFontExtensions::font_SystemMedium(13));
    lblHistory->setTextColor(QKColorExtensions::qk_labelSecondary());
    column->addWidget(lblHistory);
    column->addStretch();

    imgCorrectCountSymbol = new QWidget(card);
    imgWrongCountSymbol = new QWidget(card);
    lblCorrectCount = new Label(card);
    lblWrongCount = new Label(card);
    // These are built but hidden; the count texts are carried by lblTotalQuestion and lblHistory.
    for (QWidget* unused : {imgCorrectCountSymbol, imgWrongCountSymbol,
                            static_cast<QWidget*>(lblCorrectCount), static_cast<QWidget*>(lblWrongCount)})
        unused->hide();
}

QRVLicenseLearningDashboardItemTableViewCell::~QRVLicenseLearningDashboardItemTableViewCell() = default;

std::shared_ptr<QKModelableProtocol> QRVLicenseLearningDashboardItemTableViewCell::model() const {
    // The weak reference is locked and cross-cast, so a freed item gives null.
    return std::dynamic_pointer_cast<QKModelableProtocol>(_dashboardInfo.lock());
}

void QRVLicenseLearningDashboardItemTableViewCell::setModel(
    const std::shared_ptr<QKModelableProtocol>& object) {
    // An object that is not a dashboard item casts to null and clears the reference; the reload
    // then returns early and keeps the previous texts.
    _dashboardInfo = std::dynamic_pointer_cast<QRVLearningDashboardAble>(object);
    reloadCellContent();
}

QString
QRVLicenseLearningDashboardItemTableViewCell::thumbImageName(std::optional<int> questionTypeRawValue) {
    if (!questionTypeRawValue)
        return QStringLiteral("icon_cat_all");
    // A value outside the listed topics gets the all-topics icon, as a missing topic does.
    switch (*questionTypeRawValue) {
    case QRVQuestionType::khaiNiemQuyTac:
        return QStringLiteral("icon_cat_KhaiNiemQuyTac");
    case QRVQuestionType::nghiepVuVanTai:
        return QStringLiteral("icon_cat_NghiepVuVanTai");
    case QRVQuestionType::vanHoaDaoDuc:
        return QStringLiteral("icon_cat_VanHoaDaoDuc");
    case QRVQuestionType::kyThuatLaiXe:
        return QStringLiteral("icon_cat_KyThuatLaiXe");
    case QRVQuestionType::cauTaoSuaChua:
        return QStringLiteral("icon_cat_CauTaoSuaChua");
    case QRVQuestionType::bienBao:
        return QStringLiteral("icon_cat_BienBao");
    case QRVQuestionType::saHinh:
        return QStringLiteral("icon_cat_SaHinh");
    case QRVQuestionType::specialQuestion:
        return QStringLiteral("icon_cat_SpecialQuestion");
    default:
        return QStringLiteral("icon_cat_all");
    }
}

void QRVLicenseLearningDashboardItemTableViewCell::reloadCellContent() {
    // The base card refreshes first, even when there is no item.
    QRVBubbleCardTableViewCell::reloadCellContent();
    const std::shared_ptr<QRVLearningDashboardAble> info = _dashboardInfo.lock();
    if (!info)
        return;
    const qint64 questions = info->questionCount;
    const qint64 learned = info->learnedCount;
    const qint64 wrong = info->wrongCount;

    // An item without a topic maps to "icon_cat_all".
    m_thumbImageName = thumbImageName(info->questionType ? std::optional<int>(info->questionType->rawValue())
                                                         : std::nullopt);
    imgThumb->setImage(QRVDashboardImage::named(m_thumbImageName));
    lblTitle->setText(info->title.value_or(QString()));

    // With 0 questions the progress is 0, avoiding a division by zero; 30 learned of 120 gives
    // 0.25.
    const double progress = questions > 0 ? double(learned) / double(questions) : 0.0;
    viewProgress->setProgress(qMax(0.0, progress));

    // With 0 learned only the total shows ("120 câu hỏi"); with 30 learned it reads "30/120 câu
    // hỏi".
    QString total = learned >= 1 ? QString::number(learned) + QLatin1Char('/') : QString();
    lblTotalQuestion->setText(total + QString::number(questions) + QStringLiteral(" câu hỏi"));

    QString history;
    // Right answers are learned minus wrong, and each part shows only when it is at least 1: 30
    // learned with 5 wrong gives "25 câu đúng   5 câu sai", and 0 learned gives an empty line.
    if (learned - wrong >= 1)
        history = QString::number(learned - wrong) + QStringLiteral(" câu đúng");
    if (wrong >= 1)
        history += QStringLiteral("   ") + QString::number(wrong) + QStringLiteral(" câu sai");
    lblHistory->setText(history);
}
