#pragma once

#include "Common/QRVSceneSource.h"
#include "Data/QRVModel.h"
#include "QKKit/Base/QKPresentingConfigurationProtocol.h"

#include <QPointer>

#include <optional>

// How a screen is shown and where it was opened from. The opener makes it; the shown screen keeps it and
// closes itself by its presenting source. There is one creator on purpose: every opener states the source,
// the opening screen and the scene source; style and bar flags start at their defaults.
class QRVPresentingConfiguration : public QRVModel, public QKPresentingConfigurationProtocol {
public:
    QRVPresentingConfiguration() = delete;
    QRVPresentingConfiguration(QKCommonPresentingSource presentingSource,
                               platform::ui::ViewController* fromVC,
                               std::optional<QRVSceneSource> sceneSource);
    ~QRVPresentingConfiguration() override;

    QKCommonPresentingSource presentingSource() const override { return m_presentingSource; }
    void setPresentingSource(QKCommonPresentingSource presentingSource) override {
        m_presentingSource = presentingSource;
    }
    // Held weakly, as the kit expects: a screen that has gone reads as absent.
    platform::ui::ViewController* fromVC() const override { return m_fromVC.data(); }
    void setFromVC(platform::ui::ViewController* fromVC) override { m_fromVC = fromVC; }
    // For modalView only.
    platform::ui::ModalPresentationStyle modalPresentationStyle() const override {
        return m_modalPresentationStyle;
    }
    void setModalPresentationStyle(platform::ui::ModalPresentationStyle style) override {
        m_modalPresentationStyle = style;
    }
    bool hiddenNavBar() const override { return m_hiddenNavBar; }
    void setHiddenNavBar(bool hiddenNavBar) override { m_hiddenNavBar = hiddenNavBar; }
    bool hidesBarsOnSwipe() const override { return m_hidesBarsOnSwipe; }
    void setHidesBarsOnSwipe(bool hidesBarsOnSwipe) override { m_hidesBarsOnSwipe = hidesBarsOnSwipe; }

    std::optional<QRVSceneSource> sceneSource() const { return m_sceneSource; }
    void setSceneSource(std::optional<QRVSceneSource> sceneSource) { m_sceneSource = sceneSource; }

private:
    QKCommonPresentingSource m_presentingSource;
    QPointer<platform::ui::ViewController> m_fromVC;
    platform::ui::ModalPresentationStyle m_modalPresentationStyle =
        platform::ui::ModalPresentationStyle::FullScreen;
    bool m_hiddenNavBar = false;
    bool m_hidesBarsOnSwipe = false;
    std::optional<QRVSceneSource> m_sceneSource;
};
