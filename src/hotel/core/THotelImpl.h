#pragma once

#include "hotel/core/THotel.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IGameHost;
class IMenuHost;
class TGameSession;
class TGameProfile;
class THotelConfig;
class THotelElevator;
class THotelRoom;
class TLuggageStore;
class TReception;
class TMenuManager;
namespace Kit {
class ClipBase;
class Scene;
struct TGraphNode;
}  // namespace Kit

// The one implementation of the hotel shift; it carries all its state.
class THotelImpl : public THotel {
 public:
  // One guest of the stage's schedule, still to arrive.
  struct TCustomerInfo {
    std::int32_t number = 0;
    float spawnTime = 0.0f;
    std::string configName;
    std::string templateName;
    std::int32_t reception = 0;
    bool spawned = false;
  };

  THotelImpl();
  ~THotelImpl() override;

  void SetOwner(const std::shared_ptr<TGameBase>& owner) { mOwner = owner; }
  void SetSelf(const std::shared_ptr<THotel>& self) { mSelf = self; }
  // Sets the level up from the owner screen's scene and ends in Briefing.
  void Init();

  // IGame
  std::shared_ptr<TGameBase> GetOwner() override { return mOwner.lock(); }
  std::shared_ptr<TConfig> GetConfig() override;
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() override { return mCommandManager; }
  std::shared_ptr<TElevator> GetElevator(std::uint32_t index) override;
  void RequestPause() override;
  void OnRetry() override;
  bool CanRetry() override { return true; }

  // THotel
  EHotelState::TYPE GetState() const override { return mState; }
  float GetTimeLeft() const override { return mTimeLeft; }
  void Update(float dt) override;
  void OnDrag(int x, int y) override;
  bool OnPress(int x, int y) override;
  void OnRelease(int x, int y, int button) override;
  void OnButton(const std::shared_ptr<TButton>& button) override;

  // Seconds of play so far.
  float GetElapsed() const { return mElapsed; }

  // The level's objects as the set-up made them.
  const std::shared_ptr<TLuggageStore>& GetLuggageStore() const { return mLuggageStore; }
  const std::vector<std::shared_ptr<TReception>>& GetReceptions() const { return mReceptions; }
  const std::map<std::int32_t, std::shared_ptr<THotelRoom>>& GetRooms() const { return mRooms; }
  const std::map<std::wstring, std::shared_ptr<TButton>>& GetDefinitionButtons() const {
    return mButtons;
  }
  const std::list<std::shared_ptr<TCustomerInfo>>& GetCustomerSchedule() const {
    return mCustomerSchedule;
  }

 protected:
  void ChangeState(EHotelState::TYPE state) override;

 private:
  void Reset();
  void Teardown();

  // The set-up's steps. Require gives what it is handed, or reports the
  // level file and the missing part and ends the set-up.
  template <class T>
  T Require(T found, const std::string& missing) const;
  void CreatePlayer(const std::shared_ptr<Kit::ClipBase>& clip,
                    const std::shared_ptr<Kit::TGraphNode>& start);
  void CreateServant(const std::shared_ptr<Kit::ClipBase>& clip,
                     const std::shared_ptr<Kit::TGraphNode>& start);
  void CreateElevators();
  void CreateIntruders(const std::shared_ptr<Kit::ClipBase>& characters);
  void CreateRooms();
  void CreateReceptions();
  // Every structured "...Def" variable of the stage becomes a clickable area.
  void CreateDefinitionButtons();
  void BindDefinitionButton(const std::string& name, const std::shared_ptr<TButton>& button);
  void CreateTutorial();
  void CreateHealthMeter(const std::shared_ptr<Kit::ClipBase>& clip);
  void CreateActionQueues();
  void BindShopButton();

  void Enter(EHotelState::TYPE state);
  void Leave();
  void EnterBriefing();
  void UpdateBriefing(float dt);
  void EnterPlay();
  void UpdatePlay(float dt);
  void UpdatePaused(float dt);
  void EnterResults();
  void UpdateResults(float dt);
  void LeaveResults();
  void EnterUpgrade();
  void UpdateUpgrade(float dt);
  void LeaveUpgrade();

  bool IsShiftOver() const;
  // The stage's length in seconds.
  float GetShiftTime() const;
  void BuildCustomerSchedule();
  void ApplyUpgrades();
  // Whether the points of the level and the shift buy a next upgrade level
  // that the shop may offer in this stage.
  bool CanAffordUpgrade() const;
  bool IsOwnerDisabled() const;
  std::shared_ptr<IMenuHost> Host() const;
  IGameHost* GameHost() const;
  // The application's session: the chosen level and stage, the endless
  // flag, and the retry flag (a retried stage plays no cutscene after it).
  TGameSession* Session() const;
  std::shared_ptr<TMenuManager> Menus() const;
  std::shared_ptr<Kit::Scene> Scene() const;
  std::shared_ptr<Kit::ClipBase> RootChild(const std::string& name) const;
  bool IsEndless() const;
  void PlayList(const std::string& name) const;
  // "Level_%02d" of the application's current level: the play list of play.
  std::string LevelName() const;

  EHotelState::TYPE mState = EHotelState::None;
  std::weak_ptr<TGameBase> mOwner;
  float mTimeLeft = 0.0f;
  float mElapsed = 0.0f;
  // In creation order; the level's set-up makes one per elevator shaft.
  std::vector<std::shared_ptr<THotelElevator>> mElevators;
  std::list<std::shared_ptr<TCustomerInfo>> mCustomerSchedule;
  std::shared_ptr<TLuggageStore> mLuggageStore;
  // By room number.
  std::map<std::int32_t, std::shared_ptr<THotelRoom>> mRooms;
  // By desk index, from 0 without a gap.
  std::vector<std::shared_ptr<TReception>> mReceptions;
  // The clickable areas, by the name of their "...Def" variable.
  std::map<std::wstring, std::shared_ptr<TButton>> mButtons;
  std::shared_ptr<Kit::ClipBase> mKeyClip;
  std::shared_ptr<Kit::ClipBase> mDragLayer;
  std::shared_ptr<THotelConfig> mConfig;
  std::shared_ptr<Kit::ClipBase> mEndOfShiftClip;
  std::shared_ptr<Kit::TCommandManager> mCommandManager;
  std::vector<std::shared_ptr<TButton>> mHiddenButtons;
  std::weak_ptr<TGameProfile> mProfile;
  bool mShiftEnding = false;
  std::int32_t mPointsBanked = 0;
  std::int32_t mProfilePoints = 0;
  std::int32_t mCommittedPoints = 0;
  std::int32_t mLevel = 0;
  std::int32_t mStage = 0;
  // Set once the profile's points have been read at set-up: a shift whose
  // set-up failed before that has nothing of its own to write back.
  bool mPointsTaken = false;
  // The results state leaves the screen once; the frames until the menu
  // manager has taken the screen away must not ask again.
  bool mResultsLeft = false;
};
