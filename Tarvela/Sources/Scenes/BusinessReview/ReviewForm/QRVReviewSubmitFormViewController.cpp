/*
 * Shows a form where the signed-in person rates a listing with stars and writes text, then stores
 * it as a new review or as an edit of their earlier one. loadView builds the widgets,
 * setUpUIOnViewDidLoad puts zeroed stars in their container and starts in the loading state, and
 * the first viewDidAppear looks up the person's review once to fill the form and pick its state
 * line. submitReview checks the stars, the length and the text, writes through addReview or
 * updateReview, and handleSubmitResult records the stored review and reads the listing back for
 * its counted rating values. Keyboard notifications are registered on each will-appear and dropped
 * on will-disappear; they resize the empty widget under the form.
 */
#include "Scenes/BusinessReview/ReviewForm/QRVReviewSubmitFormViewController.h"

#include "Common/QRVAnalyticManager.h"
#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "CustomUI/View/QRVReviewRatingInteractiveView.h"
#include "CustomUI/View/QRVTextRoomLabel.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVCloudDataReader.h"
#include "Managers/QRVCloudFailure.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVGAIEventName.h"
#include "Managers/QRVReview.h"
#include "Managers/QRVUser.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TextBox.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Manager/QKAlertV2Button.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both the OK button's title and its identifier in presentAlert.
const QString kOK = QStringLiteral("OK");
// The room under the submit button when no keyboard takes it.
constexpr qreal kFormBottomMargin = 16;

// Only the space character is removed, so "   " counts as blank while text of tabs or line breaks
// does not.
bool isBlank(const QString& text) {
    return QString(text).remove(QLatin1Char(' ')).isEmpty();
}

// Empty when no one is signed in or the account behind the weak pointer is gone; otherwise that
// account's uid.
std::optional<QString> currentUID(const std::shared_ptr<QRVUser>& user) {
    if (!user)
        return std::nullopt;
    const std::shared_ptr<platform::cloud::User> account = user->firUser.lock();
    if (!account)
        return std::nullopt;
    return account->uid();
}

} // namespace

QRVReviewSubmitFormViewController::QRVReviewSubmitFormViewController() = default;

QRVReviewSubmitFormViewController::~QRVReviewSubmitFormViewController() = default;

// MARK: - Life cycle

