#pragma once
// The game's own levels as the build packs them, set up in process: the
// archive mounted, a hotel's pictures loaded, and one of its stages read
// into a scene as the hotel screen reads it.

#include <string>

class TGameSession;
namespace Kit {
class ResourceManager;
class Scene;
}  // namespace Kit

namespace KitTest {

// The stage after the ten nights of a hotel: it runs until its health
// meter is empty.
inline constexpr int kEndlessStage = 10;

// "Level_00" for hotel 0: the name of a hotel's level file and of its
// resource group.
std::string LevelName(int level);

// Mounts <buildDir>/Game.pak, and the English texts' Game_en.pak when asked
// (each once per process), and registers the scene's animation elements.
// False with the reason in why.
bool MountGamePak(const std::string& buildDir, bool withTexts, std::string& why);

// The game's resource manifest, and the fonts' one too when asked, with the
// groups a hotel screen needs: the menus', the game's and the hotel's own.
bool LoadLevelResources(Kit::ResourceManager& resources, int level, bool withFonts,
                        std::string& why);

// The session on that stage (the endless one is stage 10), and the scene
// emptied and loaded with the hotel's level file under the stage's group
// mask, as the hotel screen loads it.
bool LoadStage(TGameSession& session, Kit::Scene& scene, int level, int stage, std::string& why);

}  // namespace KitTest
