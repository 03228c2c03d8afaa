/*
 * Hands groups the environment set through SetGroupEnvironment, or a built-in standalone one when
 * none is set.
 */
#include "groups/GroupEnvironment.h"

namespace {

clIGroupEnvironment* g_environment = nullptr;

} // namespace

RECT clStandaloneGroupEnvironment::WorkArea() const {
    RECT r = {0, 0, 0, 0};
    // If the query fails, the rectangle stays all zeros.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

clIGroupEnvironment& GroupEnvironment() {
    static clStandaloneGroupEnvironment standalone;
    return g_environment ? *g_environment : standalone;
}

void SetGroupEnvironment(clIGroupEnvironment* environment) {
    // The pointer is not owned; passing null goes back to the standalone environment.
    g_environment = environment;
}