std::unique_ptr<QWidget> QRVReviewSubmitFormViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* layout = new QVBoxLayout(view.get());
    // No bottom margin: the keyboard space added last gives the room under the form.
    layout->setContentsMargins(16, 16, 16, 0);
    layout->setSpacing(0);

    // Sits above the container; showLoading hides the whole container while the indicator spins.
    indicatorLoading = new platform::ui::ActivityIndicator(platform::ui::ActivityIndicator::Size::Medium);
    indicatorLoading->setObjectName(QStringLiteral("indicatorLoading"));
    layout->addWidget(indicatorLoading, 0, Qt::AlignHCenter);

    // Everything showLoading hides while the review is being looked up.
    viewContainer = new QWidget;
    viewContainer->setObjectName(QStringLiteral("viewContainer"));
    auto* column = new QVBoxLayout(viewContainer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    lblState = new platform::ui::Label;
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->setNumberOfLines(0);
    lblState->setFont(QKFontExtensions::font_SystemRegular(15));
    lblState->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblState->setHidden(true);
    column->addWidget(lblState);
    // Stays empty until setUpUIOnViewDidLoad puts the stars inside it.
    viewRatingContainer = new QWidget;
    viewRatingContainer->setObjectName(QStringLiteral("viewRatingContainer"));
    column->addWidget(viewRatingContainer, 0, Qt::AlignHCenter);

    txvContent = new platform::ui::TextBox;
    txvContent->setObjectName(QStringLiteral("txvContent"));
    txvContent->setFont(QKFontExtensions::font_SystemRegular(16));
    txvContent->setPlaceholderText(kContentPlaceholder);
    txvContent->setFrameShape(QFrame::NoFrame);
    // Room between the text and the rounded edge of its box.
    txvContent->document()->setDocumentMargin(12);
    platform::ui::setBackgroundColor(txvContent, QKColorExtensions::qk_backgroundSecondary());
    platform::ui::setTextColor(txvContent, QKColorExtensions::qk_label());
    QKViewExtensions::makeRoundCorner(txvContent, 10);
    // Stretch 1, so the text box takes the height the other rows leave.
    column->addWidget(txvContent, 1);
    lblTextRoom = new QRVTextRoomLabel;
    lblTextRoom->setLimit(QRVTextLimits::kProse);
    column->addWidget(lblTextRoom, 0, Qt::AlignRight);
    // The counter tracks the box against kProse, the same limit submitReview enforces with
    // refuseTooLong.
    lblTextRoom->follow(txvContent);

    btnSubmit = new platform::ui::Button(kSubmitTitle);
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    btnSubmit->setFlat(true);
    btnSubmit->setFixedHeight(46);
    btnSubmit->setFont(QKFontExtensions::font_SystemSemiBold(16));
    btnSubmit->setCursor(Qt::PointingHandCursor);
    platform::ui::setBackgroundColor(btnSubmit, QRVColor::appBlue());
    platform::ui::setTextColor(btnSubmit, platform::ui::Color(Qt::white));
    QKViewExtensions::makeRoundCorner(btnSubmit, 10);
    connect(btnSubmit, &platform::ui::Button::touchUpInside, this,
            &QRVReviewSubmitFormViewController::btnSubmitTouchUpInside);
    column->addWidget(btnSubmit);
    lblSubmitReason = new platform::ui::Label;
    lblSubmitReason->setObjectName(QStringLiteral("lblSubmitReason"));
    lblSubmitReason->setNumberOfLines(0);
    lblSubmitReason->setAlignment(Qt::AlignHCenter);
    lblSubmitReason->setFont(QKFontExtensions::font_SystemRegular(14));
    lblSubmitReason->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblSubmitReason->setHidden(true);
    column->addWidget(lblSubmitReason);
    layout->addWidget(viewContainer, 1);

    // The room kept under the form for the keyboard.
    auto* keyboardSpace = new QWidget;
    keyboardSpace->setObjectName(QStringLiteral("keyboardSpace"));
    // Keeps the spacer's height handle; it starts at the margin, and the keyboard handlers change
    // only this value.
    constraintTextViewBottom = QKLayoutConstraint::height(keyboardSpace, kFormBottomMargin);
    layout->addWidget(keyboardSpace);
    return view;
}

void QRVReviewSubmitFormViewController::setUpUIOnViewDidLoad() {
    setTitle(kTitle);
    setModalInPresentation(true);
    auto* stars = new QRVReviewRatingInteractiveView(viewRatingContainer);
    // Starting at zero means submitReview refuses to send until the person picks at least one
    // star.
    stars->rateValue = 0;
    stars->reloadRating();
    stars->style = QRVReviewRatingInteractiveView::Style::bigBlue;
    stars->applyStyle();
    viewRatingInteractive = stars;
    auto* pin = new QVBoxLayout(viewRatingContainer);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->addWidget(stars);
    // The form stays hidden and the submit button disabled until the review look-up answers and
    // calls showLoading(false).
    showLoading(true);
}

void QRVReviewSubmitFormViewController::setUpHeaderFooterBarsStatus() {
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
    // A back button is added only when no left item is set, so a second call adds no second
    // button.
    if (navigationItem()->leftBarButtonItems().isEmpty()) {
        auto* back = new QRVBackBarButton;
        back->setObjectName(QStringLiteral("btnBack"));
        connect(back, &platform::ui::Button::touchUpInside, this,
                &QRVReviewSubmitFormViewController::btnBackTouchUpInside);
        navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
    }
}

