#include "App/QRVScreens.h"

#include "Common/QRVStoryboard.h"
#include "Scenes/Setting/QRVDriverLicenseSettingViewController.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "Scenes/Sign/QRVSignChildViewController.h"
#include "Scenes/Sign/QRVSignDetailViewController.h"
#include "Scenes/Sign/QRVSignMasterViewController.h"

void QRVScreens::registerAll() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    const QRVStoryboard setting(QRVStoryboard::setting);
    setting.registerScreen<QRVLicensePickerViewController>();
    setting.registerScreen<QRVDriverLicenseSettingViewController>();

    const QRVStoryboard sign(QRVStoryboard::sign);
    sign.registerScreen<QRVSignMasterViewController>();
    sign.registerScreen<QRVSignChildViewController>();
    sign.registerScreen<QRVSignDetailViewController>();
}
