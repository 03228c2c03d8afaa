// The places of a group in groups.txt: an element of the group's data that older readers skip.
#pragma once
#include "groups/GroupPlaces.h"
#include "store/StoreXml.h"

// <places><place arrangement monitor left top right bottom x y />...</places>. A position from before
// places were remembered is left out when it is the stored position, and so is an element without places.
void WritePlaces(TiXmlElement& data, const clGroupPlaces& places, POINT storedPosition);
// Reads the places element of data; a store without one gives the stored position as the only place.
void ReadPlaces(const TiXmlElement& data, POINT storedPosition, clGroupPlaces& places);
