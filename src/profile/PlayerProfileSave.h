#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Kit {

// The settings a player changes while playing, which a save copies into the
// current player profile.
struct LivePlayerSettings {
  float musicVolume = 1.0f;
  float soundVolume = 1.0f;
  bool customCursor = true;
};

// The application (above this library) tells where the live settings come
// from; without a source, or when it answers nothing, the profile keeps the
// values it has.
using LivePlayerSettingsSource = std::function<std::optional<LivePlayerSettings>()>;
void SetLivePlayerSettingsSource(LivePlayerSettingsSource source);

// Records the current player profile in the settings and saves them, copies
// the live settings into the current player profile and saves it; true when
// that profile was saved. Both reach the profile manager through the
// service registry.
bool SyncAndSaveCurrentPlayerProfile();

// Deletes the named profile's file and its ".locsave" companion; when that
// profile is the current one, the current slot is emptied (the application
// is not told). True when the manager knew and deleted the profile.
bool DeletePlayerProfile(const std::wstring& name);

}  // namespace Kit
