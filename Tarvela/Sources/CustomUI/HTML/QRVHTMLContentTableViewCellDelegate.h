#pragma once

#include "Common/QRVSceneSource.h"
#include "Data/QRVObjectProtocol.h"

#include <QUrl>

class QRVHTMLContentTableViewCell;

// The table screen that shows an HTML content cell. It keeps one cell for its HTML row, gives the row the
// cell's currentHTMLContentCellHeight() and reloads when told; it opens tapped links outside the app.
class QRVHTMLContentTableViewCellDelegate : public QRVObjectProtocol {
public:
    // The document is committed: the row takes the cell's height now.
    virtual void htmlContentCellDidFinishLoading(QRVHTMLContentTableViewCell* cell) = 0;
    // The laid-out content has a new height.
    virtual void htmlContentCellDidChangeHeight(QRVHTMLContentTableViewCell* cell) = 0;
    // A link of the content was tapped; the cell has already cancelled the navigation.
    virtual void htmlContentCell(QRVHTMLContentTableViewCell* cell, const QUrl& didActivateLink,
                                 QRVSceneSource sceneSource) = 0;
};
