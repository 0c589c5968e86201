#pragma once

#include "app/core/Color.h"

#include <cstdint>
#include <memory>
#include <string>

class IGame;
namespace Kit {
class ClipBase;
}

// A score pop-up: a copy of a text template of the scene's library, placed
// where the points were earned, holding a few lines (points, the service's
// name, a tip), kept on the screen and animated for a fixed time before it
// removes itself. Mode 0 rises; any other mode grows and fades. The owner
// updates it once a frame and drops it once it is no longer alive.
class TPointEffect {
 public:
  static constexpr float kLifetime = 1.48f;

  virtual ~TPointEffect();
  virtual void Update(float dt);
  virtual bool IsAlive() const { return mbAlive; }
  // A points line, then the event's text followed by " x " and the run.
  virtual void AddPointsAndTextTimes(std::int32_t points, std::int32_t run, std::int32_t event,
                                     const Kit::Color& color);
  virtual void AddPointsAndText(std::int32_t points, std::int32_t event, const Kit::Color& color);
  virtual void AddPointsLine(std::int32_t points, const Kit::Color& color);
  virtual void AddText(const std::string& textId, const Kit::Color& color);
  virtual void AddEventText(std::int32_t event, const Kit::Color& color);
  // Copies the library clip of that template under the root's child of the
  // template's name followed by "s"; false when either is missing.
  virtual bool Init(const std::shared_ptr<TPointEffect>& self, const std::shared_ptr<IGame>& owner,
                    float x, float y, const std::string& templateName, std::int32_t mode);
  virtual std::string GetTextId(std::int32_t event) const = 0;
  // Keeps the text block inside the 1024 x 768 screen.
  virtual void Layout();

  const std::shared_ptr<Kit::ClipBase>& GetClip() const { return mClip; }
  float GetTimeLeft() const { return mfTimeLeft; }
  std::int32_t GetLineCount() const { return miLineCount; }

 private:
  // The next line's text clip, counting the line whether or not it exists;
  // coloured when it exists.
  std::shared_ptr<Kit::ClipBase> NextLine(const Kit::Color& color);
  void WritePoints(std::int32_t points, const Kit::Color& color);
  void WriteTextKey(const std::string& textId, const Kit::Color& color);
  std::shared_ptr<Kit::ClipBase> Line(std::int32_t index) const;

  std::shared_ptr<Kit::ClipBase> mClip;
  float mfTimeLeft = 0.0f;
  bool mbAlive = false;
  std::int32_t miLineCount = 0;
  std::int32_t miMode = 0;
  std::weak_ptr<TPointEffect> mSelf;
  std::weak_ptr<IGame> mOwner;
};
