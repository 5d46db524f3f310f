#pragma once

#include "Platform/UI/Storyboard.h"
#include "QKKit/Base/QKNibLoading.h"
#include "QKKit/Base/QKObjectProtocol.h"
#include "QKKit/Base/QKStoryboardEnumable.h"

#include <QString>
#include <QtGlobal>

#include <memory>

// Making screens by their class name: a screen's storyboard identifier and nib name are its class name.
// Type-level operations take the screen type:
// QKViewController::qk_instantiateFrom<QRVTipMasterViewController>( storyboard).
class QKViewControllerInitializeProtocol : public QKObjectProtocol {
public:
    template <class Screen> static QString qk_instanceIdentifier() {
        return QString::fromLatin1(Screen::staticMetaObject.className());
    }

    // The screen of the storyboard whose identifier is the type's name; null (logged by the storyboard) when
    // the storyboard has none. A screen of another type under that identifier is a programming error.
    template <class Screen>
    static std::unique_ptr<Screen> qk_instantiateFrom(const QKStoryboardEnumable& storyboard) {
        const QString identifier = qk_instanceIdentifier<Screen>();
        std::unique_ptr<platform::ui::ViewController> screen =
            storyboard.storyboard().instantiateViewController(identifier);
        if (!screen)
            return nullptr;
        auto* typed = qobject_cast<Screen*>(screen.get());
        if (!typed)
            qFatal("%s is Invalid", qPrintable(identifier));
        screen.release();
        return std::unique_ptr<Screen>(typed);
    }

    // A new screen made with the nib named after the type (see qk_loadFromNib).
    template <class Screen> static std::unique_ptr<Screen> qk_instantiateFromNib() {
        return qk_loadFromNib<Screen>(qk_instanceIdentifier<Screen>());
    }

    // Registers the screen type in the storyboard under its class name.
    template <class Screen> static void qk_registerIn(const QKStoryboardEnumable& storyboard) {
        platform::ui::Storyboard::registerScreen<Screen>(storyboard.storyboard().name());
    }
};
