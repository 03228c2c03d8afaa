// A group's window put in place for the monitors of now, and the place it stands in remembered, by the
// placement rule of GroupPlaces.h.
#pragma once
#include "groups/GroupPlaces.h"

class clGroup;
class clIGroupHost;

// Gives the group's window its place for the arrangement of now, and marks it placed for it. On the
// user-interface thread.
void PlaceForCurrentDisplays(clGroup& group, clIGroupHost& window);
// Remembers where the group's window stands for the arrangement of now, when it was put in place for it.
void RememberCurrentPlace(clGroup& group, clIGroupHost& window);
