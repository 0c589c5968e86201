/*
 * Tests how a renderer is chosen from the command line and then created. ParseRendererChoice turns
 * the words into a RendererChoice, and WinSystem::CreateRenderer turns that into a renderer,
 * falling back when a Direct3D library is missing. The tests for the fallback switch the two
 * libraries on and off and read the messages on standard error.
 */
#include <gtest/gtest.h>

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/NullRenderer.h"
#include "app/system/WinSystem.h"
#include "platform/d3d/DeviceLibrary.h"

#include <string>

namespace {

using Kit::RendererChoice;

// A word must match exactly, including its case. A tab doesn't separate words, so "-gl\t-x" is one
// unknown word and the choice stays at the default. Runs of blanks are harmless, and an unknown
// word leaves an earlier choice in place, as in "-gl -unknown".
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

// A Direct3D asked for by name whose library is missing goes down the
// default chain, and the line on standard error names what is really used.
TEST(RendererChoiceTest, AMissingDirect3DFallsBackThroughTheDefaultChain) {
  // The two flags say which libraries can be loaded. A null in missing means that no complaint may
  // be printed, which also holds when the default chain quietly passes over Direct3D 9.
  struct Case {
    RendererChoice choice;
    bool d3d9;
    bool d3d8;
    const char* used;
    const char* missing;
  };
  // The chain tries Direct3D 9, then Direct3D 8, then the null renderer. A missing Direct3D 8
  // therefore leads up to Direct3D 9 if that is there, and not straight to null.
  const Case cases[] = {
      {RendererChoice::Direct3D9, false, true, "Direct3D 8", "Direct3D 9"},
      {RendererChoice::Direct3D8, true, false, "Direct3D 9", "Direct3D 8"},
      {RendererChoice::Direct3D9, false, false, "null", "Direct3D 9"},
      {RendererChoice::Direct3D8, false, false, "null", "Direct3D 8"},
      {RendererChoice::Default, false, true, "Direct3D 8", nullptr},
      {RendererChoice::Default, true, true, "Direct3D 9", nullptr},
      {RendererChoice::Direct3D8, true, true, "Direct3D 8", nullptr},
  };
  for (const Case& c : cases) {
    Kit::SetDeviceLibraryAvailable("d3d9.dll", c.d3d9);
    Kit::SetDeviceLibraryAvailable("d3d8.dll", c.d3d8);
    // Capturing has to start before the renderer is created, since the messages are printed during
    // that call.
    testing::internal::CaptureStderr();
    const std::shared_ptr<Kit::Renderer> renderer = Kit::WinSystem::CreateRenderer(c.choice);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(renderer, nullptr);
    EXPECT_STREQ(Kit::NameOfRenderer(*renderer), c.used);
    // The line break belongs to the search text, so the name must end there and a longer one
    // wouldn't match.
    EXPECT_NE(said.find(std::string("Renderer: ") + c.used + "\n"), std::string::npos) << said;
    if (c.missing) {
      EXPECT_NE(said.find(std::string(c.missing) + " renderer is not available"), std::string::npos)
          << said;
    } else {
      EXPECT_EQ(said.find("not available"), std::string::npos) << said;
    }
  }
  // The switches outlast the loop, so both libraries are made available again for whatever runs
  // next.
  Kit::SetDeviceLibraryAvailable("d3d9.dll", true);
  Kit::SetDeviceLibraryAvailable("d3d8.dll", true);
}

}  // namespace
