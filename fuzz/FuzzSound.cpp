/*
 * Loads a sound through one manager and mixer kept for the whole process, then releases id 1, so
 * that each input reuses the same id without setting the manager up again.
 */
#include "FuzzSound.h"

#include "sound/DSoundManager.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDevice.h"

#include <memory>

namespace KitFuzz {

void LoadSoundFile(const std::string& name) {
  static const std::shared_ptr<Kit::Mixer> mixer = std::make_shared<Kit::Mixer>();
  static Kit::DSoundManager* const manager = [] {
    auto* made = new Kit::DSoundManager([] { return std::make_shared<Kit::SoundDevice>(mixer); },
                                        [] { return std::uint32_t{0}; });
    made->Init();
    return made;
  }();
  manager->LoadSound(1, name);
  manager->ReleaseSound(1);
}

}  // namespace KitFuzz
