#pragma once

#include "QKKit/Base/QKViewController.h"
#include "Scenes/StudyGuide/QRV3BuocOnThiMasterViewController.h"

class QRVSignImageView;

namespace platform::ui {
class Label;
}

// One step of the study guide: its picture, its title and its advice.
class QRV3BuocOnThiChildViewController : public QKViewController {
    Q_OBJECT
public:
    QRV3BuocOnThiChildViewController();
    ~QRV3BuocOnThiChildViewController() override;

    // Set by the guide before the page shows.
    QRV3BuocOnThiMasterViewController::Step step = QRV3BuocOnThiMasterViewController::Step::step1;

    QRVSignImageView* imgImage = nullptr;
    platform::ui::Label* lblTitle = nullptr;
    platform::ui::Label* lblDesciption = nullptr;

    void setUpHeaderFooterBarsStatus() override;
    void setUpUIOnViewWillAppear() override;

protected:
    std::unique_ptr<QWidget> loadView() override;
};
