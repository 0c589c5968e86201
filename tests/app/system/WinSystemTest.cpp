#include <gtest/gtest.h>

#include "app/system/WinSystem.h"

namespace {

using Kit::RendererChoice;

TEST(RendererChoiceTest, WordsAreCutAtSingleBlanksAndTheLastOneWins) {
  struct Case {
    const char* commandLine;
    RendererChoice expected;
  };
  const Case cases[] = {
      {"", RendererChoice::Default},
      {"-null_renderer", RendererChoice::Null},
      {"-gl -dx8", RendererChoice::Direct3D8},
      {"-dx8 -gl", RendererChoice::OpenGl},
      {"-dx9", RendererChoice::Direct3D9},
      {"-gl    -null_renderer", RendererChoice::Null},
      {"-GL", RendererChoice::Default},
      {"--gl", RendererChoice::Default},
      {"-gl,", RendererChoice::Default},
      {"-gl\t-x", RendererChoice::Default},
      {"-null_renderer\t", RendererChoice::Default},
      {" -dx9 ", RendererChoice::Direct3D9},
      {"-gl -unknown", RendererChoice::OpenGl},
      {"-debug_console -null_renderer -changedir", RendererChoice::Null},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Kit::ParseRendererChoice(c.commandLine), c.expected) << '"' << c.commandLine << '"';
}

TEST(RendererChoiceTest, EveryChoiceGivesARenderer) {
  for (const RendererChoice choice :
       {RendererChoice::Default, RendererChoice::Null, RendererChoice::OpenGl,
        RendererChoice::Direct3D9, RendererChoice::Direct3D8}) {
    EXPECT_NE(Kit::WinSystem::CreateRenderer(choice), nullptr);
  }
}

}  // namespace
