/*
 * Pins two parts of the application: its table of texts by id, and its answers to the full-screen
 * and screenshot keys. The text tests fill the table directly or from XML written into a temporary
 * folder, then look ids up through the different getters. The key tests call the actions directly
 * first, then send key codes through an InputManager and its listener. Screenshots are checked
 * byte by byte, so a small image is put in place of the back buffer beforehand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "Renderer/ImageTexture.h"
#include "app/input/InputManager.h"
#include "app/input/KitAppInputListener.h"
#include "app/application/TApplication.h"
#include "support/ImageMemoryBackend.h"
#include "support/TempAppData.h"
#include "support/TempFolder.h"

namespace {

class ScreenshotApp : public TApplication {
 public:
  // SaveScreenshot takes its pixels from this member, so a test can choose them without a
  // renderer.
  void SetBackBuffer(std::shared_ptr<Kit::Image> image) { mBackBuffer = std::move(image); }
};

TEST(StringTableTest, LookupsAndTheirEmptyIdRules) {
  TApplication app;
  app.SetStringW("COMMON_TITLE", L"Gloamhall");
  app.SetStringW("EMPTY", L"");

  struct Case {
    const char* id;
    bool found;
    std::wstring find;  // what FindString leaves in an out that held "?"
    std::wstring get;
    std::wstring orDefault;
  };
  // A missing id is written to the output as its own text although the call returns false, while
  // an empty id leaves the output at "?". The default is used for both, but not for an entry that
  // exists and is empty. Ids are compared by exact case.
  const Case cases[] = {
      {"COMMON_TITLE", true, L"Gloamhall", L"Gloamhall", L"Gloamhall"},
      {"EMPTY", true, L"", L"", L""},
      {"NO_SUCH_TEXT", false, L"NO_SUCH_TEXT", L"NO_SUCH_TEXT", L"fallback"},
      {"", false, L"?", L"", L"fallback"},
      {"common_title", false, L"common_title", L"common_title", L"fallback"},
  };
  for (const Case& c : cases) {
    std::wstring out = L"?";
    EXPECT_EQ(app.FindString(c.id, out), c.found) << c.id;
    EXPECT_EQ(out, c.find) << c.id;
    std::wstring viaGet = L"?";
    EXPECT_EQ(app.GetStringW(c.id, viaGet), c.found) << c.id;
    EXPECT_EQ(viaGet, c.find) << c.id;
    EXPECT_EQ(app.GetString(c.id), c.get) << c.id;
    EXPECT_EQ(app.GetStringOrDefault(c.id, "fallback"), c.orDefault) << c.id;
  }
}

TEST(StringTableTest, LaterTextReplacesAndIdBytesAreCharacters) {
  TApplication app;
  app.SetStringW("ID", L"first");
  app.SetStringW("ID", L"second");
  EXPECT_EQ(app.GetString("ID"), L"second");
  // A byte above 127 becomes the character of the same number, never a
  // sign-extended one.
  EXPECT_EQ(app.GetString("caf\xE9"), std::wstring(L"caf") + wchar_t(0xE9));
  // The default goes through the same byte-by-byte conversion as an id: 0xFF becomes character
  // 255.
  EXPECT_EQ(app.GetStringOrDefault("", "\xFF"), std::wstring(1, wchar_t(0xFF)));
}

void WriteFile(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the text is complete on disk
  // before anything loads it.
  std::ofstream(path, std::ios::binary) << text;
}

std::string Table(const std::string& rows) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dataroot>" + rows + "</Dataroot>\n";
}

std::string Row(const std::string& id, const std::string& text) {
  // Nothing is escaped here, so callers have to write entities such as &amp; themselves.
  return "<Row><Id>" + id + "</Id><String>" + text + "</String></Row>\n";
}

TEST(StringTableTest, TextTablesLoadInOrderAndOnlyRequiredFailuresCount) {
  KitTest::TempFolder folder;
  const std::string first = folder.File("Text.xml");
  const std::string second = folder.File("TextPlatformSpecific.xml");
  const std::string broken = folder.File("Broken.xml");
  WriteFile(first, Table(Row("COMMON_TITLE", "Gloamhall") + Row("ONLY_FIRST", "kept")));
  // Loaded second, this replaces the title from the first table and leaves the id it does not
  // mention alone.
  WriteFile(second, Table(Row("COMMON_TITLE", "Gloamhall &amp; Spa")));
  // The middle row has no Id. Loading stops there: the row before it stays in the table and the
  // one after it is never stored.
  WriteFile(broken, Table(Row("BEFORE_ERROR", "stored") + "<Row><Text>x</Text></Row>" +
                          Row("AFTER", "never")));

  TApplication app;
  EXPECT_TRUE(app.LoadProperties(first, true));
  EXPECT_TRUE(app.LoadProperties(second, true));
  EXPECT_EQ(app.GetString("COMMON_TITLE"), L"Gloamhall & Spa");
  EXPECT_EQ(app.GetString("ONLY_FIRST"), L"kept");

  EXPECT_FALSE(app.LoadProperties(broken, true));
  EXPECT_EQ(app.GetString("BEFORE_ERROR"), L"stored");
  // Getting the id itself back means that no text was stored for it.
  EXPECT_EQ(app.GetString("AFTER"), L"AFTER");
  // The same broken table counts as a success when it is not required, and so does a missing one.
  EXPECT_TRUE(app.LoadProperties(broken, false));
  EXPECT_FALSE(app.LoadProperties(folder.File("Missing.xml"), true));
  EXPECT_TRUE(app.LoadProperties(folder.File("Missing.xml"), false));
}

TEST(AppKeysTest, AltEnterFlipsTheWantedModeOnlyWhereWindowsAreAllowed) {
  struct Case {
    bool windowedAllowed, allowToggle, fullscreenAtStart;
    bool afterOne, afterTwo;
  };
  // In the third row toggling is switched off, so nothing changes. In the fourth no window is
  // allowed: the first call goes to full screen and the second cannot leave it.
  const Case cases[] = {
      {true, true, false, true, false},
      {true, true, true, false, true},
      {true, false, false, false, false},
      {false, true, false, true, true},
  };
  for (const Case& c : cases) {
    TApplication app;
    app.SetWindowedAllowed(c.windowedAllowed);
    app.SetAllowWindowToggle(c.allowToggle);
    app.SetFullscreenToggle(c.fullscreenAtStart);
    app.ToggleFullscreen();
    EXPECT_EQ(app.WantsFullscreen(), c.afterOne);
    app.ToggleFullscreen();
    EXPECT_EQ(app.WantsFullscreen(), c.afterTwo);
  }
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, which the tests use as the sign that no
  // screenshot was written.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(AppKeysTest, ScreenshotGoesToTheUserDataFolderUpright) {
  KitTest::TempAppData appData;
  const std::string path = appData.File("Screenshot.bmp");
  ScreenshotApp app;
  app.SaveScreenshot();
  EXPECT_TRUE(ReadBytes(path).empty()) << "no back render target, no file";

  // Two rows: top red, green; bottom blue, white.
  app.SetBackBuffer(KitTest::MakeMemoryImage(
      2, 2, std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
  app.SaveScreenshot();
  const std::vector<unsigned char> bmp = ReadBytes(path);
  // The two headers take 14 + 40 = 54 bytes. A row of two pixels takes 6 bytes and is padded to 8,
  // since BMP rows fill multiples of four.
  ASSERT_EQ(bmp.size(), 54u + 2 * 8);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(bmp[18], 2);  // width
  EXPECT_EQ(bmp[22], 2);  // height, positive: the first row is the bottom
  // 24 bits a pixel, so the alpha byte of the source is not stored.
  EXPECT_EQ(bmp[28], 24);
  const std::vector<unsigned char> rows(bmp.begin() + 54, bmp.end());
  const std::vector<unsigned char> expected = {
      0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0,  // bottom: blue, white (BGR)
      0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  // top: red, green
  };
  EXPECT_EQ(rows, expected);
}

TEST(AppKeysTest, TheKeyListenerAnswersAltEnterAndCtrlShiftS) {
  // Redirects the user data folder, so the screenshot lands in a temporary place.
  KitTest::TempAppData appData;
  const std::string path = appData.File("Screenshot.bmp");
  ScreenshotApp app;
  app.SetWindowedAllowed(true);
  app.SetAllowWindowToggle(true);
  app.SetBackBuffer(KitTest::MakeMemoryImage(1, 1, std::vector<std::uint32_t>{0xFF102030}));
  Kit::InputManager input;
  // The listener is given a plain pointer. The application is declared before the input manager
  // and therefore outlives it.
  input.AddListener(std::make_shared<Kit::KitAppInputListener>(&app));

  // The codes are Windows virtual keys: 13 Return, 83 S, 16 Shift, 17 Ctrl and 18 Alt.
  input.KeyDown(13);
  input.KeyDown(83);
  EXPECT_FALSE(app.WantsFullscreen()) << "Return and S alone do nothing";
  EXPECT_TRUE(ReadBytes(path).empty());

  input.KeyDown(18);
  input.KeyDown(13);
  EXPECT_TRUE(app.WantsFullscreen());
  input.KeyDown(13);  // an auto-repeat counts as another press
  EXPECT_FALSE(app.WantsFullscreen());
  // Alt is let go so that the next presses are tested with Ctrl and Shift alone.
  input.KeyUp(18);

  input.KeyDown(17);
  input.KeyDown(83);
  EXPECT_TRUE(ReadBytes(path).empty()) << "Ctrl+S is not enough";
  // Ctrl is still down from before, so the next S meets both modifiers.
  input.KeyDown(16);
  input.KeyDown(83);
  const std::vector<unsigned char> bmp = ReadBytes(path);
  // A single pixel takes 3 bytes, padded to 4.
  ASSERT_EQ(bmp.size(), 54u + 4);
  // The pixel 0xFF102030 has red 10, green 20 and blue 30 in hex, and BMP stores blue first.
  EXPECT_EQ(std::vector<unsigned char>(bmp.begin() + 54, bmp.begin() + 57),
            (std::vector<unsigned char>{0x30, 0x20, 0x10}));
}

}  // namespace
