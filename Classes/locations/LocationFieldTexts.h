// LocationFieldTexts: how the location viewers and panes write a record's values — stars,
// depth in the unit setting, the country's offset as a zone name, the exchange rate — and the
// texts they hand out: the copied position and the web map address of a dive site.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/location/Location.h"

namespace location_texts {

// The web map service, up to and including the query key "q=".
inline constexpr const char* kWebMapBaseAddress = "https://maps.orvanite.example/maps?q=";

// Filled stars for the rating, empty ones up to five; five empty stars without a rating.
std::string ratingText(const std::optional<int64_t>& rating);
// "12.3m" in metric units, "40 ft" otherwise; "" without a depth.
std::string depthText(const std::optional<double>& metres);
// The zone name of a country's offset: |v| below 15 counts hours, else seconds; none is GMT.
std::string gmtOffsetText(const std::optional<int64_t>& offset);
// The rate with two decimals at most; "" without one.
std::string exchangeRateText(const std::optional<double>& rate);
// The rate a typed text reads as in the current locale; nothing when it reads as no number.
std::optional<double> exchangeRateFromText(const std::string& text);
// Whether a text holds anything but white space.
bool hasText(const std::optional<std::string>& text);
// Latitude and longitude with six decimals joined by a comma: what Copy puts on the pasteboard.
std::string pasteboardText(const location::Location& position);
// The web map address of a site: the position and the name in parentheses as the value of "q",
// the name encoded as a query component so that "&", "+", "#" and "=" stay part of it.
std::string webMapAddress(const location::Location& position, const std::string& name,
                          const std::string& baseAddress = kWebMapBaseAddress);

}  // namespace location_texts
