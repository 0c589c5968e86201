#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IGame;
class TCustomer;
class TDoorBase;
class TRoomConfig;
namespace Kit {
class ClipBase;
}

// What every room of a building has: its definition clip with up to three
// companion layers beside it (name + "Doors", "Overlay", "VeryOverlay"),
// the doors it opens and closes together through a queue of commands, the
// colour kind its doors show and the guest assigned to it. Its owner calls
// Update every frame; the doors and the commands move only then.
class TRoomBase {
 public:
  struct TDoorEntry {
    std::int32_t order = 0;
    std::shared_ptr<TDoorBase> door;
  };
  struct TCommand {
    bool open = true;
    std::function<void()> callback;
  };

  virtual ~TRoomBase();
  virtual std::shared_ptr<IGame> GetOwner() const { return mGame.lock(); }
  virtual std::shared_ptr<Kit::ClipBase> GetDefinitionClip() const { return mDefinition; }
  virtual std::shared_ptr<Kit::ClipBase> GetDoorsClip() const { return mDoorsClip; }
  virtual std::shared_ptr<Kit::ClipBase> GetOverlayClip() const { return mOverlayClip; }
  virtual std::shared_ptr<Kit::ClipBase> GetVeryOverlayClip() const { return mVeryOverlayClip; }
  virtual void SetCustomer(const std::shared_ptr<TCustomer>& customer) { mCustomer = customer; }
  virtual std::shared_ptr<TCustomer> GetCustomer() const { return mCustomer; }
  virtual void Update(float dt);
  // One door by name: an open door runs the callback at once; false, and
  // the callback dropped, when no door has that name.
  virtual bool OpenDoor(const std::string& name, std::function<void()> callback);
  // Every door; the callback runs once all are open.
  virtual void OpenDoors(std::function<void()> callback);
  virtual bool CloseDoor(const std::string& name, std::function<void()> callback);
  virtual void CloseDoors(std::function<void()> callback);
  // True for a room without doors.
  virtual bool AreDoorsOpen() const;
  virtual bool AreDoorsClosed() const;
  // Whether some door's oldest command opens / closes.
  virtual bool AreDoorsOpening() const;
  virtual bool AreDoorsClosing() const;
  virtual void SetColorKind(std::int32_t kind);
  virtual std::int32_t GetColorKind() const { return miColorKind; }
  // Screen points, relative to the definition clip's screen position.
  virtual bool HitTest(int x, int y) const;
  virtual bool HitTestLocal(int, int) const { return false; }
  virtual bool HitTestDrop(int x, int y) const;
  virtual bool HitTestDropLocal(int x, int y) const { return HitTestLocal(x, y); }
  virtual void Init(const std::shared_ptr<TRoomBase>& self, const std::shared_ptr<IGame>& game,
                    const std::shared_ptr<Kit::ClipBase>& definition,
                    const std::shared_ptr<TRoomConfig>& config);
  virtual void OnDoorsOpening() {}
  virtual void OnDoorsClosing() {}
  virtual void OnDoorsOpened() {}
  virtual void OnDoorsClosed() {}

  // A negative order counts as 0; higher orders come first, equal orders
  // keep the order they were added in.
  void AddDoor(const std::shared_ptr<TDoorBase>& door, std::int32_t order);
  std::shared_ptr<TDoorBase> FindDoor(const std::string& name) const;
  // A dotted path, looked for in the definition clip, the three layers and
  // the definition's "Room" child, in that order.
  std::shared_ptr<Kit::ClipBase> FindClip(const std::string& name) const;
  const std::vector<TDoorEntry>& GetDoors() const { return mDoors; }
  std::size_t GetCommandCount() const { return mCommands.size(); }
  const std::shared_ptr<TRoomConfig>& GetRoomConfig() const { return mConfig; }

 protected:
  std::weak_ptr<TRoomBase> mSelf;
  std::weak_ptr<IGame> mGame;
  std::shared_ptr<Kit::ClipBase> mDefinition;
  std::shared_ptr<Kit::ClipBase> mDoorsClip;
  std::shared_ptr<Kit::ClipBase> mOverlayClip;
  std::shared_ptr<Kit::ClipBase> mVeryOverlayClip;
  std::shared_ptr<TRoomConfig> mConfig;
  std::int32_t miColorKind = 0;
  std::shared_ptr<TCustomer> mCustomer;
  std::deque<TCommand> mCommands;
  std::vector<TDoorEntry> mDoors;

 private:
  bool SendDoor(const std::string& name, bool open, std::function<void()>& callback);
  // Point relative to the definition clip; false without one.
  bool ToLocal(int x, int y, int& lx, int& ly) const;
};
