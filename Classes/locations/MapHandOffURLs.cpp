#include "locations/MapHandOffURLs.h"

#include <cstdio>
#include <cstring>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/URL.h"
#include "locations/LocationFieldTexts.h"
#include "database/DiveSiteItem.h"

namespace MapHandOffURLs {

namespace {

std::string sixDecimals(double value) {
  char t[48];
  std::snprintf(t, sizeof t, "%.6f", value);
  return t;
}

}  // namespace

std::string escapedForAddress(const std::string& text) {
  static const char* kLeft = "!$&'()*+,-./:;=?@_~";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c && std::strchr(kLeft, c))) {
      out += static_cast<char>(c);
    } else {
      char t[4];
      std::snprintf(t, sizeof t, "%%%02X", c);
      out += t;
    }
  }
  return out;
}

std::string webMapURL(const DiveSiteItem& site) {
  // The name is a value inside the query: the viewers' rule keeps "&", "+", "#" and "=" in it.
  const auto c = site.coordinate();
  return location_texts::webMapAddress(location::Location(c.latitude, c.longitude), site.title(),
                                       foundation::localized("WebMapURL", "ExternalURLs"));
}

std::string platformMapsRouteURL(const DiveSiteItem& site) {
  const auto c = site.coordinate();
  return foundation::localized("PlatformMapRouteURL", "ExternalURLs") + sixDecimals(c.latitude) + ",+" + sixDecimals(c.longitude);
}

std::string navigonRouteURL(const DiveSiteItem& site) {
  const auto c = site.coordinate();
  return escapedForAddress(std::string(kNavigonBase) + "|" + site.title() + "||||||" + sixDecimals(c.longitude) + "|" + sixDecimals(c.latitude));
}

std::string tomTomRouteURL(const DiveSiteItem& site) {
  const auto c = site.coordinate();
  // The name is the last query value: an "&" or "=" left raw in it would cut it short there.
  return escapedForAddress("tomtomhome:geo:action=navigateto&lat=" + sixDecimals(c.latitude) + "&long=" + sixDecimals(c.longitude) +
                           "&name=") +
         foundation::percentEncoded(site.title(), "");
}

}  // namespace MapHandOffURLs
