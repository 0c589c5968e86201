#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "animation/TImageExRenderable.h"
#include "app/application/TApplication.h"
#include "app/core/System.h"
#include "support/TempFolder.h"

namespace {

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
    auto app = std::make_shared<TApplication>();
    EXPECT_EQ(app->ReadProductIndex(), c.index) << c.name;
    const std::string err = testing::internal::GetCapturedStderr();
    const bool told =
        err.find("Game data files were corrupted. Please reinstall the game.") != std::string::npos;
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
  EXPECT_EQ(app->GetWeakSelf().lock(), app);
}

TEST(GameIniTest, UnknownProductGivesNoApplication) {
  KitTest::TempFolder temp(true);
  std::ofstream(temp.File("game.ini"), std::ios::binary) << "Something Else\n";
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateApplication(), nullptr);
  testing::internal::GetCapturedStderr();
}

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

TEST(ImageFilteringTest, CreatingTheApplicationTurnsForcedFilteringOff) {
  Kit::SetForceImageFiltering(true);
  const TApplication app;
  EXPECT_FALSE(Kit::GetForceImageFiltering());
  Kit::TImageExRenderable image;
  image.SetLinearFilter(false);
  EXPECT_FALSE(image.GetLinearFilter());
}

}  // namespace
