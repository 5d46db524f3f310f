#pragma once

// Puts every screen the app has into its storyboard, under its class name. Screens are code, so the
// storyboards are filled once at start-up (and by tests that open screens through the hub); more calls do
// nothing.
class QRVScreens {
public:
    static void registerAll();
};
