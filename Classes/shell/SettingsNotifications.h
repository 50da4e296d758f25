// SettingsNotifications: the names of the notifications that announce a changed setting (object:
// the settings screen; observers read the new value from the user defaults), and of the one the
// personal-data editors post when the owner's name changes (object: the owner's PersonalItem).
#pragma once

inline constexpr const char* MeasurementSystemChangedNotification = "MeasurementSystemChangedNotification";
inline constexpr const char* CoordinateFormatChangedNotification = "CoordinateFormatChangedNotification";
inline constexpr const char* TotalDiveTimeFormatChangedNotification = "TotalDiveTimeFormatChangedNotification";
inline constexpr const char* FreeDiveModeChangedNotification = "FreeDiveModeChangedNotification";
inline constexpr const char* PersonalInfoNameChangedNotification = "PersonalInfoNameChangedNotification";

