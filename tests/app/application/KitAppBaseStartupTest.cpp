/*
 * Takes an application through start-up with fake services, zoom and renderers and checks what it
 * mounts, loads, draws into and reports. The fixture registers the fakes before each case, and a
 * case then sets the language, renderer or group names it needs before it calls the application,
 * because those calls read them. Results come back through the application's trace, the string
 * kept by the services, captured stderr and files read through the pak interface.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/AppBaseTestApp.h"
#include "Renderer/NullImage.h"
#include "app/core/PakInterface.h"
#include "app/core/System.h"
#include "support/PakWriter.h"
#include "support/RecordingRenderer.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "widgets/WidgetManager.h"

namespace {

using KitTest::FakeServices;
using KitTest::TestApp;

namespace fs = std::filesystem;

// Parent folders are made first because an output stream does not create directories. Binary mode
// writes the bytes unchanged.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives a file's whole text, or "(missing)" when no mounted archive or folder has it, so a table
// can expect absence as an ordinary string. An empty file gives "" instead.
std::string ReadThroughPaks(const std::string& name) {
  Kit::PakInterface& paks = Kit::GetPakInterface();
  Kit::PakFileHandle* file = paks.Open(name, "rb");
  if (!file) return "(missing)";
  std::string text;
  // Files longer than 64 bytes take several rounds. Appending just the n bytes read keeps
  // leftovers of the previous round out of a short last piece.
  char buffer[64];
  std::size_t n = 0;
  while ((n = paks.Read(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  paks.Close(file);
  return text;
}

class StartupTest : public testing::Test {
 protected:
  void SetUp() override {
    mRegistry.SetServices(mServices);
    mRegistry.SetZoomManager(std::make_shared<KitTest::FakeZoom>());
  }

  KitTest::TestRegistry mRegistry;
  // The fixture keeps its own pointer to the object the registry holds, so a case can still change
  // the language or read the stored string after SetUp.
  std::shared_ptr<FakeServices> mServices = std::make_shared<FakeServices>();
};

// Each case runs in its own process (the file layer never unmounts), with
// the game started from <temp>/bin.
TEST_F(StartupTest, MountPaksArchiveVariants) {
  struct Case {
    const char* name;
    std::string language;
    std::vector<std::string> archives;  // relative to <temp>/bin
    std::string stored;                 // the language remembered
    std::string mainFile;               // what "main.txt" reads
    std::string languageFile;           // what "lang.txt" reads
  };
  // Each expected text is the path of the archive that should supply it. For "pl" with just an
  // English archive in ../Resources, "lang.txt" must read "../Resources/Game_en.pak" and "en" must
  // replace the stored "(none)".
  const Case cases[] = {
      {"both beside the game", "en", {"Game.pak", "Game_en.pak"}, "en", "Game.pak", "Game_en.pak"},
      {"both in ../Resources",
       "en",
       {"../Resources/Game.pak", "../Resources/Game_en.pak"},
       "en",
       "../Resources/Game.pak",
       "../Resources/Game_en.pak"},
      {"beside the game first",
       "en",
       {"Game.pak", "../Resources/Game.pak"},
       "en",
       "Game.pak",
       "(missing)"},
      {"own language",
       "pl",
       {"Game.pak", "Game_pl.pak", "Game_en.pak"},
       "pl",
       "Game.pak",
       "Game_pl.pak"},
      {"own language in ../Resources",
       "pl",
       {"Game.pak", "../Resources/Game_pl.pak"},
       "pl",
       "Game.pak",
       "../Resources/Game_pl.pak"},
      {"English instead",
       "pl",
       {"Game.pak", "../Resources/Game_en.pak"},
       "en",
       "Game.pak",
       "../Resources/Game_en.pak"},
      {"no language archive: English stored anyway",
       "pl",
       {"Game.pak"},
       "en",
       "Game.pak",
       "(missing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The child process gets its own copy of the fixture, so the changes to mServices and the
    // current folder end with it. The parent sees just the exit code, which is why the comparison
    // happens inside and a mismatch is printed before exiting with 1.
    EXPECT_EXIT(
        {
          KitTest::TempFolder temp(true);
          fs::create_directories(temp.File("bin"));
          fs::current_path(temp.File("bin"));
          for (const std::string& archive : c.archives) {
            // An archive holds a single file whose text is the archive's own relative path, so
            // reading it back tells which archive won. "Game_" in the path selects "lang.txt";
            // "Game.pak" lacks the underscore and gets "main.txt".
            const bool isLanguage = archive.find("Game_") != std::string::npos;
            // "bin/" plus "../Resources/Game.pak" leads to Resources beside bin, which is why the
            // parent folder is created separately for each archive.
            const std::string path = temp.File("bin/" + archive);
            fs::create_directories(fs::path(path).parent_path());
            KitTest::PakWriter().Add(isLanguage ? "lang.txt" : "main.txt", archive).WriteTo(path);
          }
          mServices->mLanguage = c.language;
          mServices->SetStoredString("(none)");
          TestApp app;
          app.MountPaks();
          const bool ok = mServices->GetStoredString() == c.stored &&
                          ReadThroughPaks("main.txt") == c.mainFile &&
                          ReadThroughPaks("lang.txt") == c.languageFile;
          if (!ok) {
            // Prints all three values, since the exit code alone cannot tell which of them
            // differed.
            std::fprintf(stderr, "stored %s main %s lang %s\n",
                         mServices->GetStoredString().c_str(), ReadThroughPaks("main.txt").c_str(),
                         ReadThroughPaks("lang.txt").c_str());
          }
          std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// From a/b/c/bin, the first two folders lie under the parent and the last two under the folder
// four levels up. On both levels the language folder is searched before the plain one.
TEST_F(StartupTest, MountPaksWithoutArchivesAddsTheFourLooseFolders) {
  KitTest::TempFolder temp(true);
  fs::create_directories(temp.File("a/b/c/bin"));
  fs::current_path(temp.File("a/b/c/bin"));
  // Folders in the order they are searched, with a file only each one holds
  // and a file that several hold.
  const std::vector<std::string> folders = {"a/b/c/Proj/dat/Game_pl/", "a/b/c/Proj/dat/Game/",
                                            "Proj/dat/Game_pl/", "Proj/dat/Game/"};
  // A file's text is its folder's index. "only2.txt" proves that folder 2 is mounted at all, while
  // "shared.txt" reading "0" proves that the first folder wins.
  for (std::size_t i = 0; i < folders.size(); ++i) {
    WriteFile(temp.File(folders[i] + "only" + std::to_string(i) + ".txt"), std::to_string(i));
    WriteFile(temp.File(folders[i] + "shared.txt"), std::to_string(i));
  }
  // "last.txt" exists just in folders 2 and 3, so reading "2" fixes the order of the last pair,
  // which "shared.txt" cannot show.
  WriteFile(temp.File(folders[3] + "last.txt"), "3");
  WriteFile(temp.File(folders[2] + "last.txt"), "2");
  mServices->mLanguage = "pl";
  // A marker that is no language code shows whether mounting wrote anything.
  mServices->SetStoredString("(none)");
  TestApp app;
  app.MountPaks();
  for (std::size_t i = 0; i < folders.size(); ++i) {
    EXPECT_EQ(ReadThroughPaks("only" + std::to_string(i) + ".txt"), std::to_string(i));
  }
  EXPECT_EQ(ReadThroughPaks("shared.txt"), "0");
  EXPECT_EQ(ReadThroughPaks("last.txt"), "2");
  EXPECT_EQ(mServices->GetStoredString(), "(none)") << "no language stored for loose files";
}

// The trace is compared as a whole, so an extra step fails the case just as a changed order does.
TEST_F(StartupTest, StartupOrder) {
  TestApp app;
  app.Startup();
  EXPECT_EQ(app.mTrace, (std::vector<std::string>{"textTables", "title"}));
  EXPECT_EQ(app.GetTitle(), L"Test Title");
}

// A renderer that can render into images, whose image creation the test
// can make fail.
class TargetRenderer : public KitTest::RecordingRenderer {
 public:
  bool SupportsRenderTargets() override { return true; }
  std::shared_ptr<Kit::Image> CreateImage() override {
    // The returned image is dropped; the call is made so the base class still takes part in each
    // creation.
    KitTest::RecordingRenderer::CreateImage();
    // A null image takes precedence over mCreateFails, which can matter just when there is an
    // image to call Create on.
    if (mNoImage) return nullptr;
    return std::make_shared<FailingImage>(mCreateFails);
  }
  // Keeps the requested size even when Create reports failure. The flag is copied at construction,
  // so changing the renderer's mCreateFails later does not affect an existing image.
  struct FailingImage : Kit::NullImage {
    explicit FailingImage(bool fails) : mFails(fails) {}
    bool Create(int w, int h, int) override {
      mWidth = w;
      mHeight = h;
      return !mFails;
    }
    bool mFails;
    int mWidth = 0;
    int mHeight = 0;
  };
  bool mCreateFails = false;
  bool mNoImage = false;
};

TEST_F(StartupTest, BackRenderTargetOrLinearFiltering) {
  // The first three flags set up the renderer; backBuffer and told are the expected outcome. Told
  // is true when target support is claimed but the target cannot be made; plain lack of support
  // stays silent.
  struct Case {
    const char* name;
    bool targets;
    bool noImage;
    bool createFails;
    bool backBuffer;
    bool told;
  };
  const Case cases[] = {
      {"render targets", true, false, false, true, false},
      {"no render targets (null renderer)", false, false, false, false, false},
      {"image creation fails", true, true, false, false, true},
      {"target creation fails", true, false, true, false, true},
  };
  for (const Case& c : cases) {
    std::shared_ptr<KitTest::RecordingRenderer> renderer;
    if (c.targets) {
      auto target = std::make_shared<TargetRenderer>();
      target->mNoImage = c.noImage;
      target->mCreateFails = c.createFails;
      renderer = target;
    } else {
      renderer = std::make_shared<KitTest::RecordingRenderer>();
    }
    // The renderer has to be registered before Init, which creates the back buffer.
    mRegistry.SetRenderer(renderer);
    TestApp app;
    testing::internal::CaptureStderr();
    app.Init();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.UsesBackBuffer(), c.backBuffer) << c.name;
    EXPECT_EQ(app.GetBackBuffer() != nullptr, c.backBuffer) << c.name;
    // Forced linear filtering is the fallback: set once without a back buffer and not at all with
    // one.
    EXPECT_EQ(renderer->CountOf("SetForceLinearFilter"), c.backBuffer ? 0 : 1) << c.name;
    EXPECT_EQ(err.find("create back render target failed") != std::string::npos, c.told) << c.name;
    if (c.backBuffer) {
      const auto* image = dynamic_cast<TargetRenderer::FailingImage*>(app.GetBackBuffer().get());
      // Stops here if the back buffer is not this renderer's image, because the next checks
      // dereference it.
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->mWidth, 1024);
      EXPECT_EQ(image->mHeight, 768);
    }
    EXPECT_EQ(app.mTrace, (std::vector<std::string>{"manifests", "firstScreen"}))
        << c.name << ": the start-up goes on";
  }
}

// The two lists treat unknown names differently. "nope" is skipped and "i2" still loads, giving
// two initial groups; "unknown" ends the start-up list, so "s3" is not queued and the count is s1,
// s2 and the empty entry.
TEST_F(StartupTest, StartupGroupsLoadQueueAndStopAtAnUnknownName) {
  TestApp app;
  for (const char* name : {"i1", "i2", "s1", "s2", "s3"}) app.AddGroup(name);
  app.mInitialNames = {"i1", "nope", "i2"};
  app.mInitialAtlases = {"ia"};
  app.mStartupNames = {"s1", "s2", "unknown", "s3"};
  app.mStartupAtlases = {"sa"};
  testing::internal::CaptureStderr();
  app.Init();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(app.mTrace,
            (std::vector<std::string>{"manifests", "atlas ia", "loadNow i1", "loadNow i2",
                                      "queue s1", "queue s2", "firstScreen"}));
  EXPECT_EQ(app.InitialGroupCount(), 2u);
  EXPECT_EQ(app.StartupGroupCount(), 3u) << "the unknown name is kept as an empty entry";
  EXPECT_NE(err.find("\"unknown\""), std::string::npos) << err;
}

// Both mouse rectangles take the 1024 by 768 game size, and the global host and application
// pointers refer to this object after Init.
TEST_F(StartupTest, InitSizesTheWidgetTree) {
  TestApp app;
  app.Init();
  EXPECT_EQ(app.GetWidgetManager()->mMouseDestRect.w, 1024);
  EXPECT_EQ(app.GetWidgetManager()->mMouseSourceRect.h, 768);
  EXPECT_EQ(Kit::GetWidgetHost(), &app);
  EXPECT_EQ(Kit::gKitAppBase, &app);
}

TEST_F(StartupTest, QuitFromAnotherThreadOnlyStopsLoading) {
  TestApp app;
  app.Init();
  // Joining at once makes sure the other thread's Quit has finished before its effects are
  // checked.
  std::thread([&] { app.Quit(); }).join();
  EXPECT_FALSE(app.IsQuitting());
  EXPECT_TRUE(app.IsLoadingAborted());
  EXPECT_FALSE(app.LoadResourceGroup("any")) << "no group loads any more";
  EXPECT_FALSE(app.IsLoadingGroup());
  // The same call from the test's own thread does set the quitting state.
  app.Quit();
  EXPECT_TRUE(app.IsQuitting());
}

// Progress is loaded over total: 2 of 8 gives 0.25, and 9 of 4 is held at 1. A total of zero gives
// 0, both at first and after an empty background load replaces the old counts.
TEST_F(StartupTest, LoadingProgress) {
  TestApp app;
  EXPECT_FLOAT_EQ(app.GetLoadingProgress(), 0.0f);
  app.SetLoadCounts(8, 2);
  EXPECT_FLOAT_EQ(app.GetLoadingProgress(), 0.25f);
  app.SetLoadCounts(4, 9);
  EXPECT_FLOAT_EQ(app.GetLoadingProgress(), 1.0f);
  app.StartBackgroundLoad(0);
  EXPECT_FLOAT_EQ(app.GetLoadingProgress(), 0.0f);
}

}  // namespace