void QRVReviewSubmitFormViewController::setUpUIOnViewWillAppear() {
    // Paired with unregisterKeyboardNotification in viewWillDisappear, so each appearance holds
    // exactly one registration.
    registerKeyboardNotification();
}

std::optional<platform::ui::Color> QRVReviewSubmitFormViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_background();
}

void QRVReviewSubmitFormViewController::viewDidAppear(bool animated) {
    QKViewController::viewDidAppear(animated);
    // Runs on each appearance, but loadExistingReview's flag lets only one look-up through unless
    // a failed one is retried.
    loadExistingReview();
}

void QRVReviewSubmitFormViewController::viewWillDisappear(bool animated) {
    unregisterKeyboardNotification();
    QKViewController::viewWillDisappear(animated);
}

// Worked: a 300-high keyboard sets the space to 300; a missing size, or one 0 high, gives max(16,
// 0) = 16.
void QRVReviewSubmitFormViewController::keyboardWillShowWithSize(std::optional<QSizeF> size,
                                                                 std::optional<double>) {
    // A keyboard that takes no room (a desktop's) leaves the form its margin above the screen's edge.
    if (constraintTextViewBottom)
        constraintTextViewBottom->setConstant(std::max(kFormBottomMargin, size ? size->height() : 0));
}

void QRVReviewSubmitFormViewController::keyboardWillHideWithSize(std::optional<QSizeF>,
                                                                 std::optional<double>) {
    // Back to the plain margin whatever size is reported.
    if (constraintTextViewBottom)
        constraintTextViewBottom->setConstant(kFormBottomMargin);
}

