#pragma once

#include "clip/TCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace Kit {

// The scheduler of timed commands. Commands run in the order they were
// added; what a callback adds during an update waits for the next one, and
// removals take effect after the update loop.
class TCommandManager {
 public:
  TCommandManager() = default;
  TCommandManager(const TCommandManager&) = delete;
  TCommandManager& operator=(const TCommandManager&) = delete;
  ~TCommandManager();

  std::shared_ptr<TCommand> AddCommand(TCommand::Callback callback, float duration, float delay);
  std::shared_ptr<TCommand> AddNamedCommand(TCommand::Callback callback, const std::string& name,
                                            float duration, float delay);
  std::shared_ptr<TCommand> AddUpdateCommand(TCommand::UpdateCallback callback, float duration,
                                             float delay);
  std::shared_ptr<TCommand> AppendCommand(const std::shared_ptr<TCommand>& command);

  // Queued: the command keeps being updated until the end of the next Update.
  void RemoveCommand(const std::shared_ptr<TCommand>& command);
  void RemoveAll();

  void Update(float dt);

  std::size_t GetCommandCount() const { return mCommands.size(); }
  bool IsUpdating() const { return mUpdating; }

 private:
  std::vector<std::shared_ptr<TCommand>> mCommands;
  std::vector<std::shared_ptr<TCommand>> mPendingRemoval;
  bool mUpdating = false;
};

}  // namespace Kit
