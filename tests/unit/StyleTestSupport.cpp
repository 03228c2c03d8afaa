/*
 * Gives tests one gallery shared by all of them and builds style services that pair a chosen
 * environment with it.
 */
#include "StyleTestSupport.h"
#include "GroupTestSupport.h"

#include "dialogs/StyleGallery.h"

clStyleGallery& SharedTestGallery() {
    // A function-local static is built once on first call; every later call returns the same
    // gallery.
    static clStyleGallery gallery(SharedTestEnvironment(), SharedTestEnvironment().StyleLibrary());
    return gallery;
}

clStyleServices TestStyleServices(clIGroupEnvironment& environment) {
    return clStyleServices{environment.Settings(), environment.Styles(), environment.StyleLibrary(),
                           SharedTestGallery()};
}
