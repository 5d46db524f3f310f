#pragma once

#include "Common/QRVCellHelperOfferDetailScense.h"
#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "CustomUI/HTML/QRVHTMLContentTableViewCellDelegate.h"

#include <QPointer>

#include <memory>
#include <vector>

class QRVHTMLContentTableViewCell;
class QRVOffer;

namespace platform::ui {
class Button;
}

// An offer article: its banner as wide as the screen and as tall, its HTML body, and, once the body has
// loaded and when the offer has an action, a footer button that follows the offer's own link.
class QRVOfferArticleDetailViewController : public QRVBaseTableViewController,
                                            public QRVFlowNavigationHandleable,
                                            public QRVHTMLContentTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kDefaultActionTitle = QStringLiteral("Xem thêm");

    QRVOfferArticleDetailViewController();
    ~QRVOfferArticleDetailViewController() override;

    std::shared_ptr<QRVOffer> offer;
    // The screen hides the navigation bar, so it carries its own back button over the banner.
    QPointer<platform::ui::Button> btnBack;
    // A strip of the page's ground behind the back button, shown once the banner has scrolled up under it, so
    // that the text never runs beside or under the button.
    QPointer<QWidget> viewTopBar;

    const std::vector<QRVCellHelperOfferDetailScense>& tableViewData() const { return m_tableViewData; }
    QRVHTMLContentTableViewCell* htmlContentCell() const;
    bool isDidLoadHTMLFinish() const { return m_isDidLoadHTMLFinish; }

    void performFooterAction();
    void btnBackTouchUpInside();

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    void setUpUIOnViewWillAppear() override;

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
    void qk_tableViewDidScroll(platform::ui::TableView* tableView) override;
    qreal heightForFooter(platform::ui::TableView* tableView, int section) override;
    std::unique_ptr<QWidget> viewForFooter(platform::ui::TableView* tableView, int section) override;

    void htmlContentCellDidFinishLoading(QRVHTMLContentTableViewCell* cell) override;
    void htmlContentCellDidChangeHeight(QRVHTMLContentTableViewCell* cell) override;
    void htmlContentCell(QRVHTMLContentTableViewCell* cell, const QUrl& didActivateLink,
                         QRVSceneSource sceneSource) override;

private:
    bool showsFooter() const;
    void updateTopBar();
    QRVHTMLContentTableViewCell* keptHTMLCell();

    std::vector<QRVCellHelperOfferDetailScense> m_tableViewData;
    QPointer<QRVHTMLContentTableViewCell> m_curHTMLContentCell;
    // The kept cell before the table first takes it; afterwards it waits in the table's queue.
    std::unique_ptr<QRVHTMLContentTableViewCell> m_pendingHTMLCell;
    bool m_isDidLoadHTMLFinish = false;
};
