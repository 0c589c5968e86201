#pragma once

#include "hotel/characters/TCharacter.h"

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>

class TPatience;
class TReceptionSlot;

// The base of the hotel's guests: a character with a patience meter built
// on its "Health" clip, the place it occupies (its node and a release
// callback), a selection flag, a countdown with a callback, and a trace of
// its life on the debug console. The rooms hold their guest by this type
// and ask it for its colour kind.
class TCustomer : public TCharacter {
 public:
  using Place = TReceptionSlot;

  // Traces "Destroyed"; the callbacks are dropped uncalled and the place is
  // not released.
  ~TCustomer() override;

  // The guest's set-up in place of Init: the character's, then the meter,
  // the trace "Created", an idle countdown, and action None, so the guest
  // does not walk until its logic gives it an action.
  bool Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
             const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config);

  virtual void SetPlace(const std::shared_ptr<Place>& place) { mPlace = place; }
  // Stands on its place's node, where nothing can hit it any more.
  virtual void MoveToRoom();
  // Gives the meter back to its old parent, hides it, releases the place.
  virtual void Leave();
  virtual void HideInRoom(const std::shared_ptr<TCharacter>& character,
                          const std::function<void()>& onDone);

  // Counts down, firing the callback once at 0, then walks.
  void Update(float dt) override;

  // The callback replaces an earlier one uncalled; 0 seconds fires on the
  // next update.
  static void SetTimer(const std::shared_ptr<TCustomer>& customer, float seconds,
                       std::function<void()> callback);
  // Clearing the selection runs the deselect callback once.
  void SetSelected(bool selected);
  bool IsSelected() const { return mbSelected; }
  void SetOnDeselect(std::function<void()> callback) { mOnDeselect = std::move(callback); }
  // Bound into timed commands and callbacks: a trace on this customer,
  // then the act on the given character.
  void PlaceCharacterAt(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                        const std::function<void()>& onDone);
  void MoveCharacterTo(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                       const std::function<void()>& onDone);
  // Runs the place's release callback, if the place still exists, and
  // forgets it.
  void ReleasePlace();
  // "<clip name>(<owners>): <message>" on the debug console, category 0.
  void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // The same in a category of the console: 2 for a behaviour that cannot
  // be carried out, 3 for a fault of the level's data or logic.
  void TraceAs(std::int32_t category, const char* format, ...) const
      __attribute__((format(printf, 3, 4)));

  std::shared_ptr<Place> GetPlace() const { return mPlace.lock(); }
  const std::shared_ptr<TPatience>& GetPatience() const { return mPatience; }
  float GetTimer() const { return mfTimer; }

 private:
  void TraceLine(std::int32_t category, const char* format, va_list arguments) const;

  std::weak_ptr<Place> mPlace;
  bool mbSelected = false;
  std::shared_ptr<TPatience> mPatience;
  float mfTimer = 0.0f;
  std::function<void()> mOnTimer;
  std::function<void()> mOnDeselect;
};
