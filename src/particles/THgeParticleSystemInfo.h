#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace HGE {

struct hgeColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

// Description files store both fields as signed integers; the emitter
// location keeps float bit patterns in them.
struct hgeVector {
  std::int32_t mX = 0;
  std::int32_t mY = 0;
};

// Emitter shapes; any other value places particles exactly at the location.
enum EEmitterShape : std::int32_t { EMITTER_POINT = 0, EMITTER_ELLIPSE = 1, EMITTER_RECTANGLE = 2 };

// One particle effect as a description file gives it. Fields that a file
// always sets start at zero, so a description that was never read runs as a
// system that emits nothing.
struct THgeParticleSystemInfo {
  static constexpr int kMaxColors = 4;
  static constexpr int kColorPeriods = 2;

  std::string mTextureName;
  float nEmission = 0.0f;
  float fLifetime = 0.0f;
  float fParticleLifeMin = 0.0f;
  float fParticleLifeMax = 0.0f;
  float fDirection = 0.0f;
  float fSpread = 0.0f;
  bool bRelative = false;
  float fSpeedMin = 0.0f;
  float fSpeedMax = 0.0f;
  float fGravityMin = 0.0f;
  float fGravityMax = 0.0f;
  float fRadialAccelMin = 0.0f;
  float fRadialAccelMax = 0.0f;
  float fTangentialAccelMin = 0.0f;
  float fTangentialAccelMax = 0.0f;
  float fSizeStart = 0.0f;
  float fSizeEnd = 0.0f;
  float fSizeVar = 0.0f;
  float fSpinStart = 0.0f;
  float fSpinEnd = 0.0f;
  float fSpinVar = 0.0f;
  hgeColor m_colors[kMaxColors];
  float m_colTimePeriods[kColorPeriods] = {0.0f, 0.0f};
  std::int32_t m_colorsActive = 2;
  float fColorVar = 0.0f;
  float fAlphaVar = 0.0f;
  std::string m_soundStartPath;
  std::string m_soundEndPath;
  bool m_loopedSound = false;
  float m_delaySoundStart = 0.0f;
  bool mbAdditiveBlend = false;
  hgeVector vecLocation;
  std::vector<hgeVector> mPolygonClipPoints;
  std::vector<hgeVector> mWayPoints;
  std::int32_t mPlayMode = 0;
  float mPlayTime = 0.0f;
  std::int32_t m_emiterShape = EMITTER_POINT;
  float m_shapeSizeA = 0.0f;
  float m_shapeSizeB = 0.0f;

  // vecLocation read as the two floats it holds: the stored integers are
  // the floats' bit patterns, no conversion.
  float LocationX() const { return std::bit_cast<float>(vecLocation.mX); }
  float LocationY() const { return std::bit_cast<float>(vecLocation.mY); }
};

}  // namespace HGE
