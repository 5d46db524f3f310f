#pragma once

#include "QKKit/Base/QKBaseTableViewController.h"

// The program's table screen base: the layer between the kit's table screen and the program's table screens.
class QRVBaseTableViewController : public QKBaseTableViewController {
    Q_OBJECT
public:
    explicit QRVBaseTableViewController(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain,
        QObject* parent = nullptr);
    ~QRVBaseTableViewController() override;
};