void QRVReviewSubmitFormViewController::setSubmitEnabled(bool enabled) {
    btnSubmit->setEnabled(enabled);
    // Greyed out, so that a button that cannot send does not look as if it could.
    if (enabled) {
        platform::ui::setBackgroundColor(btnSubmit, QRVColor::appBlue());
        platform::ui::setTextColor(btnSubmit, platform::ui::Color(Qt::white));
    } else {
        platform::ui::setBackgroundColor(btnSubmit,
                                         platform::ui::Color::system(platform::ui::SystemColor::SystemFill));
        platform::ui::setTextColor(btnSubmit, QKColorExtensions::qk_labelSecondary());
    }
    btnSubmit->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// While loading, the submit button is disabled as well as hidden, so no tap sends a half-filled
// form.
void QRVReviewSubmitFormViewController::showLoading(bool loading) {
    setSubmitEnabled(!loading);
    viewContainer->setHidden(loading);
    if (loading)
        indicatorLoading->startAnimating();
    else
        indicatorLoading->stopAnimating();
}

// MARK: - The person's review

void QRVReviewSubmitFormViewController::loadExistingReview() {
    if (_isDidReloadExistReview)
        return;
    // Set before the request, so an appearance during the look-up starts no second one.
    _isDidReloadExistReview = true;
    QRVDataProviderManager::getMyReview(
        business.get(), currentUID(QRVUser::currentUser()),
        [form = QPointer(this)](bool success, std::shared_ptr<QRVReview> review) {
            // The form may have closed before the answer came.
            if (!form)
                return;
            if (!success) {
                // Never a dead end: the person may ask again or leave.
                form->_isDidReloadExistReview = false;
                auto alert =
                    QRVGUIManager::alert_v2(kLookUpFailed, std::nullopt, {{kRetry, kRetry}, {kClose, kClose}},
                                            [form](const QKAlertV2Button& button) {
                                                if (!form)
                                                    return;
                                                if (button.identify == kRetry)
                                                    form->loadExistingReview();
                                                else
                                                    form->closeScene();
                                            });
                form->present(std::move(alert), true);
                return;
            }
            // No stored review means the next submission adds one; an existing review records its
            // rating and is edited in place.
            form->_isSubmitGrandNewReview = !review;
            form->_oldRating = review ? std::optional<qint64>(review->rating) : std::nullopt;
            form->_review = review;
            // The form is filled before it is shown, so the earlier text never appears after an
            // empty box.
            form->reloadExistingReview();
            form->showLoading(false);
            form->showReviewState();
        });
}

// True only when both the document's userID and the signed-in uid are present and equal; a missing
// snapshot, owner or uid gives false.
bool QRVReviewSubmitFormViewController::isOwnListing(const QRVBusiness* business) {
    if (!business || !business->documentSnapshot)
        return false;
    // The record keeps no owner; the document it was read from does.
    std::optional<QString> owner;
    QRVCloudDataReader::readText(business->documentSnapshot->data(), QStringLiteral("userID"), owner);
    const std::optional<QString> uid = currentUID(QRVUser::currentUser());
    return owner && uid && *owner == *uid;
}

void QRVReviewSubmitFormViewController::showReviewState() {
    QString state;
    // On the person's own listing the form shows a reason instead of a state line, and nothing in
    // it can be changed or sent.
    if (isOwnListing(business.get())) {
        setSubmitEnabled(false);
        lblSubmitReason->setText(kOwnListing);
        lblSubmitReason->setHidden(false);
        // Neither the stars nor the box take a touch or a key: the stars' gestures ask the view, not the
        // container's enabled state, and a read-only box would still take the focus and the keyboard.
        viewRatingContainer->setEnabled(false);
        if (viewRatingInteractive)
            viewRatingInteractive->allowInteractiveAction = false;
        txvContent->setReadOnly(true);
        txvContent->setFocusPolicy(Qt::NoFocus);
        txvContent->clearFocus();
    } else if (_review && _review->documentID) {
        const auto status = _review->publishStatus;
        // A review with no status counts as published and editable; any status other than the
        // three named shows the hidden state.
        if (!status || *status == QRVContentEnableStatus::enable)
            state = kStateEditing;
        else if (*status == QRVContentEnableStatus::waitingForReview)
            state = kStateWaiting;
        else if (*status == QRVContentEnableStatus::rejected)
            state = kStateRejected;
        else
            state = kStateHidden;
    }
    lblState->setText(state);
    // An empty state hides the line, as happens for the own listing and for a person with no
    // stored review.
    lblState->setHidden(state.isEmpty());
}

void QRVReviewSubmitFormViewController::reloadExistingReview() {
    // With no stored review the form keeps its zero stars and empty box.
    if (!_review)
        return;
    if (viewRatingInteractive) {
        viewRatingInteractive->rateValue = double(_review->rating);
        viewRatingInteractive->reloadRating();
    }
    txvContent->setPlainText(_review->content.value_or(QString()));
}

// MARK: - Submitting

void QRVReviewSubmitFormViewController::presentAlert(const QString& title, std::function<void()> onOK) {
    // One OK button; onOK may be empty, and runs only after the person dismisses the alert.
    auto alert = QRVGUIManager::alert_v2(title, std::nullopt, {{kOK, kOK}},
                                         [onOK = std::move(onOK)](const QKAlertV2Button&) {
                                             if (onOK)
                                                 onOK();
                                         });
    present(std::move(alert), true);
}

void QRVReviewSubmitFormViewController::submitReview() {
    endEditing();
    const std::shared_ptr<QRVUser> user = QRVUser::currentUser();
    const std::optional<QString> uid = currentUID(user);
    // Without a signed-in uid or a stored listing id, nothing is sent and no alert is shown.
    if (!uid)
        return;
    if (!business || !business->documentID)
        return;
    // Checks run stars first, then length, then blank text, so a form with no stars and no text
    // shows only the rating alert.
    if (!viewRatingInteractive || !(viewRatingInteractive->rateValue > 0)) {
        presentAlert(kPickRating);
        return;
    }
    const QString content = txvContent->toPlainText();
    // Never sent only to be refused: the text stays, and the person learns what is too long.
    if (QRVTextRoomLabel::refuseTooLong(this, kTooLongTitle, kTooLongSubject, content, QRVTextLimits::kProse))
        return;
    if (isBlank(content)) {
        // After OK the cursor goes back to the box so the person can type at once.
        presentAlert(kEnterContent, [form = QPointer(this)] {
            if (form)
                form->txvContent->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    QRVAnalyticManager::logEvent(QRVGAIEventName::business_tapButtonSubmitReviewOnForm);

    // Reusing the loaded review keeps its stored fields, such as its documentID, so updateReview
    // edits that document.
    const std::shared_ptr<QRVReview> review = _review ? _review : std::make_shared<QRVReview>();
    review->user = user;
    review->userID = uid;
    review->businessID = business->documentID;
    // The star value is cut to a whole number: 4.0 is stored as 4, and 3.5 as 3.
    review->rating = qint64(viewRatingInteractive->rateValue);
    review->content = content;

    QRVGUIManager::showIndicatorMaskWithMessage(std::nullopt);
    auto answer = QRVDataProviderManager::ReviewWriteCompletion(
        [form = QPointer(this)](bool success, std::shared_ptr<QRVReview> stored,
                                std::optional<platform::cloud::CloudError> error) {
            // The mask comes down even when the form has closed, since it was shown outside the
            // form.
            QRVGUIManager::hideIndicator();
            if (form)
                form->handleSubmitResult(success, stored, error);
        });
    // The flag set by the look-up chooses the write; after the first successful store it is
    // cleared, so later sends update.
    if (_isSubmitGrandNewReview)
        QRVDataProviderManager::addReview(review, answer);
    else
        QRVDataProviderManager::updateReview(review, answer);
}

void QRVReviewSubmitFormViewController::handleSubmitResult(
    bool success, const std::shared_ptr<QRVReview>& review,
    const std::optional<platform::cloud::CloudError>& error) {
    if (!success) {
        // On failure the form keeps its text and flags, so sending again repeats the same add or
        // update.
        presentAlert(QRVCloudFailure::message(error, kSubmitRefused, kSubmitFailed));
        return;
    }
    // The OK of this alert leaves the form; the lines below still run at once, before the person
    // taps it.
    presentAlert(kSubmitted, [form = QPointer(this)] {
        if (form)
            form->btnBackTouchUpInside();
    });
    // The stored review replaces the one the form held, so later writes edit it.
    _review = review;
    // The review is stored: later submissions from this form edit it.
    if (_review && _review->documentID) {
        if (_isSubmitGrandNewReview)
            _review->publishStatus = QRVContentEnableStatus::enable; // as the service stores a first review
        _isSubmitGrandNewReview = false;
        _oldRating = _review->rating;
    }
    // Callers learn of the stored review before the listing's counted values are read back.
    if (didSubmitReview)
        didSubmitReview(_review);
    updateBusinessRatingAggregates();
}

void QRVReviewSubmitFormViewController::updateBusinessRatingAggregates() {
    // Nothing is read back without a listing id or a stored review.
    if (!business || !_review || !business->documentID)
        return;
    // The service counted the listing's published reviews again within the review's own write; the
    // counted values replace the ones this screen holds.
    QRVDataProviderManager::getBusiness(
        *business->documentID,
        [listing = business, refreshed = didRefreshRating](bool read, std::shared_ptr<QRVBusiness> counted) {
            // A failed read leaves the listing's old values in place.
            if (!read || !counted)
                return;
            listing->reviewCount = counted->reviewCount;
            listing->reviewTotalScore = counted->reviewTotalScore;
            listing->reviewAvg = counted->reviewAvg;
            // The record reader leaves the rank out; the snapshot has the one the service counted.
            std::optional<double> rank;
            if (counted->documentSnapshot)
                QRVCloudDataReader::readDouble(counted->documentSnapshot->data(), QStringLiteral("rankScore"),
                                               rank);
            // The rank is replaced only when the snapshot holds one; otherwise the old rank stays.
            if (rank)
                listing->rankScore = *rank;
            if (refreshed)
                refreshed();
        });
}
