// The game's own data, as the build places it beside the executable, read
// through the real loaders: every text table, every manifest and every
// group loads without an error, and the ids the code asks for are there.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "Renderer/ImageFileReader.h"
#include "app/application/TApplication.h"
#include "app/cursors/WinCursorManager.h"
#include "app/core/IStringTable.h"
#include "app/core/PakInterface.h"
#include "particles/hgeParticleManager.h"
#include "resources/Font.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicDevice.h"
#include "platform/system/Utf8Text.h"
#include "platform/window/SystemCursor.h"
#include "profile/TTrophyManager.h"
#include "sound/music/AudiereMusicInterface.h"
#include "support/ImageMemoryBackend.h"
#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"
#include "support/TestRegistry.h"

namespace {

const std::string kBuildDir = KIT_GAMEDATA_DIR;

class RecordingTable : public Kit::IStringTable {
 public:
  void SetStringW(const std::string& id, const std::wstring& text) override { texts[id] = text; }
  std::map<std::string, std::wstring> texts;
};

// The whole file through the file layer; empty when it can't be opened.
std::string ReadThroughPaks(const std::string& path) {
  std::string text;
  Kit::PakFileHandle* file = Kit::p_fopen(path.c_str(), "rb");
  if (!file) return text;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = Kit::p_fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, read);
  Kit::p_fclose(file);
  return text;
}

std::uint32_t Alpha(std::uint32_t argb) { return argb >> 24; }

class GameDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The archives the game mounts from its working folder.
    Kit::PakInterface& paks = Kit::GetPakInterface();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game.pak", "")) << paks.GetLastError();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game_en.pak", "")) << paks.GetLastError();
  }

  void SetUp() override {
    // As start-up does before it reads the manifests.
    HGE::RegisterParticleSystemMaker();
    registry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
    registry.SetResourceManager(std::make_shared<Kit::ResourceManager>());
  }

  // The three manifests, in the order the game reads them.
  void LoadManifests() {
    for (const char* path :
         {"properties/ResourceManifest.xml", "properties/ResourceManifest_fonts.xml",
          "properties/ResourceManifest_platform_images.xml"}) {
      EXPECT_TRUE(manager().LoadResourceManifest(path)) << manager().GetErrorText();
      EXPECT_EQ(manager().GetErrorText(), "") << path;
    }
  }

  Kit::ResourceManager& manager() { return *Kit::System::GetResourceManager(); }

  KitTest::TestRegistry registry;
};

TEST_F(GameDataTest, EveryTextTableParsesAndHoldsTheTextsTheCodeAsksFor) {
  RecordingTable table;
  const std::vector<std::string> tables = {
      "properties/localized/Text.xml", "properties/localized/TextPlatformSpecific.xml",
      "properties/localized/TextCredits.xml", kBuildDir + "/Url.xml"};
  for (const std::string& path : tables) {
    Kit::PropertiesParser parser(&table);
    EXPECT_TRUE(parser.ParsePropertiesFile(path)) << parser.GetErrorText();
    EXPECT_EQ(parser.GetErrorText(), "") << path;
  }
  EXPECT_EQ(table.texts["COMMON_TITLE"], L"Gloamhall");
  // Only web links are ever opened, so every link must be one.
  for (const char* id : {"URL_MORE_GAMES", "URL_EXTRAS", "URL_RATE_MY_APP"}) {
    EXPECT_EQ(table.texts[id].rfind(L"https://", 0), 0u) << id;
  }
  EXPECT_EQ(table.texts.count(""), 0u) << "a row without an id";
}

TEST_F(GameDataTest, EveryGroupTheGameLoadsAtStartUpIsDeclaredAndLoads) {
  LoadManifests();
  TApplication app;
  std::vector<std::string> groups;
  std::vector<std::string> atlases;
  app.GetInitialResourceGroups(groups, atlases);
  app.GetStartupResourceGroups(groups, atlases);
  ASSERT_FALSE(groups.empty());
  for (const std::string& group : groups) {
    EXPECT_EQ(manager().GetGroupLists().count(group), 1u)
        << group << " has no section in the manifests";
    EXPECT_TRUE(manager().LoadGroup(group)) << group << ": " << manager().GetErrorText();
  }
}

