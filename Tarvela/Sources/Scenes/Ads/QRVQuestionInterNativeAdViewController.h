#pragma once

#include "Platform/UI/PageViewController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionPageIndexIntergrationProtocol.h"

#include <QPointer>

#include <memory>
#include <variant>
#include <vector>

namespace platform::ads {
class NativeAd;
}

// A full page that can stand between two question pages of a pager: why the app shows ads, above one native
// ad. The opener gives it the ad, the pager's mode and direction and the question index it stands at; its
// neighbours are the questions on either side of that place.
class QRVQuestionInterNativeAdViewController : public QKViewController,
                                               public QRVQuestionPageIndexIntergrationProtocol,
                                               public platform::ui::TableViewDataSource,
                                               public platform::ui::TableViewDelegate {
    Q_OBJECT
public:
    enum class UsingMode { learningScene, examScene };
    struct CellType {
        struct nativeAd {
            std::shared_ptr<platform::ads::NativeAd> value;
        };
        struct adsExplaination {};
        std::variant<nativeAd, adsExplaination> value;
    };

    QRVQuestionInterNativeAdViewController();
    ~QRVQuestionInterNativeAdViewController() override;

    UsingMode usingMode = UsingMode::learningScene;
    // Kept for as long as the page lives.
    std::shared_ptr<platform::ads::NativeAd> nativeAd;
    platform::ui::PageViewController::NavigationDirection direction =
        platform::ui::PageViewController::NavigationDirection::Forward;
    platform::ui::TableView* tableView() const { return m_tableView; }
    const std::vector<CellType>& tableViewData() const { return m_tableViewData; }

    int pageIndex() const override { return m_pageIndex; }
    void setPageIndex(int pageIndex) override { m_pageIndex = pageIndex; }
    // Reached moving forward the page stands just before question pageIndex, moving backward just after it.
    int previousPageIndex() const override;
    int nextPageIndex() const override;
    // The explanation and then the ad, or nothing without an ad.
    virtual void reloadTableData();

    void setUpUIOnViewDidLoad() override;
    void setUpUIOnViewWillAppear() override;

    int numberOfRows(platform::ui::TableView* tableView, int section) override;
    std::unique_ptr<platform::ui::TableViewCell>
    cellForRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    qreal heightForRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    std::unique_ptr<QWidget> loadView() override;

private:
    // The ad's row is measured again once its media has the height of the width it got.
    void nativeAdMediaHeightDidChange();

    QPointer<platform::ui::TableView> m_tableView;
    std::vector<CellType> m_tableViewData;
    int m_pageIndex = 0;
};
