/*
 * Keeps timed commands in a list and steps them once per Update. An update has three phases: run
 * the enabled commands, erase the finished ones, then carry out the queued removals. The add
 * methods return the shared command, so a caller can still change it or pass it to RemoveCommand
 * later.
 */
#include "clip/TCommandManager.h"

#include <algorithm>
#include <utility>

namespace Kit {

TCommandManager::~TCommandManager() {
  if (mUpdating)
    RemoveAll();
  else
    mCommands.clear();
}

std::shared_ptr<TCommand> TCommandManager::AddCommand(TCommand::Callback callback, float duration,
                                                      float delay) {
  auto command = std::make_shared<TCommand>();
  command->mCallback = std::move(callback);
  command->mDuration = duration;
  command->mDelay = delay;
  command->mSaveable = true;
  return AppendCommand(command);
}

std::shared_ptr<TCommand> TCommandManager::AddNamedCommand(TCommand::Callback callback,
                                                           const std::string& name, float duration,
                                                           float delay) {
  std::shared_ptr<TCommand> command = AddCommand(std::move(callback), duration, delay);
  command->mName = name;
  return command;
}

std::shared_ptr<TCommand> TCommandManager::AddUpdateCommand(TCommand::UpdateCallback callback,
                                                            float duration, float delay) {
  auto command = std::make_shared<TCommand>();
  command->mUpdateCallback = std::move(callback);
  command->mDuration = duration;
  command->mDelay = delay;
  command->mSaveable = true;
  return AppendCommand(command);
}

std::shared_ptr<TCommand> TCommandManager::AppendCommand(const std::shared_ptr<TCommand>& command) {
  mCommands.push_back(command);
  return command;
}

void TCommandManager::RemoveCommand(const std::shared_ptr<TCommand>& command) {
  mPendingRemoval.push_back(command);
}

void TCommandManager::RemoveAll() {
  // Queues the commands present now; one added after this call stays.
  mPendingRemoval.insert(mPendingRemoval.end(), mCommands.begin(), mCommands.end());
}

void TCommandManager::Update(float dt) {
  mUpdating = true;
  // Fixed before the loop, so commands that callbacks append lie beyond it and are not run in this
  // pass.
  const std::size_t count = mCommands.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Hold the command: a callback may queue or add, never erase.
    const std::shared_ptr<TCommand> command = mCommands[i];
    if (command->mEnabled) command->Update(dt);
  }
  // Goes backwards so that an erase does not shift entries still to be checked. It starts at count
  // because a command just added with delay 0 and duration 0 already counts as finished and would
  // be dropped before it ever ran.
  for (std::size_t i = count; i-- > 0;) {
    if (mCommands[i]->IsFinished())
      mCommands.erase(mCommands.begin() + static_cast<std::ptrdiff_t>(i));
  }
  mUpdating = false;
  std::vector<std::shared_ptr<TCommand>> pending;
  // Emptied first, so a removal queued while commands are being released goes into the member list
  // and not into the one being walked.
  pending.swap(mPendingRemoval);
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    const auto found = std::find(mCommands.begin(), mCommands.end(), *it);
    if (found != mCommands.end()) mCommands.erase(found);
  }
}

}  // namespace Kit