TEST_F(GameDataTest, EveryDeclaredResourceLoads) {
  LoadManifests();
  for (const auto& [group, records] : manager().GetGroupLists()) {
    EXPECT_TRUE(manager().LoadGroup(group)) << group << ": " << manager().GetErrorText();
    EXPECT_FALSE(manager().HadError()) << group;
  }
  for (const auto& [id, record] : manager().GetImageMap()) {
    const auto* image = static_cast<Kit::ResourceManager::ImageRes*>(record.get());
    ASSERT_TRUE(image->mImage) << id;
    EXPECT_TRUE(image->mImage->IsLoaded()) << id;
  }
  for (const auto& [id, record] : manager().GetFontMap()) {
    EXPECT_TRUE(static_cast<Kit::ResourceManager::FontRes*>(record.get())->mFont) << id;
  }
}

// A click, enter or leave sound a menu file names that the manifests do not
// declare is reported at every use and never heard.
TEST_F(GameDataTest, EverySoundAMenuFileNamesIsDeclared) {
  LoadManifests();
  const std::filesystem::path menus = kBuildDir + "/dataGM/Game/properties/menu";
  ASSERT_TRUE(std::filesystem::is_directory(menus)) << menus;
  int named = 0;
  for (const auto& entry : std::filesystem::directory_iterator(menus)) {
    const std::string text = KitTest::ReadFileBytes(entry.path().string());
    for (const std::string attribute : {"click=\"", "enter=\"", "leave=\""}) {
      for (std::size_t at = text.find(attribute); at != std::string::npos;
           at = text.find(attribute, at + 1)) {
        // Only the whole attribute name counts, not one that ends in it.
        if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) continue;
        const std::size_t begin = at + attribute.size();
        const std::size_t end = text.find('"', begin);
        if (end == std::string::npos || end == begin) continue;
        const std::string id = text.substr(begin, end - begin);
        ++named;
        EXPECT_EQ(manager().GetSoundMap().count(id), 1u) << id << " in " << entry.path().filename();
      }
    }
  }
  EXPECT_GT(named, 0) << "the menu files name no sound at all";
}

TEST_F(GameDataTest, DefaultFontCoversTheTextsItDraws) {
  LoadManifests();
  ASSERT_TRUE(manager().LoadGroup("Init")) << manager().GetErrorText();
  Kit::Font* font = manager().GetDefaultFont();
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font, manager().FindFont("FONT_DEFAULT"));
  // Printable ASCII, "_" for the missing-character rule, and Polish.
  for (wchar_t c = 0x20; c < 0x7F; ++c) EXPECT_TRUE(font->HasChar(c)) << static_cast<int>(c);
  for (const wchar_t c : std::wstring(L"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"))
    EXPECT_TRUE(font->HasChar(c)) << static_cast<int>(c);
  // The letters of names players type: all of Latin-1 and Latin
  // Extended-A (the soft hyphen, which shows nothing, aside).
  for (wchar_t c = 0xA0; c < 0x180; ++c)
    EXPECT_EQ(font->HasChar(c), c != 0xAD) << static_cast<int>(c);
  // Proportional, drawn from a TrueType font: a line of text is the sum of
  // its letters, and a narrow letter is narrower than a wide one.
  float sum = 0;
  for (const wchar_t c : std::wstring(L"Gloamhall")) sum += font->CharWidth(c);
  EXPECT_FLOAT_EQ(font->StringWidth(L"Gloamhall"), sum);
  EXPECT_LT(font->CharWidth(L'i'), font->CharWidth(L'W') / 2);
  // Body text reads at the game's 1024x768: lines at least 16 pixels high.
  EXPECT_GE(font->GetHeight(), 16);
  EXPECT_GT(font->GetAscent(), 0.0f);
  EXPECT_GT(font->GetDescent(), 0.0f);

  // The glyph image carries its own alpha: clear around the glyphs, solid
  // in them.
  Kit::ResourceManager::ImageRes* glyphs = manager().FindImageRes("fonts/_Gloam");
  ASSERT_NE(glyphs, nullptr);
  ASSERT_TRUE(glyphs->mImage && glyphs->mImage->IsLoaded());
  const int w = glyphs->mImage->GetWidthInt();
  const int h = glyphs->mImage->GetHeightInt();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  ASSERT_TRUE(glyphs->mImage->ReadPixels(0, 0, w, h, pixels.data()));
  int solid = 0;
  for (const std::uint32_t p : pixels) solid += Alpha(p) == 0xFF ? 1 : 0;
  EXPECT_EQ(Alpha(pixels[0]), 0u);
  EXPECT_GT(solid, 0);
  EXPECT_LT(solid, static_cast<int>(pixels.size()) / 2);
}

