#pragma once

#include "profile/IProfileOwner.h"
#include "profile/ITrophyTracker.h"
#include "profile/TTrophyInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Reads the trophies from "properties/trophy.lua" and keeps the trackers
// that the application's hooks make for them.
//
// The script is Lua 5.1 with no library opened: its only global is the
// function Trophy, called once per trophy with a table. It runs in a
// protected call, so a syntax or run-time error is logged and ends the
// script, never the program; trophies read before the error are kept.
class TTrophyManager {
 public:
  using IndexHook = std::function<int(const std::string& id)>;
  using TrackerHook = std::function<std::shared_ptr<ITrophyTracker>(
      const std::weak_ptr<IProfileOwner>& owner, const std::shared_ptr<TTrophyInfo>& info)>;

  static constexpr const char* kScriptPath = "properties/trophy.lua";

  static std::shared_ptr<TTrophyManager> Create(const std::weak_ptr<IProfileOwner>& owner,
                                                IndexHook indexOf, TrackerHook createTracker);
  virtual ~TTrophyManager() = default;

  void Init(const std::weak_ptr<TTrophyManager>& self, const std::weak_ptr<IProfileOwner>& owner,
            IndexHook indexOf, TrackerHook createTracker);

  // Runs a script text; the name goes into error messages. False, after
  // logging the error, when it failed to load or to run.
  bool RunScript(const std::string& text, const std::string& chunkName);

  void LoadTrophyStates();
  void SaveTrophyStates();

  const std::vector<std::shared_ptr<ITrophyTracker>>& GetTrackers() const { return mTrackers; }

  // One Trophy call's table, at the given stack index; empty on success,
  // else the error text. Public for the script's host function.
  std::string ReadTrophy(struct lua_State* state, int table);

 private:
  std::weak_ptr<TTrophyManager> mSelf;
  std::weak_ptr<IProfileOwner> mOwner;
  IndexHook mTrophyIndexOf;
  TrackerHook mCreateTrophyTracker;
  std::vector<std::shared_ptr<ITrophyTracker>> mTrackers;
};
