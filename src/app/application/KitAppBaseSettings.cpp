/*
 * Keeps the volume, mute and cursor settings in step between the profile store, this object's
 * fields and the sound, music and cursor managers. ReadSettings fills the fields from stored
 * percentages, and WriteSettings turns them back. The setters store a value and pass it on to
 * whichever managers exist. Mutes are counted, and SetMasterVolume turns that count into silence,
 * so Mute and Unmute change the count first and then call it.
 */
#include "app/application/KitAppBase.h"

#include <cmath>

#include "app/core/ICursorManager.h"
#include "app/core/System.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "sound/music/MusicInterface.h"
#include "sound/SoundManager.h"

namespace Kit {
namespace {

// A stored percentage as a volume, divided in double precision.
float VolumeFromPercent(int percent) { return static_cast<float>(percent / 100.0); }

// Rounded, not truncated: 57 is read as the float just below 0.57, which
// must still be written back as 57.
int PercentFromVolume(float volume) {
  return static_cast<int>(std::lround(static_cast<double>(volume) * 100.0));
}

}  // namespace

// Fills the volume fields and the mute count without telling the sound or music managers; they get
// values only through the setters. Without a profile manager the fields keep what they had.
void KitAppBase::ReadSettings() {
  const auto profiles = System::GetProfileManager();
  if (!profiles) return;
  const auto read = [&](const char* key, int defaultValue) {
    int value = defaultValue;
    profiles->GetInt(profiles->MakeScopedKey(key), value, defaultValue);
    return value;
  };
  mMasterVolume = VolumeFromPercent(read("MasterVolume", 100));
  mMusicVolume = VolumeFromPercent(read("MusicVolume", 100));
  mSfxVolume = VolumeFromPercent(read("SfxVolume", 100));
  // WriteSettings stores 0 or 1 here, so however many mutes the player had, one comes back. It is
  // not added to mAutoMuteCount and so counts as the player's own.
  mMuteCount = read("Muted", 0);
  const bool customCursors = read("CustomCursors", 1) != 0;
  if (const auto cursors = System::GetCursorManager()) cursors->SetCustomCursors(customCursors);
  read("InProgress", 0);
  // Saved at once rather than with the other settings: the 1 stays in the store until
  // WriteSettings puts back 0.
  profiles->SetInt(profiles->MakeScopedKey("InProgress"), 1);
  profiles->Save();
}

void KitAppBase::WriteSettings() {
  const auto profiles = System::GetProfileManager();
  if (!profiles) return;
  profiles->SetInt(profiles->MakeScopedKey("MasterVolume"), PercentFromVolume(mMasterVolume));
  profiles->SetInt(profiles->MakeScopedKey("MusicVolume"), PercentFromVolume(mMusicVolume));
  profiles->SetInt(profiles->MakeScopedKey("SfxVolume"), PercentFromVolume(mSfxVolume));
  // Only the player's own mutes are kept; a focus-loss mute is not.
  profiles->SetInt(profiles->MakeScopedKey("Muted"), mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
  if (const auto cursors = System::GetCursorManager()) {
    profiles->SetInt(profiles->MakeScopedKey("CustomCursors"), cursors->GetCustomCursors() ? 1 : 0);
  }
  profiles->SetInt(profiles->MakeScopedKey("InProgress"), 0);
  profiles->Save();
}

void KitAppBase::ListenForProfileChanges() {
  // The handler captures nothing and looks up gKitAppBase at each call, so it does nothing once
  // that pointer is null.
  SetPlayerProfileChangedHandler([](const std::shared_ptr<PlayerProfile>& profile) {
    if (gKitAppBase) gKitAppBase->ApplyProfileSettings(profile);
  });
}

void KitAppBase::ApplyProfileSettings(const std::shared_ptr<PlayerProfile>& profile) {
  if (!profile || !gKitAppBase) return;
  gKitAppBase->SetMusicVolume(profile->GetMusicVolume());
  gKitAppBase->SetSfxVolume(profile->GetSoundVolume());
  if (const auto cursors = System::GetCursorManager())
    cursors->SetCustomCursors(profile->GetCustomCursor());
}

// mMasterVolume keeps the wanted volume even while muted. With 0.8 and one mute the managers get 0
// but the field stays 0.8, which the last Unmute sends again.
void KitAppBase::SetMasterVolume(float volume) {
  mMasterVolume = volume;
  const float effective = mMuteCount > 0 ? 0.0f : volume;
  if (const auto sounds = System::GetSoundManager()) sounds->SetMasterVolume(effective);
  if (const auto music = System::GetMusicInterface()) music->SetMasterVolume(effective);
}

void KitAppBase::SetMusicVolume(float volume) {
  mMusicVolume = volume;
  if (const auto music = System::GetMusicInterface()) music->SetVolume(volume);
}

void KitAppBase::SetSfxVolume(float volume) {
  mSfxVolume = volume;
  if (const auto sounds = System::GetSoundManager()) sounds->SetVolume(volume);
}

void KitAppBase::Mute(bool automatic) {
  // The count must rise before SetMasterVolume runs, or the managers would get the full volume
  // once more.
  ++mMuteCount;
  if (automatic) ++mAutoMuteCount;
  SetMasterVolume(mMasterVolume);
  if (const auto music = System::GetMusicInterface()) music->PauseAllMusic();
}

void KitAppBase::Unmute(bool automatic) {
  // An Unmute without a matching Mute leaves the count at 0. With one player mute and one
  // automatic mute the counts are 2 and 1; an automatic Unmute makes them 1 and 0, and the sound
  // stays off.
  if (mMuteCount > 0) {
    --mMuteCount;
    if (automatic && mAutoMuteCount > 0) --mAutoMuteCount;
  }
  SetMasterVolume(mMasterVolume);
  // Resumed even while other mutes remain: the tracks then play at master
  // volume 0.
  if (const auto music = System::GetMusicInterface()) music->ResumeAllMusic();
}

}  // namespace Kit
