#pragma once

// How QKGUIManager shows a screen.
enum class QKCommonPresentingSource {
    navigationEmbedded,   // pushed on the navigation stack of the configuration's fromVC
    modalView,            // wrapped in a new QKNavigationController, presented modally from fromVC
    asRootViewController, // wrapped in a new QKNavigationController that becomes the key window's root
};
