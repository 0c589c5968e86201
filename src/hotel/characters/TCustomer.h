#pragma once

#include "hotel/characters/TCharacter.h"

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>

class TPatience;
class TReceptionSlot;

// The base of a hotel guest: a character with a patience meter on its
// "Health" clip, the place it occupies (a desk place, whose release frees
// it), a selection flag for the player's drag, a countdown with a callback
// and a trace of its life. The rooms see a guest through this type and ask
// it only for its colour kind.
class TCustomer : public TCharacter {
 public:
  TCustomer() = default;
  ~TCustomer() override;

  // The character's set-up, the meter on "Health", then action None: the
  // walking step stays off until the guest's logic gives an action.
  bool Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
             const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config);

  virtual void SetPlace(const std::shared_ptr<TReceptionSlot>& place);
  // Stands on its place's node and can no longer be hit.
  virtual void MoveToRoom();
  // The meter goes back where it was and hides; the place is released.
  virtual void Leave();
  virtual void HideInRoom(const std::shared_ptr<TCharacter>& character,
                          const std::function<void()>& onDone);

  // The countdown, then the character's own update.
  void Update(float dt) override;

  // Replaces any earlier callback without calling it.
  static void SetTimer(TCustomer& customer, float seconds, std::function<void()> callback);
  float GetTimer() const { return mfTimer; }
  // Removing the selection calls the deselect hook once.
  void SetSelected(bool selected);
  bool IsSelected() const { return mbSelected; }
  void SetOnDeselect(std::function<void()> callback) { mOnDeselect = std::move(callback); }

  void PlaceCharacterAt(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                        const std::function<void()>& onDone);
  void MoveCharacterTo(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                       const std::function<void()>& onDone);
  void ReleasePlace();
  std::shared_ptr<TReceptionSlot> GetPlaceShared() const { return mPlace.lock(); }
  const std::shared_ptr<TPatience>& GetPatience() const { return mPatience; }

  // "<clip name>(<owners>): <message>" to the log; category 0 is news, 2 a
  // behaviour that cannot be carried out, 3 a fault of the level's data.
  void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void TraceAs(int category, const char* format, ...) const __attribute__((format(printf, 3, 4)));

 protected:
  void VTrace(int category, const char* format, std::va_list args) const;

 private:
  std::weak_ptr<TReceptionSlot> mPlace;
  bool mbSelected = false;
  std::shared_ptr<TPatience> mPatience;
  float mfTimer = 0.0f;
  std::function<void()> mOnTimer;
  std::function<void()> mOnDeselect;
};
