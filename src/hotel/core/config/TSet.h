#pragma once

#include <memory>
#include <string>
#include <vector>

class IGame;

// What one upgrade level changes while it is current: numbers that the
// configuration's users read, or clips of the game screen's scene.
class TSet {
 public:
  virtual ~TSet() = default;
  virtual void Apply(const std::shared_ptr<IGame>& game) = 0;
  virtual void Revert(const std::shared_ptr<IGame>& game) = 0;
  virtual void SetSelf(const std::weak_ptr<TSet>& self) { mSelf = self; }

  std::weak_ptr<TSet> mSelf;
};

// The level's numbers, in list order; applying changes nothing, the users
// read them.
class TValueSet : public TSet {
 public:
  void Init(const std::weak_ptr<TSet>& self, const std::vector<float>& values);
  void Apply(const std::shared_ptr<IGame>&) override {}
  void Revert(const std::shared_ptr<IGame>&) override {}

  std::vector<float> mValues;
};

// Clip paths below the scene's root clip: shown while the level is current,
// hidden otherwise. Clips the scene lacks are passed over.
class TClipSet : public TSet {
 public:
  void Init(const std::weak_ptr<TSet>& self, const std::vector<std::string>& clips);
  void Apply(const std::shared_ptr<IGame>& game) override { Show(game, true); }
  void Revert(const std::shared_ptr<IGame>& game) override { Show(game, false); }

  std::vector<std::string> mClips;

 private:
  void Show(const std::shared_ptr<IGame>& game, bool visible) const;
};