namespace {

// One glyph of the font's description as the glyph image shows it: the
// columns its ink covers, counted from the pen.
struct GlyphInk {
  int first = 0;
  int end = 0;
  bool blank = true;
};

// The characters and cels of "Define CharList", "Define RectList" and
// "Define OffsetList", in the order of the list.
bool ReadCels(const std::wstring& text, std::wstring& chars, std::vector<std::array<int, 4>>& rects,
              std::vector<int>& offsets) {
  const auto list = [&](const wchar_t* name) {
    const std::size_t at = text.find(name);
    if (at == std::wstring::npos) return std::wstring();
    const std::size_t open = text.find(L'(', at);
    const std::size_t close = text.find(L"\n", open);
    return text.substr(open + 1, close - open - 1);
  };
  const std::wstring charList = list(L"Define CharList");
  for (std::size_t i = 0; i + 2 < charList.size(); ++i) {
    if (charList[i] != L'\'' && charList[i] != L'"') continue;
    chars.push_back(charList[i + 1]);
    i += 2;
  }
  const std::string rectList = Kit::WideToUtf8(list(L"Define RectList"));
  const std::string offsetList = Kit::WideToUtf8(list(L"Define OffsetList"));
  const char* at = rectList.c_str();
  std::array<int, 4> r{};
  int read = 0;
  while (std::sscanf(at, " (%d, %d, %d, %d)%n", &r[0], &r[1], &r[2], &r[3], &read) == 4) {
    rects.push_back(r);
    at += read;
    if (*at == ',') ++at;
  }
  at = offsetList.c_str();
  int x = 0, y = 0;
  while (std::sscanf(at, " (%d, %d)%n", &x, &y, &read) == 2) {
    offsets.push_back(x);
    at += read;
    if (*at == ',') ++at;
  }
  return !chars.empty() && rects.size() == chars.size() && offsets.size() == chars.size();
}

}  // namespace

// Widths never depend on the previous letter, so each glyph's ink must lie
// within its own advance: one hanging over would touch its neighbour and
// read as one letter with it ("ł" then "l" drawn as one mark).
TEST_F(GameDataTest, EachGlyphOfTheDefaultFontKeepsItsInkWithinItsOwnAdvance) {
  LoadManifests();
  ASSERT_TRUE(manager().LoadGroup("Init")) << manager().GetErrorText();
  Kit::Font* font = manager().GetDefaultFont();
  ASSERT_NE(font, nullptr);
  std::wstring chars;
  std::vector<std::array<int, 4>> rects;
  std::vector<int> offsets;
  ASSERT_TRUE(ReadCels(Kit::Utf8ToWide(ReadThroughPaks("fonts/Gloam.txt")), chars, rects, offsets));
  Kit::ResourceManager::ImageRes* glyphs = manager().FindImageRes("fonts/_Gloam");
  ASSERT_TRUE(glyphs && glyphs->mImage && glyphs->mImage->IsLoaded());
  const int w = glyphs->mImage->GetWidthInt();
  const int h = glyphs->mImage->GetHeightInt();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  ASSERT_TRUE(glyphs->mImage->ReadPixels(0, 0, w, h, pixels.data()));

  std::map<wchar_t, GlyphInk> inks;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto& [x, y, cw, ch] = rects[i];
    ASSERT_LE(x + cw, w);
    ASSERT_LE(y + ch, h);
    GlyphInk ink;
    for (int cx = 0; cx < cw; ++cx) {
      for (int cy = 0; cy < ch; ++cy) {
        if (Alpha(pixels[static_cast<std::size_t>(y + cy) * w + x + cx]) == 0) continue;
        if (ink.blank) ink.first = offsets[i] + cx;
        ink.blank = false;
        ink.end = offsets[i] + cx + 1;
        break;
      }
    }
    inks[chars[i]] = ink;
    if (ink.blank) continue;
    const int advance = static_cast<int>(font->CharWidth(chars[i]));
    EXPECT_GE(ink.first, 0) << "U+" << std::hex << static_cast<int>(chars[i]);
    EXPECT_LE(ink.end, advance) << "U+" << std::hex << static_cast<int>(chars[i]);
  }
  // The pairs that used to merge keep a clear column between them.
  for (const std::wstring pair : {L"łl", L"łł", L"Łl", L"ll", L"jj", L"łj"}) {
    const GlyphInk& a = inks[pair[0]];
    const GlyphInk& b = inks[pair[1]];
    const int second = static_cast<int>(font->CharWidth(pair[0])) + b.first;
    EXPECT_LT(a.end, second) << Kit::WideToUtf8(pair);
  }
}

