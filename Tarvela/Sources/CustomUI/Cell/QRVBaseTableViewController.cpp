/*
 * Passes the table style and parent straight to the kit's table screen and adds no behaviour.
 */
#include "CustomUI/Cell/QRVBaseTableViewController.h"

QRVBaseTableViewController::QRVBaseTableViewController(platform::ui::TableView::Style style, QObject* parent)
    : QKBaseTableViewController(style, parent) {}

QRVBaseTableViewController::~QRVBaseTableViewController() = default;
