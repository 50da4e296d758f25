// StoredDateText: reading the dive dates and entry times a Logbook row holds. The forms this
// program writes ("yyyy-MM-dd", "HH:mm") and the 12-hour entry times of older versions
// ("02:05 PM") are read by hand, because the dive list reads one of each per dive; texts in
// any other shape go through the shared formatters as they always did.
#pragma once

#include <optional>
#include <string_view>

#include "Platform/foundation/Date.h"

namespace benthar::database {

// A stored dive date, as midnight GMT of its day: "yyyy-MM-dd", also with a time part
// ("2012-07-01 10:00:00", as other programs write it, of which the day is taken); other texts
// as the shared GMT date formatter reads them. Nothing when the text is no date.
std::optional<foundation::Date> diveDateFromStoredText(std::string_view text);

// A stored entry time, as that hour and minute of 1 January 1970 GMT: "HH:mm", also with
// seconds ("09:30:00", whose seconds are dropped), and the 12-hour form with the device
// locale's AM/PM symbols ("02:05 PM"). A text of fewer than six characters in another shape
// reads as the hour and minute it begins with (00:00 when it has none, the empty text
// included); a longer one as the old 12-hour formatter reads it, or nothing.
std::optional<foundation::Date> entryTimeFromStoredText(std::string_view text);

}  // namespace benthar::database
