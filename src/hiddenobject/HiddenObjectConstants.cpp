/*
 * Defines the id strings that the rest of the library reads through the extern declarations in the
 * header. They are const at namespace scope, so this include has to stay: without a prior extern
 * declaration each would be private to this file and its users would not link.
 */
#include "hiddenobject/HiddenObjectConstants.h"

namespace Kit {

// A std::string object is built at run time, and C++ sets no order between source files, so a
// global initialised in another file must not read these ids.
const std::string kSndCommonHmmm01 = "SND_COMMON_HMMM_01";
const std::string kSndCommonHmmm02 = "SND_COMMON_HMMM_02";
const std::string kNoResource;
const std::string kParticleCommonObservable = "PARTICLE_COMMON_OBSERVABLE";
const std::string kParticleCommonTrace = "PARTICLE_COMMON_TRACE";

const std::string kParticleCommonGlimmering = "PARTICLE_COMMON_GLIMMERING";
const std::string kParticleCommonHintPick = "PARTICLE_COMMON_HINT_PICK";
const std::string kParticleCommonHint = "PARTICLE_COMMON_HINT";
const std::string kParticleCommonHintOnMinigame = "PARTICLE_COMMON_HINT_ON_MINIGAME";
const std::string kParticleCommonHintOnInventory = "PARTICLE_COMMON_HINT_ON_INVENTORY";
const std::string kSndCommonClick = "SND_COMMON_CLICK";
const std::string kSndCommonNextLocation = "SND_COMMON_NEXT_LOCATION";

const std::string kSndCommonHoStart = "SND_COMMON_HO_START";
const std::string kSndCommonHoFinish = "SND_COMMON_HO_FINISH";
const std::string kSoundPenalty = "SOUND_PENALTY";

const std::string kImageBlackPixel = "IMAGE_BLACK_PIXEL";
const std::string kParticleItemFloating = "PARTICLE_ITEM_FLOATING";
const std::string kSndCommonGuiOver = "SND_COMMON_GUI_OVER";
const std::string kParticleCommonItemPickUp = "PARTICLE_COMMON_ITEM_PICK_UP";

}  // namespace Kit
