// DiveRowReaders: how a dive's expanded group is read from a logbook row, shared by the logbook's
// own loads and the merge source, which reads another file with the same schema.
#pragma once

class DiveItem;
class SQLStatement;

namespace benthar::database {

// The expanded group of the dive whose row id is bound as the only parameter.
extern const char* const kDiveExpandedGroupSQL;

// Sets the expanded group's fields of `dive` from a row of kDiveExpandedGroupSQL; leaves the
// dive's flags alone.
void readDiveExpandedGroup(DiveItem& dive, const SQLStatement& row);

}  // namespace benthar::database
