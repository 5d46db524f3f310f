#pragma once

// Puts every screen the app has into its storyboard, under its class name, and lets the feedback manager open
// the feedback form. Screens are code, so the storyboards are filled once at start-up (and by tests that open
// screens through the hub); more calls do nothing.
class QRVScreens {
public:
    static void registerAll();
};
