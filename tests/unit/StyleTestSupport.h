// What the style dialogs and views are given in tests: one gallery for every test, since making its
// previews takes seconds, and the styles and settings of an environment the test chooses.
#pragma once
#include "dialogs/StyleServices.h"

class clIGroupEnvironment;
class clStyleGallery;

// A gallery over the shared test environment's styles, made on first use.
clStyleGallery& SharedTestGallery();
// The environment's settings and styles with the shared gallery.
clStyleServices TestStyleServices(clIGroupEnvironment& environment);
