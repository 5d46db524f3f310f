#pragma once

#include <QPointer>

#include <memory>

class QRVAdminDivisionPickerDelegate;
class QRVDistrict;
class QRVProvince;
class QRVWard;

namespace platform::ui {
class ViewController;
}

// What a division header keeps: the screen that presents its lists and alerts and the delegate, both held
// weakly, and the three choices.
class QRVAdminDivisionPickerProtocol {
public:
    virtual ~QRVAdminDivisionPickerProtocol() = default;

    QPointer<platform::ui::ViewController> ownerViewController;
    // Not owned; a delegate that goes away before the view clears this (a screen's delegate is the screen
    // that owns the view, so it never does).
    QRVAdminDivisionPickerDelegate* delegate = nullptr;
    std::shared_ptr<QRVProvince> province;
    std::shared_ptr<QRVDistrict> district;
    std::shared_ptr<QRVWard> ward;
};
