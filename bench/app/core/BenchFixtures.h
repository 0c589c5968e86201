#pragma once

#include <cstddef>
#include <string>

namespace KitBench {

// Files shared by the benchmarks of one run, made once in a temporary folder.
const std::string& BigArchivePath();  // an archive holding one 50 MB entry
constexpr const char* kBigEntryName = "data\\big.bin";

// A scene-like XML text of about size bytes and the number of elements in
// it.
struct SceneXml {
  std::string text;
  std::size_t elements = 0;
};
SceneXml MakeSceneXml(std::size_t size);
// A file of the game's own size: written once, and the element count.
const std::string& SceneXmlFile(std::size_t size, std::size_t& elements);
// An archive holding a 64 KB scene as kPakSceneName, with its element count.
const std::string& SceneArchivePath(std::size_t& elements);
constexpr const char* kPakSceneName = "scenes\\lobby.xml";

}  // namespace KitBench
