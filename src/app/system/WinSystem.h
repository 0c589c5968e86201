#pragma once

#include <memory>
#include <string>

#include "app/core/System.h"

namespace Kit {

enum class RendererChoice { Default, Null, OpenGl, Direct3D9, Direct3D8 };

// The renderer the command line asks for: the string is cut at single
// blanks (a tab belongs to its word), each word is compared exactly, and
// the last recognised word wins.
RendererChoice ParseRendererChoice(const std::string& commandLine);
// The name the start-up line gives the renderer: "Direct3D 9", "Direct3D 8",
// "OpenGL" or "null".
const char* NameOfRenderer(Renderer& renderer);

// The registry's platform part: creates the platform services and picks the
// renderer.
class WinSystem : public System {
 public:
  void Init() override;

  // The renderer for a choice. A backend that isn't available falls back
  // as the default chain does, ending at the null renderer, and says so on
  // standard error; the answer is never empty.
  static std::shared_ptr<Renderer> CreateRenderer(RendererChoice choice);
};

}  // namespace Kit
