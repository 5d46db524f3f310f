#include "App/QRVAppDelegate.h"
#include "App/QRVScreens.h"
#include "App/QRVStartProblemWindow.h"
#include "App/QRVStartupProbe.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVAppNames.h"
#include "Data/QRVDatabaseManager.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/InstanceLock.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/MainQueue.h"
#include "Platform/Foundation/SafeFile.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/DeviceProfile.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QDir>

#include <iterator>
#include <memory>
#include <utility>

namespace {

// One line on how many of the nine databases opened, naming each that did not.
void logOpenDatabases() {
    auto& databases = QRVDatabaseManager::shared();
    const std::pair<const char*, const std::unique_ptr<platform::store::Database>*> handles[] = {
        {"QRVQuestion600", &databases._realmQuestion600},
        {"QRVExam600", &databases._realmExam600},
        {"QRVUserHistory600", &databases._realmLicensePracticeHistory600},
        {"QRVSign", &databases.realmSign},
        {"QRVQuestionSignReference", &databases.realmQuestionSign},
        {"QRVTip", &databases.realmTip},
        {"QRVTipTheory", &databases.realmTipTheory},
        {"QRVLaw", &databases.realmLaw},
        {"QRVAdministrativeDivision", &databases.realmAdminDivision},
    };
    int open = 0;
    for (const auto& [name, handle] : handles) {
        if (*handle)
            ++open;
        else
            platform::log(QString("Database %1 is not open").arg(name));
    }
    platform::log(QString("Databases open: %1 of %2").arg(open).arg(std::size(handles)));
}

} // namespace

// The application's main: the window with the launch screen, the run loop, and in it the launch sequence and
// the main storyboard's first screen.
int main(int argc, char** argv) {
    // What the app makes under the home is the learner's alone, from the first folder on (the lock below
    // makes the Library).
    platform::folders::usePrivateCreationMask();
    QRVAppNames::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvela");
    QApplication::setOrganizationName("Tarvela");
    // Ended before the application: work running in the background (a listing's pictures being encoded) is
    // finished first, and never posts to an application being destroyed.
    platform::mainqueue::BackgroundPool backgroundWork;

    // One app per home; a second start brings the open window forward.
    platform::InstanceLock instance(QRVAppDelegate::instanceLockFolder());
    if (!instance.tryLock()) {
        if (instance.isHeldByAnother()) {
            const QString home = QDir::toNativeSeparators(platform::folders::home());
            platform::log(
                QStringLiteral("Tarvela is already open on this home folder (%1); asking it to come "
                               "forward")
                    .arg(home));
            if (instance.askHolderToComeForward()) {
                platform::log(
                    QStringLiteral("Tarvela is already open on this home folder; its window comes forward"));
                return 0;
            }
            // A holder that hangs keeps the lock: the person is told, rather than seeing nothing happen.
            platform::log(
                QStringLiteral("Tarvela seems to be open on this home folder (%1) but does not answer; "
                               "this start ends")
                    .arg(home));
            QRVStartProblemWindow::show(QRVStartProblemWindow::kTitle,
                                        QRVStartProblemWindow::notAnsweringMessage(home));
            return 1;
        }
        // Without the lock nothing keeps a second app from writing the same history: no start at all.
        const QString folder = QRVAppDelegate::instanceLockFolder();
        platform::log(QStringLiteral("Tarvela cannot start: the home folder's %1 cannot be locked (%2)")
                          .arg(QDir::toNativeSeparators(folder), instance.errorString()));
        QRVStartProblemWindow::show(QRVStartProblemWindow::kTitle,
                                    QRVStartProblemWindow::lockMessage(folder, instance.errorString()));
        return 1;
    }
    // What an earlier version left open to others is closed, and what a write stopped by a kill left beside
    // the learner's files is removed before any of them is read.
    platform::folders::keepLibraryPrivate(platform::safefile::removeIfLeftover);

    QRVScreens::registerAll();
    QRVAppDelegate delegate;
    delegate.window = std::make_unique<platform::ui::Window>(platform::ui::DeviceProfile::current());
    // A bundle without its content stops with its message (logged and in a message box) before the window shows.
    if (!QRVAppDelegate::missingContentFiles().isEmpty()) {
        delegate.didFinishLaunching({});
        delegate.showLaunchStop();
        return 1;
    }

    // The launch screen shows at once; the launch sequence (opening and checking the files among it) runs
    // once it is on screen, and the splash takes its place.
    QWidget* launchView = delegate.showLaunchScreen();
    delegate.window->makeKeyAndVisible();
    instance.comeForwardRequested = [window = delegate.window.get()] {
        window->showNormal();
        window->raise();
        window->activateWindow();
    };
    QRVStartupProbe::afterFirstPaint(launchView, [&delegate] {
        QRVStartupProbe::launchScreenDrawn();
        if (!delegate.didFinishLaunching({})) {
            delegate.showLaunchStop();
            QCoreApplication::exit(1);
            return;
        }
        logOpenDatabases();

        // The main storyboard's first screen; the splash leads on to the licence picker or the tab bar.
        const QString firstScreen = QStringLiteral("QRVSplashScreenViewController");
        std::unique_ptr<platform::ui::ViewController> splash =
            QRVStoryboard(QRVStoryboard::main).storyboard().instantiateViewController(firstScreen);
        if (!splash) {
            platform::log("Tarvela cannot start: the main storyboard has no " + firstScreen);
            QCoreApplication::exit(1);
            return;
        }
        QWidget* splashView = splash->view();
        delegate.window->setRootViewController(std::move(splash));
        QRVStartupProbe::reportSplashIfRequested(splashView);
        // The first activation arrives once the launch has finished.
        platform::ui::Application::install();
    });
    return app.exec();
}
