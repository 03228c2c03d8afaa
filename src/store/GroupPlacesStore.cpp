/*
 * Writes a group's remembered places as a "places" element of its data and reads them back. Places
 * are written in their stored order, one "place" element each with arrangement, monitor, work
 * rectangle and offset. A place without an arrangement whose offset is the stored position is left
 * out, and a missing element reads back as exactly such a place, so a group with nothing else to
 * remember writes no element at all.
 */
#include "store/GroupPlacesStore.h"

#include <algorithm>

void WritePlaces(TiXmlElement& data, const clGroupPlaces& places, POINT storedPosition) {
    // A position from before places were remembered that is the stored one comes back from it.
    auto written = [&](const clGroupPlace& p) {
        // For a stored position of (100, 50), a place with no arrangement and offset (100, 50) is
        // skipped, while offset (100, 51) or any arrangement is written.
        return !p.arrangement.empty() || p.offset.x != storedPosition.x || p.offset.y != storedPosition.y;
    };
    if (std::none_of(places.All().begin(), places.All().end(), written)) return;
    TiXmlElement* list = AddElement(data, "places");
    for (const clGroupPlace& place : places.All()) {
        if (!written(place)) continue;
        TiXmlElement* element = AddElement(*list, "place");
        element->SetAttribute("arrangement", place.arrangement);
        element->SetAttribute("monitor", place.monitor);
        element->SetAttribute("left", place.work.left);
        element->SetAttribute("top", place.work.top);
        element->SetAttribute("right", place.work.right);
        element->SetAttribute("bottom", place.work.bottom);
        element->SetAttribute("x", place.offset.x);
        element->SetAttribute("y", place.offset.y);
    }
}

void ReadPlaces(const TiXmlElement& data, POINT storedPosition, clGroupPlaces& places) {
    // Reading replaces what the places held before instead of adding to it.
    places.Clear();
    const TiXmlElement* list = data.FirstChildElement("places");
    if (!list) {
        clGroupPlace unarranged;
        unarranged.offset = storedPosition;
        places.Remember(unarranged);
        return;
    }
    for (const TiXmlElement* e = list->FirstChildElement("place"); e; e = e->NextSiblingElement("place")) {
        clGroupPlace place;
        place.arrangement = TextAttribute(e, "arrangement");
        place.monitor = TextAttribute(e, "monitor");
        place.work = {IntAttribute(e, "left"), IntAttribute(e, "top"), IntAttribute(e, "right"),
                      IntAttribute(e, "bottom")};
        place.offset = {IntAttribute(e, "x"), IntAttribute(e, "y")};
        places.Remember(place);
    }
}
