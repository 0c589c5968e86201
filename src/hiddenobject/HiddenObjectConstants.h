#pragma once

#include <string>

namespace Kit {

// The library's resource ids, built at start-up. Several are read by none
// of its operations: they are the ids a concrete game of the library uses.
extern const std::string kSndCommonHmmm01;
extern const std::string kSndCommonHmmm02;
extern const std::string kNoResource;
extern const std::string kParticleCommonObservable;
extern const std::string kParticleCommonTrace;

extern const std::string kParticleCommonGlimmering;
extern const std::string kParticleCommonHintPick;
extern const std::string kParticleCommonHint;
extern const std::string kParticleCommonHintOnMinigame;
extern const std::string kParticleCommonHintOnInventory;
extern const std::string kSndCommonClick;
extern const std::string kSndCommonNextLocation;

extern const std::string kSndCommonHoStart;
extern const std::string kSndCommonHoFinish;
extern const std::string kSoundPenalty;

extern const std::string kImageBlackPixel;
extern const std::string kParticleItemFloating;
extern const std::string kSndCommonGuiOver;
extern const std::string kParticleCommonItemPickUp;

}  // namespace Kit
