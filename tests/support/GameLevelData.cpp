/*
 * Mounts the game's archives, loads the resources a level needs and reads one stage into a scene.
 * The steps build on each other: MountGamePak comes first, since the manifests and level files are
 * read by paths inside the archives, then LoadLevelResources, then LoadStage. Each of them returns
 * false at its first failure with the reason in why.
 */
#include "support/GameLevelData.h"

#include "animation/elements/AnimationSceneElements.h"
#include "app/core/PakInterface.h"
#include "clip/Scene.h"
#include "menu/TGameSession.h"
#include "resources/ResourceManager.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace KitTest {

std::string LevelName(const int level) {
  char name[16];
  // Pads to two digits: 3 gives "Level_03", 12 gives "Level_12".
  std::snprintf(name, sizeof name, "Level_%02d", level);
  return name;
}

namespace {

// An archive stays mounted for the process: mounting it twice would list
// its files twice. Empty when it is mounted, else why not.
const std::string& MountOnce(const std::string& path) {
  // Failures are remembered as well, so a path that did not mount is not tried again in this
  // process. The returned reference stays valid because map entries do not move when others are
  // added.
  static std::map<std::string, std::string> mounted;
  const auto found = mounted.find(path);
  if (found != mounted.end()) return found->second;
  Kit::PakInterface& paks = Kit::GetPakInterface();
  std::string error = paks.AddPakFile(path, "") ? "" : "no " + path + ": " + paks.GetLastError();
  return mounted.emplace(path, std::move(error)).first->second;
}

}  // namespace

bool MountGamePak(const std::string& buildDir, const bool withTexts, std::string& why) {
  Kit::RegisterAnimationSceneElements();
  why = MountOnce(buildDir + "/Game.pak");
  if (why.empty() && withTexts) why = MountOnce(buildDir + "/Game_en.pak");
  return why.empty();
}

bool LoadLevelResources(Kit::ResourceManager& resources, const int level, const bool withFonts,
                        std::string& why) {
  std::vector<std::string> manifests = {"properties/ResourceManifest.xml"};
  std::vector<std::string> groups = {"Menu", "CommonGame", LevelName(level)};
  if (withFonts) {
    manifests.push_back("properties/ResourceManifest_fonts.xml");
    // Put in front because the groups load in list order: Init, Menu, CommonGame, then the level's
    // own.
    groups.insert(groups.begin(), "Init");
  }
  for (const std::string& manifest : manifests)
    if (!resources.LoadResourceManifest(manifest)) {
      why = "the manifest " + manifest + ": " + resources.GetErrorText();
      return false;
    }
  for (const std::string& group : groups)
    if (!resources.LoadGroup(group)) {
      why = "the group " + group + ": " + resources.GetErrorText();
      return false;
    }
  return true;
}

// The session and scene are changed before the file is read, so after a failure the session
// already names the new stage and the scene's old content is gone.
bool LoadStage(TGameSession& session, Kit::Scene& scene, const int level, const int stage,
               std::string& why) {
  session.SelectLevel(level);
  session.SelectStage(stage);
  session.ChooseEndless(stage == kEndlessStage);
  scene.Clear();
  scene.mGraphs.clear();
  // The hotel screen's mask: the stage's bit, bit 10 in the endless stage.
  scene.mGroupMask = 1 << stage;
  const std::string file = "properties/level/" + LevelName(level) + ".xml";
  if (!scene.LoadSceneFile(file)) {
    why = file + " does not load";
    return false;
  }
  return true;
}

}  // namespace KitTest
