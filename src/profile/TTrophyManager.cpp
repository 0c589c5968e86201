/*
 * Runs the trophy script in a Lua state of its own and turns each accepted Trophy call into a
 * TTrophyInfo, then into a tracker when the hook supplies one. Init reads the script file and
 * hands the text to RunScript, which sets up the state, its budget and the Trophy function; that
 * function calls back into ReadTrophy. Faults in a trophy's table travel as strings through the
 * C++ code and become a Lua error only in TrophyFunction, which ends the script. Loading and
 * saving states then work on the trackers gathered.
 */
#include "profile/TTrophyManager.h"

#include "app/core/PakInterfaceBase.h"
#include "platform/log/Log.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <exception>
#include <utility>

namespace {

// Lua 5.1 raises errors with longjmp, which skips C++ destructors: the
// functions Lua calls keep no C++ object alive across a raising call, and
// no exception leaves them.

struct Chunk {
  // Borrowed pointers: RunScript keeps both strings alive until the protected call returns.
  const char* text;
  std::size_t size;
  const char* name;
};

// Loading happens in here too, so that syntax errors and run-time errors end at the same protected
// call.
int RunChunk(lua_State* state) {
  const Chunk* chunk = static_cast<const Chunk*>(lua_touserdata(state, 1));
  if (luaL_loadbuffer(state, chunk->text, chunk->size, chunk->name) != 0) return lua_error(state);
  lua_call(state, 0, 0);
  return 0;
}

int TrophyFunction(lua_State* state) {
  auto* manager = static_cast<TTrophyManager*>(lua_touserdata(state, lua_upvalueindex(1)));
  const int top = lua_gettop(state);
  // The raise waits for the inner block to close, because lua_error would jump past the destructor
  // of the error string.
  bool failed = false;
  {
    // The last argument is the one read, whatever comes before it.
    const std::string error = (top == 0 || !lua_istable(state, top))
                                  ? std::string("Trophy expect table as argument.")
                                  : manager->ReadTrophy(state, top);
    if (!error.empty()) {
      // Where the script called Trophy, then the message.
      luaL_where(state, 1);
      lua_pushlstring(state, error.data(), error.size());
      lua_concat(state, 2);
      failed = true;
    }
  }
  if (failed) return lua_error(state);
  return 0;
}

std::string TypeNameAt(lua_State* state, int index) {
  return lua_typename(state, lua_type(state, index));
}

// A field as text: strings as they are, numbers as Lua writes them.
bool FieldText(lua_State* state, int table, const char* name, std::string& text) {
  lua_getfield(state, table, name);
  const bool present = lua_isstring(state, -1) != 0;
  if (present) {
    std::size_t size = 0;
    const char* chars = lua_tolstring(state, -1, &size);
    // The characters belong to Lua, so they are copied before the pop releases the value.
    text.assign(chars, size);
  }
  lua_pop(state, 1);
  return present;
}

// Fetches the field again to name its type; a missing field reads as nil, and the message says so.
std::string NotTextError(lua_State* state, int table, const char* name) {
  lua_getfield(state, table, name);
  std::string error = std::string("\"") + name + "\" is expected to be a string, but is \"" +
                      TypeNameAt(state, -1) + "\".";
  lua_pop(state, 1);
  return error;
}

// A number field as an int: the fraction is dropped, a number beyond an
// int is held at its ends, and one that is no number (0/0) counts as 0.
int FieldInt(lua_State* state, int table, const char* name) {
  lua_getfield(state, table, name);
  // lua_isnumber also accepts numeric text, so "25" reads as 25; a missing field or another type
  // gives 0.
  const double number = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : 0.0;
  lua_pop(state, 1);
  // Must come before the range checks: NaN compares false with both ends and would reach the cast,
  // where the result is undefined.
  if (std::isnan(number)) return 0;
  if (number <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (number >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(number);
}

// The script describes trophies and has no reason to run long or to hold
// much: past these it is stopped with an error, and the game starts without
// the trophies it had not described yet.
constexpr int kHookEvery = 1000;
// Counted in steps of kHookEvery: the 50,000th hook call reaches the limit exactly and passes, the
// next one stops the script.
constexpr long kMaxInstructions = 50'000'000;
constexpr std::size_t kMaxScriptMemory = std::size_t{64} << 20;

// Running totals of one script run, reached by both the allocator and the count hook through the
// pointer given to lua_newstate.
struct ScriptBudget {
  long instructions = 0;
  std::size_t bytes = 0;
};

ScriptBudget* BudgetOf(lua_State* state) {
  void* budget = nullptr;
  lua_getallocf(state, &budget);
  return static_cast<ScriptBudget*>(budget);
}

void CountInstructions(lua_State* state, lua_Debug* where) {
  ScriptBudget* const budget = BudgetOf(state);
  budget->instructions += kHookEvery;
  if (budget->instructions <= kMaxInstructions) return;
  // Where the script was when it was stopped, then the message.
  if (lua_getinfo(state, "Sl", where) && where->currentline > 0)
    lua_pushfstring(state, "%s:%d: ", where->short_src, where->currentline);
  else
    lua_pushliteral(state, "");
  lua_pushliteral(state, "script runs too long, stopped");
  lua_concat(state, 2);
  // With no library opened the script has no pcall, so this error can't be caught before it
  // reaches RunScript.
  lua_error(state);
}

// Lua's allocator contract: size 0 frees, any other size allocates or resizes, and null makes Lua
// raise a memory error.
void* BudgetedAlloc(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
  auto* const budget = static_cast<ScriptBudget*>(data);
  if (newSize == 0) {
    std::free(block);
    budget->bytes -= oldSize;
    return nullptr;
  }
  // Only growth is checked, since Lua expects shrinking to succeed. Subtracting from the limit
  // can't wrap because the total never passes it. With 60 MiB in use, growing a block from 1 to 6
  // MiB needs 5 MiB more while 4 are left, so it is refused.
  if (newSize > oldSize && newSize - oldSize > kMaxScriptMemory - budget->bytes) return nullptr;
  void* const grown = std::realloc(block, newSize);
  // A failed realloc leaves the old block in place, so the total must stay as it was.
  if (grown) budget->bytes = budget->bytes - oldSize + newSize;
  return grown;
}

bool ReadText(lua_State* state, int table, const char* name, std::string& text,
              std::string& error) {
  if (FieldText(state, table, name, text)) return true;
  error = NotTextError(state, table, name);
  return false;
}

std::string ReadProgress(lua_State* state, int progress, TTrophyInfo& info) {
  std::string error;
  std::string typeName;
  if (!ReadText(state, progress, "Type", typeName, error)) return error;
  info.mProgressType = TTrophyInfo::ParseProgressType(typeName);
  if (info.mProgressType == eTrophyProgress_Unknown)
    return "Unknown Trophy progress. \"" + typeName + "\" is not valid progress name.";
  if (info.mProgressType == eTrophyProgress_Number) {
    info.mMin = FieldInt(state, progress, "Min");
    info.mMax = FieldInt(state, progress, "Max");
    info.mCurrent = 0;
  } else if (info.mProgressType == eTrophyProgress_List) {
    // The items sit in the same table as Type, from position 1 up to its length. A table with "a",
    // true, "b" gives two items, as the boolean is passed over.
    const int count = static_cast<int>(lua_objlen(state, progress));
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(state, progress, i);
      const int type = lua_type(state, -1);
      if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        std::size_t size = 0;
        const char* chars = lua_tolstring(state, -1, &size);
        info.mListItems.push_back(TrophyListItem{std::string(chars, size), false});
      }
      lua_pop(state, 1);
    }
  }
  return {};
}

}  // namespace

