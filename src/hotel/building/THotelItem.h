#pragma once

#include "hotel/building/TItem.h"

// The hotel's item: a third template clip for a second request plate, and
// the sound and effect played when the item has been served.
class THotelItem : public TItem {
 public:
  // The item of that kind for the game; empty for a kind the table lacks.
  // Clips not given are cloned from the kind's templates.
  static std::shared_ptr<THotelItem> Create(std::int32_t kind, const std::shared_ptr<IGame>& game,
                                            const std::shared_ptr<TItemSource>& source,
                                            const std::shared_ptr<Kit::ClipBase>& itemClip,
                                            const std::shared_ptr<Kit::ClipBase>& requestClip);
  // The kind of a request-kind name, compared exactly; false (and kind
  // untouched) for a name the table lacks.
  static bool ParseItemType(std::int32_t& kind, const std::string& name);

  ~THotelItem() override;

  bool Setup(const std::shared_ptr<THotelItem>& self, std::int32_t kind,
             const std::shared_ptr<IGame>& game, const std::shared_ptr<TItemSource>& source,
             const std::shared_ptr<Kit::ClipBase>& itemClip,
             const std::shared_ptr<Kit::ClipBase>& requestClip);
  // Laundry plays the laundry sound and its particles, anything else the
  // request-done sound; nothing once the game is gone.
  void Use() override;

  std::shared_ptr<Kit::ClipBase> mSecondRequestClip;
};