// The desktop cursor made from each cursor image clicks at the tip of its
// art: the topmost row's first drawn pixel. The manifest's "HotSpotX" and
// "HotSpotY" are offsets from the cel's middle (the first one down, the
// second one across), for the desktop cursor and the software one alike.
TEST_F(GameDataTest, TheDesktopCursorsClickAtTheTipsOfTheirArt) {
  LoadManifests();
  ASSERT_TRUE(manager().LoadGroup("Init")) << manager().GetErrorText();
  Kit::WinCursorManager cursors;
  struct Case {
    const char* id;
    int slot;
  };
  for (const Case& c : {Case{"IMAGE_GAME_CURSOR", 0}, Case{"IMAGE_HAND_CURSOR", 1}}) {
    const std::shared_ptr<Kit::Image> image = manager().GetImage(c.id);
    ASSERT_TRUE(image && image->IsLoaded()) << c.id;
    EXPECT_EQ(image->GetWidthInt(), 32) << c.id;
    EXPECT_EQ(image->GetHeightInt(), 32) << c.id;
    std::vector<std::uint32_t> pixels(32 * 32);
    ASSERT_TRUE(image->ReadPixels(0, 0, 32, 32, pixels.data()));
    int tipX = -1;
    for (int x = 31; x >= 0; --x) {
      if (Alpha(pixels[static_cast<std::size_t>(x)]) == 0xFFu) tipX = x;
    }
    ASSERT_GE(tipX, 0) << c.id << ": the top row holds the tip";
    EXPECT_EQ(Alpha(pixels.back()), 0u) << c.id << ": the far corner is clear";

    ASSERT_TRUE(cursors.SetCursorImage(c.slot, image)) << c.id;
    const Kit::SystemCursor* icon = cursors.GetIcon(c.slot);
    ASSERT_NE(icon, nullptr) << c.id;
    EXPECT_EQ(icon->GetHotSpotX(), tipX) << c.id;
    EXPECT_EQ(icon->GetHotSpotY(), 0) << c.id;
  }
}

// The window icon of this product's icon group, as the main loop reads it.
TEST_F(GameDataTest, TheWindowIconIsThereForThisProduct) {
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(Kit::ReadImageBits("images/icon_103", pixels, w, h, false));
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(Alpha(pixels[0]), 0u) << "a rounded corner";
  EXPECT_EQ(Alpha(pixels[24 * 48 + 24]), 0xFFu);
}

TEST_F(GameDataTest, TitleBackgroundFillsTheScreen) {
  LoadManifests();
  ASSERT_TRUE(manager().LoadGroup("TitleScreen")) << manager().GetErrorText();
  const std::shared_ptr<Kit::Image> image = manager().GetImage("IMAGE_TITLE_BACKGROUND");
  ASSERT_TRUE(image && image->IsLoaded());
  EXPECT_EQ(image->GetWidthInt(), 1024);
  EXPECT_EQ(image->GetHeightInt(), 768);
}

TEST_F(GameDataTest, EveryParticleEffectSpawnsWithItsTextureAndEmits) {
  LoadManifests();
  ASSERT_TRUE(manager().LoadGroup("Init")) << manager().GetErrorText();
  ASSERT_EQ(manager().GetParticleMap().size(), 6u);
  HGE::hgeParticleManager effects;
  for (const auto& [id, record] : manager().GetParticleMap()) {
    SCOPED_TRACE(id);
    const auto ps = effects.SpawnPSByName(id.c_str(), 512.0f, 384.0f);
    ASSERT_TRUE(ps);
    ASSERT_TRUE(ps->HasImage());
    const auto* texture =
        static_cast<Kit::ResourceManager::ImageRes*>(ps->GetImage()->GetResource());
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->mFileFailed);
    ps->Update(0.1f);
    EXPECT_GT(ps->GetAliveCount(), 0);
  }
  // The one-shot effects finish by themselves; the sparkle runs on.
  for (int frame = 0; frame < 40; ++frame) effects.Update(0.1f);
  ASSERT_EQ(effects.GetCount(), 1);
  EXPECT_EQ(effects.GetSystem(0)->GetResourceId(), "PARTICLE_SPARKLE");
}

