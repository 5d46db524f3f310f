/*
 * Builds the base collection screen's view: the inherited view gets a margin-free vertical layout
 * holding one collection with a flow layout. The destructor detaches the screen from that
 * collection before the view is torn down.
 */
#include "QKKit/Base/QKBaseCollectionViewController.h"

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"

#include <QVBoxLayout>

QKBaseCollectionViewController::QKBaseCollectionViewController(QObject* parent) : QKViewController(parent) {}

QKBaseCollectionViewController::~QKBaseCollectionViewController() {
    // The collection goes with the view, later in the teardown; it must not ask a half-destroyed screen.
    if (platform::ui::CollectionView* view = collectionView()) {
        view->setDelegate(nullptr);
        view->setDataSource(nullptr);
    }
}

std::unique_ptr<QWidget> QKBaseCollectionViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    // The layout takes the view as parent, and addWidget reparents the collection into the view,
    // so the caller's view owns both.
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* collection =
        new platform::ui::CollectionView(std::make_unique<platform::ui::CollectionViewFlowLayout>());
    collection->setObjectName(QStringLiteral("collectionView"));
    layout->addWidget(collection);
    // This makes the screen the collection's data source and delegate and stores the collection
    // for collectionView(), which the destructor relies on.
    connectCollectionView(collection);
    return view;
}
