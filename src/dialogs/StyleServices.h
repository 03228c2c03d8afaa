// What the style pickers, previews and property pages work with: the user's settings, the active style of
// each kind, every style and the previews of them. The program passes its own, tests their own.
#pragma once

class clSettings;
class clStyleGallery;
class clStyleLibrary;
class clStyleRenderer;

struct clStyleServices {
    clSettings& settings;
    clStyleRenderer& renderer;
    const clStyleLibrary& library;
    clStyleGallery& gallery;
};
