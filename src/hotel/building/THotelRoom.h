#pragma once

#include "hotel/building/TRoomBase.h"

class THotelProgressBar;
class THotelRoomConfig;
class TRequest;
namespace Kit {
struct TGraphNode;
}

// A guest room of the hotel, built on its definition clip ("Room" and two
// digits below the root) with one animated door. It keeps the room's
// colour, which its door frame shows, counts the guests in a row whose
// colour matched it (shown by one of its multiplier clips), and shows a
// progress bar for services that take time, its stars, flowers and signs.
class THotelRoom : public TRoomBase {
 public:
  static std::shared_ptr<THotelRoom> Create(const std::shared_ptr<IGame>& game,
                                            const std::shared_ptr<Kit::ClipBase>& definition,
                                            const std::shared_ptr<TRoomConfig>& config);

  virtual void Setup(const std::shared_ptr<THotelRoom>& self, const std::shared_ptr<IGame>& game,
                     const std::shared_ptr<Kit::ClipBase>& definition,
                     const std::shared_ptr<TRoomConfig>& config);
  // A guest of the room's colour adds to the match count; a guest of
  // another colour repaints the room and starts the count again. An empty
  // guest frees the room and leaves colour and count alone.
  void SetCustomer(const std::shared_ptr<TCustomer>& customer) override;
  // The doors, then the progress bar; its callback runs once, when full.
  void Update(float dt) override;

  // Empty when the room has no hotel room configuration.
  std::shared_ptr<THotelRoomConfig> GetConfig() const;
  // 1 without a configuration.
  std::int32_t GetCapacity() const;
  // From the definition clip's name ("Room07" is 7); -1 without one.
  std::int32_t GetRoomNumber() const { return miRoomNumber; }
  // From the definition node's name (its characters 5 and 6); -1 without
  // one.
  std::int32_t GetFloorNumber() const { return miFloorNumber; }
  const std::shared_ptr<Kit::TGraphNode>& GetDefinitionShared() const { return mDefinitionNode; }
  // Where a guest of the room stands: "RoomNNCustomer", else the
  // definition clip's name + "Def"; empty when neither node exists.
  std::shared_ptr<Kit::TGraphNode> GetCustomerSlot() const;
  void SetFlowers(bool flowers);
  bool HasFlowers() const { return mbFlowers; }
  // The lit stars "Star00" .. "Star02", in that order.
  std::vector<std::shared_ptr<Kit::ClipBase>> CollectStars() const;
  int CountStars() const { return static_cast<int>(CollectStars().size()); }
  void SetSignDnd(bool shown);
  bool IsSignDndShown() const;
  bool IsTrapDenyShown() const;
  // Shows or hides "TrapDeny" when the room has it.
  void SetTrapDeny(bool shown);
  // Fires "ColorMatchParticle" in the room's colour.
  void PlayColorMatch();
  // Shows the bar empty; it fills over the seconds (at once below 0.01).
  void StartProgressBar(float seconds, std::function<void()> callback);
  void ResetProgressBar();

  // The plates of the staying guest's requests, as the guest raises and
  // settles them: a copy of the item's request clip under "Request" (a
  // second copy of the same name is refused), the laundry brought in under
  // "Item", the extra request under "SecondRequest"; the work on a request
  // shows its plate's "HiddenLayer". A room without those clips shows
  // nothing.
  void OnNewRequest(bool showOnPlate, const std::shared_ptr<TRequest>& request);
  void OnRequestHandled(const std::shared_ptr<TRequest>& request);
  void OnExtraRequest(const std::shared_ptr<TRequest>& request);
  void OnRequestRemoved(const std::shared_ptr<TRequest>& request);
  void ShowHiddenLayer(bool show, const std::shared_ptr<TRequest>& request);

  std::int32_t GetColorMatchCount() const { return miColorMatchCount; }
  // The request plate area ("Request"); a press on its picture asks for
  // the guest's service.
  const std::shared_ptr<Kit::ClipBase>& GetRequestArea() const { return mRequestArea; }
  const std::shared_ptr<THotelProgressBar>& GetProgressBar() const { return mProgressBar; }
  const std::vector<std::shared_ptr<Kit::ClipBase>>& GetRequestPlates() const {
    return mRequestPlates;
  }
  const std::vector<std::shared_ptr<Kit::ClipBase>>& GetMultiplierClips() const {
    return mMultiplierClips;
  }
  const std::shared_ptr<Kit::ClipBase>& GetItemAnchor() const { return mItemAnchor; }
  const std::shared_ptr<Kit::ClipBase>& GetBackItemAnchor() const { return mBackItemAnchor; }
  const std::shared_ptr<Kit::ClipBase>& GetParticleClip() const { return mParticleClip; }
  // The guest's side of the room: where its patience shows, the sleep
  // particle, and the plates its luggage is marked with.
  const std::shared_ptr<Kit::ClipBase>& GetHealthClip() const { return mHealthClip; }
  const std::shared_ptr<Kit::ClipBase>& GetZzzParticleClip() const { return mZzzParticleClip; }
  const std::shared_ptr<Kit::ClipBase>& GetPlatesIconClip() const { return mPlateIconClip; }
  const std::shared_ptr<Kit::ClipBase>& GetPlatesItemClip() const { return mPlateItemClip; }
  const std::shared_ptr<Kit::ClipBase>& GetPlatesRequestClip() const { return mPlateRequestClip; }

 private:
  void ShowMultiplier(std::int32_t level);
  // The "RequestParticle" beside the request plates: its laundry or its
  // plain effect.
  void FireRequestParticle(bool laundry) const;

  std::shared_ptr<Kit::ClipBase> mRequestArea;
  std::shared_ptr<Kit::ClipBase> mSecondRequestArea;
  std::vector<std::shared_ptr<Kit::ClipBase>> mRequestPlates;
  std::shared_ptr<THotelProgressBar> mProgressBar;
  float mfProgressDuration = 0.0f;
  bool mbProgressDone = false;
  std::shared_ptr<Kit::ClipBase> mHealthClip;
  std::shared_ptr<Kit::ClipBase> mItemAnchor;
  std::shared_ptr<Kit::ClipBase> mBackItemAnchor;
  std::shared_ptr<Kit::ClipBase> mPlateIconClip;
  std::shared_ptr<Kit::ClipBase> mPlateItemClip;
  std::shared_ptr<Kit::ClipBase> mPlateRequestClip;
  std::shared_ptr<Kit::ClipBase> mParticleClip;
  std::shared_ptr<Kit::ClipBase> mTrapDenyClip;
  std::shared_ptr<Kit::ClipBase> mSignDndClip;
  std::shared_ptr<Kit::ClipBase> mZzzParticleClip;
  std::vector<std::shared_ptr<Kit::ClipBase>> mMultiplierClips;
  std::shared_ptr<Kit::TGraphNode> mDefinitionNode;
  std::int32_t miColorMatchCount = 0;
  bool mbFlowers = false;
  std::int32_t miRoomNumber = -1;
  std::int32_t miFloorNumber = -1;
};
