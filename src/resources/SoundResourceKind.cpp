/*
 * Loads sound files into ids of the sound manager and releases them again, with -1 marking a
 * record that has no sound. Loading holds the decode lock throughout and takes the sound lock
 * inside it just for short looks at the id. Code that takes both must keep that order, or two
 * threads could block each other.
 */
#include "resources/SoundResourceKind.h"

#include <memory>
#include <mutex>

#include "sound/SoundManager.h"
#include "app/core/System.h"

namespace Kit {

void ResourceManager::SoundRes::Free() {
  if (mSoundId >= 0) {
    if (const std::shared_ptr<SoundManager> sounds = System::GetSoundManager()) {
      sounds->ReleaseSound(static_cast<unsigned int>(mSoundId));
    }
  }
  mSoundId = -1;
}

bool SoundResourceKind::Parse(ResourceManager& manager, const XMLElement& element) {
  return manager.ReadCommonAttributes(element, std::make_unique<SoundRes>(), Records());
}

bool SoundResourceKind::LoadForGroup(ResourceManager& manager, BaseRes& record) {
  auto& sound = static_cast<SoundRes&>(record);
  {
    const std::lock_guard<std::mutex> lock(manager.SoundLock());
    if (sound.mSoundId != -1) return false;
  }
  Load(manager, sound);
  return true;
}

bool SoundResourceKind::Load(ResourceManager& manager, SoundRes& record) {
  {
    const std::lock_guard<std::mutex> lock(manager.SoundLock());
    if (record.mSoundId >= 0) return true;
  }
  const std::shared_ptr<SoundManager> sounds = System::GetSoundManager();
  if (!sounds) return false;
  bool loaded = false;
  {
    // The decode runs outside the sound lock: readers of the records' ids
    // go on while a long file decodes.
    const std::lock_guard<std::mutex> decode(manager.SoundDecodeLock());
    {
      // Another thread may have loaded this record during the wait for the decode lock. Without a
      // second look its id would be overwritten and lost.
      const std::lock_guard<std::mutex> lock(manager.SoundLock());
      if (record.mSoundId >= 0) return true;
    }
    // The decode lock covers both calls, so two loads here can't pick the same free id.
    const int id = sounds->GetFreeSoundId();
    if (id < 0) return false;
    loaded = sounds->LoadSound(static_cast<unsigned int>(id), record.mPath);
    const std::lock_guard<std::mutex> lock(manager.SoundLock());
    record.mSoundId = loaded ? id : -1;
  }
  // A file that fails still lets the group walk go on.
  if (!loaded) manager.RecordLoadFailure("Failed to load sound: " + record.mPath);
  return true;
}

}  // namespace Kit
