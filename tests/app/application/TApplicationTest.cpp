/*
 * Checks what the application settles early: which product "game.ini" names, whether it wants
 * fullscreen, which text tables it reads and whether image filtering is forced. Most cases prepare
 * a temporary folder first, since the files must exist before the application looks for them.
 * CreateApplication gives a ready object or null, while a directly built TApplication lets a test
 * read the product index or set window flags by itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "animation/TImageExRenderable.h"
#include "app/application/TApplication.h"
#include "app/core/System.h"
#include "app/system/WinServices.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"

namespace {

// The first line must equal a product name exactly once the line end and trailing blanks and tabs
// are removed. A leading blank or other letter case gives -1, the same as an empty or missing
// file.
TEST(GameIniTest, ProductFromTheFirstLine) {
  struct Case {
    const char* name;
    const char* contents;  // null: no file
    int index;
  };
  const Case cases[] = {
      {"CR LF and more lines", "Gloamhall\r\nmore\r\n", 1},
      {"lone LF", "Gloamhall\nmore", 1},
      {"trailing blanks and tabs", "Gloamhall \t \t", 1},
      {"no line end", "Gloamhall", 1},
      {"other product", "Sanvell Rushby\r\n", 0},
      {"leading blank", " Gloamhall", -1},
      {"lower case", "gloamhall", -1},
      {"empty file", "", -1},
      {"missing file", nullptr, -1},
  };
  for (const Case& c : cases) {
    KitTest::TempFolder temp(true);
    if (c.contents) std::ofstream(temp.File("game.ini"), std::ios::binary) << c.contents;
    testing::internal::CaptureStderr();
    // Built directly because CreateApplication returns null for an unknown product, which would
    // leave nothing to ask for the index.
    auto app = std::make_shared<TApplication>();
    EXPECT_EQ(app->ReadProductIndex(), c.index) << c.name;
    const std::string err = testing::internal::GetCapturedStderr();
    const bool told =
        err.find("Game data files were corrupted. Please reinstall the game.") != std::string::npos;
    // The message and the quit request belong to -1 alone; index 0 is a valid product, so a test
    // for zero would be wrong.
    EXPECT_EQ(told, c.index == -1) << c.name;
    EXPECT_EQ(app->IsQuitting(), c.index == -1) << c.name;
  }
}

TEST(GameIniTest, ProductOneNamesItsFolders) {
  KitTest::TempFolder temp(true);
  std::ofstream(temp.File("game.ini"), std::ios::binary) << "Gloamhall\r\n";
  const auto app = CreateApplication();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->GetCompanyName(), "Corvane");
  EXPECT_EQ(app->GetProductFolderName(), "GM");
  EXPECT_EQ(app->GetDataFolderName(), "dataGM");
  EXPECT_EQ(app->GetIconResourceId(), 103);
  EXPECT_EQ(app->GetWidth(), 1024);
  EXPECT_EQ(app->GetHeight(), 768);
  // The object can hand out a weak pointer to itself, which must refer to the same owner that
  // CreateApplication returned.
  EXPECT_EQ(app->GetWeakSelf().lock(), app);
}

// Null is the answer a caller must check for. Stderr is captured to keep the expected message out
// of the test output.
TEST(GameIniTest, UnknownProductGivesNoApplication) {
  KitTest::TempFolder temp(true);
  std::ofstream(temp.File("game.ini"), std::ios::binary) << "Something Else\n";
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateApplication(), nullptr);
  testing::internal::GetCapturedStderr();
}

// Fullscreen is wanted when windowed mode is not allowed, or when both toggle flags are set. With
// windowed mode allowed, fullscreenToggle alone changes nothing, as the fourth row shows.
TEST(WindowModeTest, WantsFullscreenFollowsTheFlags) {
  struct Case {
    bool windowedAllowed, allowToggle, fullscreenToggle, wants;
  };
  const Case cases[] = {
      {false, false, false, true}, {true, true, false, false}, {true, true, true, true},
      {true, false, true, false},  {false, true, false, true},
  };
  for (const Case& c : cases) {
    TApplication app;
    app.SetWindowedAllowed(c.windowedAllowed);
    app.SetAllowWindowToggle(c.allowToggle);
    app.SetFullscreenToggle(c.fullscreenToggle);
    EXPECT_EQ(app.WantsFullscreen(), c.wants);
  }
}

// Which text-table files the game reads: a "./Text.xml" beside the game
// wins over the packed one, the link table follows the language kept by the
// platform services (else "./Url.xml", else none), and the credits are read
// only by the product with index 1.
TEST(TextTablesTest, OverridesLinksByLanguageAndCreditsChooseTheirFiles) {
  struct Case {
    const char* product;
    bool localText;
    const char* language;
    // This flag writes just the Polish table, so the "de" row has a language file that does not
    // match and must fall back to the plain one.
    bool languageLinks;
    bool plainLinks;
    const wchar_t* title;
    const wchar_t* link;
    const wchar_t* credits;
  };
  // A key without an entry comes back as its own name. That is why the row without link files
  // expects "URL_MORE_GAMES", and why product 0 expects "CREDITS" although the credits file is on
  // disk.
  const Case cases[] = {
      {"Gloamhall", false, "", true, true, L"packed", L"plain", L"credits"},
      {"Gloamhall", true, "pl", true, true, L"beside", L"polish", L"credits"},
      {"Gloamhall", false, "de", true, true, L"packed", L"plain", L"credits"},
      {"Gloamhall", false, "pl", false, false, L"packed", L"URL_MORE_GAMES", L"credits"},
      {"Sanvell Rushby", false, "", false, true, L"packed", L"plain", L"CREDITS"},
  };
  for (const Case& c : cases) {
    KitTest::TempFolder temp(true);
    // Writes a table with a single row. Each candidate file holds a different text for the same
    // id, so the string found tells which file was read.
    const auto write = [&](const std::string& path, const std::string& id,
                           const std::string& text) {
      std::filesystem::create_directories(std::filesystem::path(temp.File(path)).parent_path());
      std::ofstream(temp.File(path), std::ios::binary)
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dataroot><Row><Id>" << id
          << "</Id><String>" << text << "</String></Row></Dataroot>\n";
    };
    std::ofstream(temp.File("game.ini"), std::ios::binary) << c.product << "\n";
    write("properties/localized/Text.xml", "TITLE", "packed");
    write("properties/localized/TextCredits.xml", "CREDITS", "credits");
    if (c.localText) write("Text.xml", "TITLE", "beside");
    if (c.languageLinks) write("Url_pl.xml", "URL_MORE_GAMES", "polish");
    if (c.plainLinks) write("Url.xml", "URL_MORE_GAMES", "plain");

    KitTest::TestRegistry registry;
    const auto services = std::make_shared<Kit::WinServices>();
    // The language has to be stored before LoadTextTables, which picks the link table by it.
    services->SetStoredString(c.language);
    registry.SetServices(services);
    const auto app = CreateApplication();
    ASSERT_NE(app, nullptr) << c.product;
    testing::internal::CaptureStderr();
    app->LoadTextTables();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(app->GetString("TITLE"), c.title) << c.product << " " << c.language;
    EXPECT_EQ(app->GetString("URL_MORE_GAMES"), c.link) << c.product << " " << c.language;
    EXPECT_EQ(app->GetString("CREDITS"), c.credits) << c.product << " " << c.language;
  }
}

TEST(ImageFilteringTest, CreatingTheApplicationTurnsForcedFilteringOff) {
  // Turned on first so that the reset by the constructor can be seen; the image's own filter
  // setting must then hold.
  Kit::SetForceImageFiltering(true);
  const TApplication app;
  EXPECT_FALSE(Kit::GetForceImageFiltering());
  Kit::TImageExRenderable image;
  image.SetLinearFilter(false);
  EXPECT_FALSE(image.GetLinearFilter());
}

}  // namespace
