// The level file's variables as the cores and their screens read them.
#include "hotel/core/config/TConfig.h"

#include "clip/Scene.h"
#include "clip/sVar.h"
#include "menu/ClipUiHelpers.h"

#include <algorithm>

namespace {

constexpr std::int32_t kDefaultRequestPoints = 100;

bool TakesPart(const Kit::sVar& var, const std::int32_t sceneMask) {
  std::string text;
  // A variable without a group, or with one that does not parse as a mask, belongs to every stage.
  if (!var.GetString("group", text, "")) return true;
  int mask = 0;
  if (!Kit::ParseBitMask(text, mask)) return true;
  return (mask & sceneMask) != 0;
}

}  // namespace

// The filter is called unchecked, so it must not be an empty function. Without stageOnly,
// variables of other stages' groups are returned too. The result follows the order of mVars; the
// place in mVarList comes from LevelVariableOrder.
std::vector<TConfig::NamedVariable> TConfig::CollectLevelVariables(
    const std::shared_ptr<Kit::Scene>& scene, const std::function<bool(const std::string&)>& named,
    const bool stageOnly) {
  std::vector<NamedVariable> found;
  if (!scene) return found;
  for (const auto& [name, var] : scene->mVars) {
    if (!var || !named(name)) continue;
    if (stageOnly && !TakesPart(*var, scene->mGroupMask)) continue;
    found.emplace_back(name, var);
  }
  return found;
}

std::shared_ptr<Kit::sVar> TConfig::FindLevelVariable(const std::shared_ptr<Kit::Scene>& scene,
                                                      const std::string& name) {
  if (!scene) return nullptr;
  const auto found = scene->mVars.find(name);
  // Null means an unknown name or a name stored without a variable; callers cannot tell the two
  // apart.
  return found == scene->mVars.end() ? nullptr : found->second;
}

int TConfig::LevelVariableOrder(const std::shared_ptr<Kit::Scene>& scene, const std::string& name) {
  const std::shared_ptr<Kit::sVar> var = FindLevelVariable(scene, name);
  if (!var) return -1;
  // The list is searched for the same object, not for an equal name. The first entry has order 0,
  // so -1 is free to mean not found.
  const auto at = std::find(scene->mVarList.begin(), scene->mVarList.end(), var);
  return at == scene->mVarList.end() ? -1 : static_cast<int>(at - scene->mVarList.begin());
}

std::int32_t TConfig::RequestPoints(const std::shared_ptr<Kit::Scene>& scene,
                                    const std::string& kind) {
  int points = kDefaultRequestPoints;
  if (const std::shared_ptr<Kit::sVar> table = FindLevelVariable(scene, "RequestPoints"))
    table->GetInt(kind.c_str(), points, kDefaultRequestPoints);
  return points;
}
