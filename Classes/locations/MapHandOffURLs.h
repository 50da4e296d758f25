// MapHandOffURLs: the addresses that hand a dive site's position to another application — a
// web map, the platform's maps application (a route to the site) and the two navigation
// applications. Coordinates are written with six decimals and a point; a site without a
// position is at 0, 0.
#pragma once

#include <string>

class DiveSiteItem;

namespace MapHandOffURLs {

// Escapes what may not stand in an address (blanks, quotes, "#", "%", "|", brackets, bytes
// beyond ASCII) and leaves the reserved characters ("/", ":", "?", "&", "=", ...) as they are.
std::string escapedForAddress(const std::string& text);

// The web map's page of the site: latitude ",+" longitude, then the name in parentheses, encoded
// as a query component.
std::string webMapURL(const DiveSiteItem& site);
// The platform's maps application with a route to the site; nothing escaped.
std::string platformMapsRouteURL(const DiveSiteItem& site);
// The two navigation applications; the whole address escaped, and TomTom's name encoded as
// a query value. Navigon takes the longitude first, TomTom the latitude.
std::string navigonRouteURL(const DiveSiteItem& site);
std::string tomTomRouteURL(const DiveSiteItem& site);

inline constexpr const char* kNavigonBase = "navigon://Benthar/";
inline constexpr const char* kTomTomBase = "tomtomhome://";

}  // namespace MapHandOffURLs
