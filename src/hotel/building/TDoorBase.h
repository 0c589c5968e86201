#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class IGame;
namespace Kit {
class ClipBase;
}

// A door of the building: a clip that opens and closes on command. The
// commands wait in a queue; the door carries out the oldest one and then
// completes every queued command of the same kind, so a movement is never
// reversed half-way. Its owner (an elevator or a room) calls Update every
// frame; a door never updates itself.
class TDoorBase {
 public:
  enum EDoorState : std::int32_t { Opened = 0, Closed = 1, Opening = 2, Closing = 3 };
  enum ECommand : std::int32_t { CommandOpen = 0, CommandClose = 1 };

  struct TCommand {
    std::int32_t type = CommandOpen;
    std::function<void()> callback;
  };

  virtual ~TDoorBase();
  virtual void SetState(std::int32_t state);
  virtual void Update(float) {}
  virtual void SetColorKind(std::int32_t kind) { miColorKind = kind; }
  void Init(const std::shared_ptr<TDoorBase>& self, std::int32_t state,
            const std::shared_ptr<Kit::ClipBase>& clip, const std::shared_ptr<IGame>& game);

  // Queued; nothing happens before the next Update.
  void Open(std::function<void()> callback);
  void Close(std::function<void()> callback);
  // Whether the oldest queued command opens / closes.
  bool IsOpening() const;
  bool IsClosing() const;
  // The door clip's name without a final "Door"; empty without an image.
  std::string GetName() const;

  std::int32_t GetState() const { return miState; }
  std::int32_t GetColorKind() const { return miColorKind; }
  void SetSpeed(float speed) { mfSpeed = speed; }
  float GetSpeed() const { return mfSpeed; }
  std::size_t GetCommandCount() const { return mCommands.size(); }
  const std::shared_ptr<Kit::ClipBase>& GetImage() const { return mImage; }

 protected:
  // Takes every queued command of the type out of the queue, then runs
  // their callbacks in queue order. A callback may queue a new command: it
  // waits for its own turn instead of being dropped unserved.
  void CompleteCommands(std::int32_t type);
  // A door with nothing to move (no image, or a slide without its
  // markers) carries out its oldest command at once: otherwise commands
  // would pile up for ever and an elevator or a guest waiting for the
  // door would wait for ever.
  void CompleteUnmovable();

  std::weak_ptr<TDoorBase> mSelf;
  std::weak_ptr<IGame> mGame;
  std::weak_ptr<Kit::ClipBase> mClip;
  std::shared_ptr<Kit::ClipBase> mImage;
  std::int32_t miState = Closed;
  std::deque<TCommand> mCommands;
  float mfSpeed = 300.0f;
  std::int32_t miColorKind = 0;
};
