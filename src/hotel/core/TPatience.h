#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class IGame;
namespace Kit {
class ClipBase;
}

// A row of hearts drawn from a clip: each child of the meter clip is one
// heart with its full "Icon" and, optionally, a "HalfIcon". The level is
// the number of full hearts shown; a heart lost fires the particles of its
// sibling clip "Particle". When and by how much the level drops is for the
// meter's users (a guest's patience, the hotel's health in the endless
// stage).
class TPatience {
 public:
  using ClipPtr = std::shared_ptr<Kit::ClipBase>;

  // Starts full: the level is the number of hearts.
  static std::shared_ptr<TPatience> Create(const std::shared_ptr<IGame>& owner,
                                           const ClipPtr& clip);
  virtual ~TPatience() = default;

  // Outside 0..number of hearts nothing changes.
  void SetLevel(std::int32_t level);
  // Shows the top heart as a half heart (true) or a full one.
  void RefreshIcons(bool half);
  void SetScreenPosition(float x, float y);
  // Moves the meter under another clip, or back, without moving it on the
  // screen.
  void Attach(const ClipPtr& parent);
  void Detach();

  std::int32_t GetHeartCount() const { return static_cast<std::int32_t>(mIcons.size()); }
  const ClipPtr& GetClip() const { return mClip; }

  std::int32_t miLevel = 0;

 private:
  void Init();
  void FireLostHeart(std::size_t heart) const;

  std::weak_ptr<TPatience> mSelf;
  std::weak_ptr<IGame> mOwner;
  ClipPtr mClip;
  std::vector<ClipPtr> mIcons;
  std::vector<ClipPtr> mHalfIcons;
  ClipPtr mSavedParent;
};
