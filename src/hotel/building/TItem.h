#pragma once

#include <cstdint>
#include <memory>
#include <string>

class IGame;
class TItemSource;
namespace Kit {
class ClipBase;
}

// The thing a request is about: its kind, category bits and points, the
// clip shown while the player carries it and the one shown on a request
// plate. Its members are read directly by the code that handles items.
class TItem {
 public:
  virtual ~TItem() = default;

  // What serving the item plays; a plain item plays nothing.
  virtual void Use() {}
  // Stores what it is given; a clip not given is cloned from the kind's
  // template in the game's scene, or stays empty when there is none.
  virtual bool Load(const std::shared_ptr<TItem>& self, const std::shared_ptr<IGame>& game,
                    const std::shared_ptr<TItemSource>& source, const std::string& name,
                    std::int32_t kind, std::int32_t category, std::int32_t points,
                    const std::shared_ptr<Kit::ClipBase>& itemClip,
                    const std::shared_ptr<Kit::ClipBase>& requestClip);

  std::weak_ptr<TItem> mSelf;
  std::weak_ptr<IGame> mGame;
  std::string msName;
  std::int32_t miKind = 0;
  std::int32_t miCategory = 0;
  std::shared_ptr<Kit::ClipBase> mItemClip;
  std::shared_ptr<Kit::ClipBase> mRequestClip;
  std::int32_t miPoints = 0;
  std::weak_ptr<TItemSource> mSource;
};

// A clone of the level's template "_library.Items.<name><suffix>", or
// empty when the game's scene has none.
std::shared_ptr<Kit::ClipBase> CloneItemTemplate(const std::shared_ptr<IGame>& game,
                                                 const std::string& name,
                                                 const std::string& suffix);