std::shared_ptr<TTrophyManager> TTrophyManager::Create(const std::weak_ptr<IProfileOwner>& owner,
                                                       IndexHook indexOf,
                                                       TrackerHook createTracker) {
  auto manager = std::make_shared<TTrophyManager>();
  manager->Init(manager, owner, std::move(indexOf), std::move(createTracker));
  return manager;
}

void TTrophyManager::Init(const std::weak_ptr<TTrophyManager>& self,
                          const std::weak_ptr<IProfileOwner>& owner, IndexHook indexOf,
                          TrackerHook createTracker) {
  mSelf = self;
  mOwner = owner;
  // The hooks must be in place before the script runs, because ReadTrophy calls them during the
  // run.
  mTrophyIndexOf = std::move(indexOf);
  mCreateTrophyTracker = std::move(createTracker);

  Kit::PakFileHandle* file = Kit::p_fopen(kScriptPath, "r");
  // A script that can't be opened is no error here; the manager just has no trackers.
  if (!file) return;
  std::string text;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = Kit::p_fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, read);
  Kit::p_fclose(file);
  // Cuts the text at its first zero byte, if it has one.
  text.resize(std::strlen(text.c_str()));
  RunScript(text, kScriptPath);
}

bool TTrophyManager::RunScript(const std::string& text, const std::string& chunkName) {
  // Declared before the state and outliving it: lua_close still frees its blocks through the
  // allocator, which updates this.
  ScriptBudget budget;
  lua_State* state = lua_newstate(&BudgetedAlloc, &budget);
  if (!state) {
    Kit::Log(Kit::LogLevel::Error, chunkName + ": no memory for the trophy script");
    return false;
  }
  lua_sethook(state, &CountInstructions, LUA_MASKCOUNT, kHookEvery);
  // A plain pointer is enough, since the state is closed before this method returns.
  lua_pushlightuserdata(state, this);
  lua_pushcclosure(state, &TrophyFunction, 1);
  lua_setglobal(state, "Trophy");
  // The leading @ tells Lua that this is a file name, so messages read as name and line instead of
  // quoting the source text.
  const std::string name = "@" + chunkName;
  Chunk chunk{text.data(), text.size(), name.c_str()};
  const int status = lua_cpcall(state, &RunChunk, &chunk);
  if (status != 0) {
    // The message lives in the state and has to be copied into the log text before lua_close.
    const char* message = lua_tostring(state, -1);
    Kit::Log(Kit::LogLevel::Error,
             std::string("Trophy script failed: ") + (message ? message : "unknown error"));
  }
  lua_close(state);
  return status == 0;
}

