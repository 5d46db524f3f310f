/*
 * Defines the only constructor, which stores the three given values. Style and bar flags keep
 * their member defaults: full screen, and both flags false.
 */
#include "Common/QRVPresentingConfiguration.h"

QRVPresentingConfiguration::QRVPresentingConfiguration(QKCommonPresentingSource presentingSource,
                                                       platform::ui::ViewController* fromVC,
                                                       std::optional<QRVSceneSource> sceneSource)
    : m_presentingSource(presentingSource), m_fromVC(fromVC), m_sceneSource(sceneSource) {}

QRVPresentingConfiguration::~QRVPresentingConfiguration() = default;
