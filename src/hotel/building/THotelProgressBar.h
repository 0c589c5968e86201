#pragma once

#include <functional>
#include <memory>

class IGame;
namespace Kit {
class ClipBase;
}

// The bar a room shows while a service takes time: the progress (0..1) is
// the horizontal scale of the clip "Progress.Bar", laid out to grow from
// its origin, beside an animated "Icon". The bar keeps one callback for
// its owner but never calls it: the room does when the bar is full.
class THotelProgressBar {
 public:
  // Empty when the clip lacks "Progress.Bar" or "Icon".
  static std::shared_ptr<THotelProgressBar> Create(const std::shared_ptr<IGame>& owner,
                                                   const std::shared_ptr<Kit::ClipBase>& root);

  virtual ~THotelProgressBar();
  virtual void SetVisible(bool visible);
  virtual bool IsVisible() const;
  // Clamped to 0..1.
  virtual void SetProgress(float progress);
  virtual float GetProgress() const;
  virtual void StartIcon();
  virtual void StopIcon();
  virtual bool Setup(const std::shared_ptr<THotelProgressBar>& self,
                     const std::shared_ptr<IGame>& owner,
                     const std::shared_ptr<Kit::ClipBase>& root);

  void SetOnFull(std::function<void()> callback) { mOnFull = std::move(callback); }
  std::function<void()> GetOnFull() const { return mOnFull; }

 private:
  std::weak_ptr<THotelProgressBar> mSelf;
  std::weak_ptr<IGame> mOwner;
  std::shared_ptr<Kit::ClipBase> mRootClip;
  std::shared_ptr<Kit::ClipBase> mBarClip;
  std::shared_ptr<Kit::ClipBase> mIconClip;
  std::function<void()> mOnFull;
};