// Reads the fields in a fixed order and returns at the first bad one. The tracker is made last, so
// a rejected trophy leaves nothing in mTrackers. Exceptions become error text here because they
// must not pass through Lua's C frames.
std::string TTrophyManager::ReadTrophy(lua_State* state, int table) {
  try {
    const std::shared_ptr<TTrophyInfo> info = TTrophyInfo::Create(mOwner);
    info->mProgressValue = 0.0f;
    std::string error;
    std::string id;
    if (!ReadText(state, table, "ID", id, error)) return error;
    const int index = mTrophyIndexOf ? mTrophyIndexOf(id) : -1;
    // An id without an index is skipped silently and the script goes on; its other fields aren't
    // checked. Without an index hook this holds for every trophy.
    if (index < 0) return {};
    info->mIndex = index;
    info->mId = id;
    if (!ReadText(state, table, "Name", info->mName, error)) return error;
    if (!ReadText(state, table, "GainedDescription", info->mGainedDescription, error)) return error;
    if (!ReadText(state, table, "NotGainedDescription", info->mNotGainedDescription, error))
      return error;
    std::string kind;
    if (!ReadText(state, table, "Kind", kind, error)) return error;
    info->mKind = TTrophyInfo::ParseKind(kind);
    if (info->mKind == eTrophyKind_Unknown)
      return "Unknown Trophy kind. \"" + kind + "\" is not valid kind name.";
    info->mPoints = FieldInt(state, table, "Points");

    lua_getfield(state, table, "Hidden");
    const bool isBool = lua_isboolean(state, -1);
    // Taken before the pop, while the value is still on the stack, for the message below.
    const std::string hiddenType = TypeNameAt(state, -1);
    info->mHidden = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    if (!isBool)
      return "\"Hidden\" is expected to be a boolean value, but is \"" + hiddenType + "\".";

    lua_getfield(state, table, "Progress");
    // An absolute index, because ReadProgress pushes values of its own and -1 would then mean
    // something else.
    const int progress = lua_gettop(state);
    if (!lua_istable(state, progress)) {
      error =
          "\"Progress\" is expected to be a table, but is \"" + TypeNameAt(state, progress) + "\".";
      lua_pop(state, 1);
      return error;
    }
    error = ReadProgress(state, progress, *info);
    lua_pop(state, 1);
    if (!error.empty()) return error;

    if (mCreateTrophyTracker) {
      // The hook may return null, and then the trophy gets no tracker.
      if (std::shared_ptr<ITrophyTracker> tracker = mCreateTrophyTracker(mOwner, info))
        mTrackers.push_back(tracker);
    }
    return {};
  } catch (const std::exception& exception) {
    return std::string("Trophy failed: ") + exception.what();
  } catch (...) {
    return "Trophy failed.";
  }
}

// Visits the trackers in the order in which the script described their trophies.
void TTrophyManager::LoadTrophyStates() {
  for (const std::shared_ptr<ITrophyTracker>& tracker : mTrackers) tracker->LoadState();
}

void TTrophyManager::SaveTrophyStates() {
  for (const std::shared_ptr<ITrophyTracker>& tracker : mTrackers) tracker->SaveState();
}
