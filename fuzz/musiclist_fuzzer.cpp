// The music list (a scene file of play lists) as the music interface reads
// it; no track is opened.
#include "FuzzInput.h"

#include "sound/music/MusicInterface.h"

namespace {

class ListOnly final : public Kit::MusicInterface {
 public:
  bool LoadMusic(int, const std::string&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "MusicSetList.xml");
  ListOnly music;
  music.LoadMusicList(path);
  for (const auto& [name, list] : music.GetPlaylists()) music.SelectPlaylist(name);
  return 0;
}
