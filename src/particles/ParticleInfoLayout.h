#pragma once

#include <stdexcept>
#include <string>

#include "particles/THgeParticleSystemInfo.h"

namespace HGE {

// The newest class version of a description that the readers know.
constexpr int kParticleInfoVersion = 5;

// A description file that can't be read as the archive kind tried.
struct ParticleArchiveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The members of a description in file order for the item's class version,
// shared by the XML and the binary reader. A reader offers one operation per
// member kind, each taking the member's XML name; any of them throws
// ParticleArchiveError when the member can't be read.
template <class Reader>
void ReadParticleInfo(Reader& in, THgeParticleSystemInfo& info, int version) {
  in.String("mTextureName", info.mTextureName);
  if (version <= 2) {
    std::int32_t emission = 0;
    in.Int("emission", emission);
    info.nEmission = static_cast<float>(emission);
  } else {
    in.Float("nEmission", info.nEmission);
  }
  in.Float("fLifetime", info.fLifetime);
  in.Float("fParticleLifeMin", info.fParticleLifeMin);
  in.Float("fParticleLifeMax", info.fParticleLifeMax);
  in.Float("fDirection", info.fDirection);
  in.Float("fSpread", info.fSpread);
  in.Bool("bRelative", info.bRelative);
  in.Float("fSpeedMin", info.fSpeedMin);
  in.Float("fSpeedMax", info.fSpeedMax);
  in.Float("fGravityMin", info.fGravityMin);
  in.Float("fGravityMax", info.fGravityMax);
  in.Float("fRadialAccelMin", info.fRadialAccelMin);
  in.Float("fRadialAccelMax", info.fRadialAccelMax);
  in.Float("fTangentialAccelMin", info.fTangentialAccelMin);
  in.Float("fTangentialAccelMax", info.fTangentialAccelMax);
  in.Float("fSizeStart", info.fSizeStart);
  in.Float("fSizeEnd", info.fSizeEnd);
  in.Float("fSizeVar", info.fSizeVar);
  in.Float("fSpinStart", info.fSpinStart);
  in.Float("fSpinEnd", info.fSpinEnd);
  in.Float("fSpinVar", info.fSpinVar);
  if (version <= 1) {
    in.Color("m_colors[0]", info.m_colors[0]);
    in.Color("m_colors[1]", info.m_colors[1]);
    info.m_colTimePeriods[0] = 0.33333334f;
    info.m_colTimePeriods[1] = 0.5f;
    info.m_colorsActive = 2;
  } else if (version <= 4) {
    // The writer of these versions named every element of a loop alike.
    for (hgeColor& color : info.m_colors) in.Color("m_colors[i]", color);
    for (float& period : info.m_colTimePeriods) in.Float("m_colTimePeriods[i]", period);
    in.Int("m_colorsActive", info.m_colorsActive);
  } else {
    in.ColorArray("m_colors", info.m_colors, THgeParticleSystemInfo::kMaxColors);
    in.FloatArray("m_colTimePeriods", info.m_colTimePeriods, THgeParticleSystemInfo::kColorPeriods);
    in.Int("m_colorsActive", info.m_colorsActive);
  }
  in.Float("fColorVar", info.fColorVar);
  in.Float("fAlphaVar", info.fAlphaVar);
  in.Bool("mbAdditiveBlend", info.mbAdditiveBlend);
  in.Vector("vecLocation", info.vecLocation);
  in.VectorList("mPolygonClipPoints", info.mPolygonClipPoints);
  in.VectorList("mWayPoints", info.mWayPoints);
  in.Int("mPlayMode", info.mPlayMode);
  in.Float("mPlayTime", info.mPlayTime);
  if (version >= 1) {
    in.Int("m_emiterShape", info.m_emiterShape);
    in.Float("m_shapeSizeA", info.m_shapeSizeA);
    in.Float("m_shapeSizeB", info.m_shapeSizeB);
  }
  if (version >= 4) {
    in.String("m_soundStartPath", info.m_soundStartPath);
    in.String("m_soundEndPath", info.m_soundEndPath);
    in.Bool("m_loopedSound", info.m_loopedSound);
    in.Float("m_delaySoundStart", info.m_delaySoundStart);
  } else {
    info.m_soundStartPath.clear();
    info.m_soundEndPath.clear();
    info.m_delaySoundStart = 0.0f;
    info.m_loopedSound = false;
  }
  // More stops than the colour tables hold would run past them, fewer than
  // two leave the particles' colours unset.
  if (info.m_colorsActive < 2 || info.m_colorsActive > THgeParticleSystemInfo::kMaxColors) {
    throw ParticleArchiveError("m_colorsActive is " + std::to_string(info.m_colorsActive) +
                               ", not 2 to 4");
  }
}

}  // namespace HGE
