#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "particles/THgeParticleSystemInfo.h"

namespace KitTest {

// The bytes of a binary description archive, laid out member by member as
// the archive library wrote them on a 32-bit little-endian machine (library
// version 5): four-byte sizes and counts, one-byte bools, and a tracking and
// a version byte before the first object of each class (a vector of
// objects being one).
class ParticleArchiveWriter {
 public:
  explicit ParticleArchiveWriter(int libraryVersion = 5) {
    String("serialization::archive");
    Byte(static_cast<std::uint8_t>(libraryVersion));
    for (const std::uint8_t size : {4, 4, 4, 8}) Byte(size);
    Word(1);
  }

  // A whole description of class version 5 or 2.
  static std::string Archive(const HGE::THgeParticleSystemInfo& info, int version = 5) {
    ParticleArchiveWriter out;
    out.Preamble(version);
    out.String(info.mTextureName);
    if (version <= 2) {
      out.Word(static_cast<std::uint32_t>(static_cast<std::int32_t>(info.nEmission)));
    } else {
      out.Float(info.nEmission);
    }
    out.Float(info.fLifetime);
    out.Float(info.fParticleLifeMin);
    out.Float(info.fParticleLifeMax);
    out.Float(info.fDirection);
    out.Float(info.fSpread);
    out.Byte(info.bRelative);
    for (const float f :
         {info.fSpeedMin, info.fSpeedMax, info.fGravityMin, info.fGravityMax, info.fRadialAccelMin,
          info.fRadialAccelMax, info.fTangentialAccelMin, info.fTangentialAccelMax, info.fSizeStart,
          info.fSizeEnd, info.fSizeVar, info.fSpinStart, info.fSpinEnd, info.fSpinVar})
      out.Float(f);
    if (version >= 5) out.Word(4);
    for (int i = 0; i < 4; ++i) {
      if (i == 0) out.Preamble(0);
      const HGE::hgeColor& c = info.m_colors[i];
      for (const float f : {c.r, c.g, c.b, c.a}) out.Float(f);
    }
    if (version >= 5) out.Word(2);
    out.Float(info.m_colTimePeriods[0]);
    out.Float(info.m_colTimePeriods[1]);
    out.Word(static_cast<std::uint32_t>(info.m_colorsActive));
    out.Float(info.fColorVar);
    out.Float(info.fAlphaVar);
    out.Byte(info.mbAdditiveBlend);
    out.Preamble(0);
    out.Word(static_cast<std::uint32_t>(info.vecLocation.mX));
    out.Word(static_cast<std::uint32_t>(info.vecLocation.mY));
    for (const auto* list : {&info.mPolygonClipPoints, &info.mWayPoints}) {
      // A vector of objects is a class of its own.
      if (list == &info.mPolygonClipPoints) out.Preamble(0);
      out.Word(static_cast<std::uint32_t>(list->size()));
      out.Word(0);
      for (const HGE::hgeVector& v : *list) {
        out.Word(static_cast<std::uint32_t>(v.mX));
        out.Word(static_cast<std::uint32_t>(v.mY));
      }
    }
    out.Word(static_cast<std::uint32_t>(info.mPlayMode));
    out.Float(info.mPlayTime);
    out.Word(static_cast<std::uint32_t>(info.m_emiterShape));
    out.Float(info.m_shapeSizeA);
    out.Float(info.m_shapeSizeB);
    if (version >= 4) {
      out.String(info.m_soundStartPath);
      out.String(info.m_soundEndPath);
      out.Byte(info.m_loopedSound);
      out.Float(info.m_delaySoundStart);
    }
    return out.mBytes;
  }

  void Byte(std::uint8_t b) { mBytes.push_back(static_cast<char>(b)); }
  void Word(std::uint32_t w) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(w >> (8 * i)));
  }
  void Float(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Word(bits);
  }
  void String(const std::string& s) {
    Word(static_cast<std::uint32_t>(s.size()));
    mBytes += s;
  }
  // Tracking off, then the class version.
  void Preamble(int version) {
    Byte(0);
    Byte(static_cast<std::uint8_t>(version));
  }

  std::string mBytes;
};

}  // namespace KitTest