TEST_F(GameDataTest, TheMusicListsNameTracksThatPlay) {
  LoadManifests();
  auto mixer = std::make_shared<Kit::Mixer>(22050);
  Kit::AudiereMusicInterface music({},
                                   [mixer] { return std::make_shared<Kit::MusicDevice>(mixer); });
  testing::internal::CaptureStderr();
  music.LoadMusicList("properties\\MusicSetList.xml");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const auto& lists = music.GetPlaylists();
  for (const char* name : {"Menu", "Cutscene", "InGameMenu"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(lists.count(name), 1u);
    const Kit::Playlist& list = lists.at(name);
    ASSERT_FALSE(list.mEntries.empty());
    for (const Kit::PlaylistEntry& entry : list.mEntries) {
      EXPECT_GT(music.GetMusicLength(entry.mTrackId), 5.0f);
      EXPECT_GT(entry.mMinRepeats, 1) << "a short loop plays several times in a row";
    }
  }

  // The menu list starts at once and is heard, its fade-in under way.
  music.SelectPlaylist("Menu");
  for (int i = 0; i < 10; ++i) music.Update(0.1f);
  std::vector<std::int16_t> out(22050 * 2);
  mixer->Mix(out.data(), 22050);
  const KitTest::StereoStats stats = KitTest::MeasureStereo(out, 22050);
  EXPECT_GT(stats.mRmsLeft, 500);
  EXPECT_LT(stats.mPeakLeft, 32767);
  music.UnloadAllMusic();
}

// The whole road of the menu music to a sound device: the game's list and
// track, the music device on the process's audio output, and SDL's disk
// driver, which writes exactly the samples the device plays to a file.
TEST_F(GameDataTest, TheMenuListIsHeardOnTheAudioDevice) {
  KitTest::TempFolder folder;
  const std::string output = folder.File("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  LoadManifests();
  {
    Kit::AudiereMusicInterface music;
    ASSERT_TRUE(music.HasDevice());
    music.LoadMusicList("properties\\MusicSetList.xml");
    music.SelectPlaylist("Menu");
    ASSERT_TRUE(music.IsPlaying(music.GetCurrentTrack()));
    // Two seconds at the device's own pace: the track's fade-in.
    auto last = std::chrono::steady_clock::now();
    const auto end = last + std::chrono::seconds(2);
    while (last < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const auto now = std::chrono::steady_clock::now();
      music.Update(std::chrono::duration<float>(now - last).count());
      last = now;
    }
    // The interface gives the device back, which writes out the last block.
  }

  const std::string bytes = KitTest::ReadFileBytes(output);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i * 2]) |
                                           (static_cast<std::uint8_t>(bytes[i * 2 + 1]) << 8));
  const std::size_t second = 44100 * 2;
  ASSERT_GE(samples.size(), second * 3 / 2) << "the device wrote " << bytes.size() << " bytes";
  const auto rms = [&samples](std::size_t from, std::size_t count) {
    return KitTest::MeasureStereo(std::vector<std::int16_t>(
                                      samples.begin() + static_cast<std::ptrdiff_t>(from),
                                      samples.begin() + static_cast<std::ptrdiff_t>(from + count)),
                                  44100)
        .mRmsLeft;
  };
  const double start = rms(0, second / 4);
  const double later = rms(second, second / 2);
  EXPECT_GT(later, 1000) << "the menu track is heard";
  EXPECT_GT(later, start * 2) << "and fades in";
}

TEST_F(GameDataTest, TrophyScriptRuns) {
  const std::string script = ReadThroughPaks(TTrophyManager::kScriptPath);
  ASSERT_FALSE(script.empty());
  TTrophyManager trophies;
  EXPECT_TRUE(trophies.RunScript(script, TTrophyManager::kScriptPath));
}

}  // namespace
