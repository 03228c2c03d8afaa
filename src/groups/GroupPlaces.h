// Where a group goes when the monitors change: for every arrangement of monitors it has stood on, the
// place the user left it (the monitor and the offset from that monitor's work area). The placement rule
// and the geometry are plain functions; the store keeps the places (store/GroupPlacesStore.h).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// One monitor as the system reports it: an identity that stays the same across starts, its rectangle
// and its work area (the rectangle less the taskbar and docked bars), in virtual-screen coordinates.
struct clMonitorArea {
    std::string id;
    RECT monitor;
    RECT work;
};
using clMonitorArrangement = std::vector<clMonitorArea>;

// The arrangement's name: its monitors' identities and rectangles, in an order independent of how the
// system lists them. Work areas are left out, so moving the taskbar keeps the arrangement.
std::string ArrangementKey(const clMonitorArrangement& monitors);

// The place a group had in one arrangement.
struct clGroupPlace {
    // Empty for a position read from a store that remembered none: the absolute point in offset.
    std::string arrangement;
    std::string monitor;
    RECT work = {0, 0, 0, 0}; // the monitor's work area at the time
    POINT offset = {0, 0};    // the group's top-left from work's top-left
};

// The places of one group, the most recently remembered last, at most kMaxPlaces of them.
class clGroupPlaces {
public:
    static constexpr size_t kMaxPlaces = 16;

    const std::vector<clGroupPlace>& All() const { return m_places; }
    const clGroupPlace* For(const std::string& arrangement) const;
    // Replaces the place of the same arrangement (or the oldest beyond kMaxPlaces) and makes it the latest.
    void Remember(const clGroupPlace& place);
    // Forgets the position from before places were remembered.
    void ForgetUnarranged();
    void Clear() { m_places.clear(); }

    // The arrangement the window was last put in place for; empty until then. Only a window standing
    // where it was put for the arrangement of now may give that arrangement its place, so a save between
    // a display change and the move that answers it records nothing.
    std::string placedFor;

private:
    std::vector<clGroupPlace> m_places;
};

// The monitor the rectangle belongs to: the one whose work area it overlaps most, or, overlapping none,
// the nearest one. 0 for an empty arrangement.
size_t NearestMonitor(const clMonitorArrangement& monitors, const RECT& rect);

// The top-left that puts a size x size rectangle wholly inside the area, moving it as little as
// possible from at; the area's top-left edge wins when it is too small.
POINT KeepInside(const RECT& area, SIZE size, POINT at);

// True when the rectangle lies wholly inside one work area.
bool InsideAWorkArea(const clMonitorArrangement& monitors, const RECT& rect);

// The place a group of rect has in the arrangement: its monitor and the offset from that work area.
clGroupPlace PlaceOf(const clMonitorArrangement& monitors, const RECT& rect);

struct clPlacement {
    POINT at;
    bool usedUnarranged; // the position from before places were remembered was taken
};

// The placement rule. The place remembered for this arrangement, kept inside its monitor's work area;
// else a position from before places were remembered, when it fits wholly inside a work area; else the
// latest place remembered, at the same relative spot of the work area on the same monitor when it is
// still there, otherwise on the monitor nearest to where it was; else the current position, moved
// inside the nearest work area when it is not wholly inside one already.
clPlacement PlaceGroup(const clGroupPlaces& places, const clMonitorArrangement& monitors, SIZE size,
                       POINT current);

// The monitors of now, from the system.
clMonitorArrangement CurrentArrangement();
