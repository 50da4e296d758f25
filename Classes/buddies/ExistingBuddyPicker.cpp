#include "buddies/ExistingBuddyPicker.h"

ExistingBuddyPicker::ExistingBuddyPicker(std::string nibName) : ContactRecordPicker(std::move(nibName)) {}
template class ContactRecordPicker<ExistingBuddyPicker, BuddyPickerTraits>;
