#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "Data/QRVLicenseType.h"
#include "Platform/UI/Button.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"

#include <QPointer>
#include <QStringList>

#include <any>
#include <optional>
#include <vector>

// The choice of the licence class to study. A tap on a class stores it at once. On first run it is the
// window's root without a way back, and its footer button (shown once a class is stored) opens the main tab
// bar; from the settings it is pushed, and back or the footer button return there.
class QRVLicensePickerViewController : public QRVBaseTableViewController, public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    explicit QRVLicensePickerViewController(QObject* parent = nullptr);
    ~QRVLicensePickerViewController() override;

    // Set by the opener before the screen is shown.
    bool isFirstTime() const { return m_isFirstTime; }
    void setIsFirstTime(bool isFirstTime) { m_isFirstTime = isFirstTime; }
    // Sections of QRVCellHelperLicenseSetting rows.
    const std::vector<std::vector<std::any>>& tableViewData() const { return m_tableViewData; }
    const QStringList& tableViewHeaderTitles() const { return m_tableViewHeaderTitles; }
    QWidget* viewFooterContainer() const { return m_viewFooterContainer; }
    QKLayoutConstraint* constraintViewFooterBot() const { return m_constraintViewFooterBot; }
    platform::ui::Button* btnFooterCenter() const { return m_btnFooterCenter; }

    void btnBackTouchUpInside();
    // First run: the main tab bar becomes the window's root; otherwise the screen closes.
    void btnBottomCenterTouchUpInside();

    void setUpInstancesOnViewDidLoad() override {}
    void setUpUIOnViewDidLoad() override;
    void setUpUIOnViewWillAppear() override {}
    void setUpHeaderFooterBarsStatus() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override;
    int qk_numberOfRowsInSection(int section) override;
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override;
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override;
    QString titleForHeader(platform::ui::TableView* tableView, int section) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    // The footer shows once a class is stored: on first run only after the first choice.
    void updateFooterView();
    void storeLicense(QRVLicenseType license);

    bool m_isFirstTime = false;
    std::vector<std::vector<std::any>> m_tableViewData;
    QStringList m_tableViewHeaderTitles;
    QPointer<QWidget> m_viewFooterContainer;
    QPointer<QKLayoutConstraint> m_constraintViewFooterBot;
    QPointer<platform::ui::Button> m_btnFooterCenter;
};
