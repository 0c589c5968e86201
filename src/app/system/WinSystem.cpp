/*
 * Fills the registry with the platform's services and chooses the renderer. Init creates the
 * services, then passes the command-line text through ParseRendererChoice to CreateRenderer, which
 * makes the backend or falls back to the default chain and logs the name of what it got. Init
 * needs the arguments stored in the registry beforehand.
 */
#include "app/system/WinSystem.h"

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/NullRenderer.h"
#include "Renderer/OpenGl/GlWinRenderer.h"
#include "app/input/Win32InputManager.h"
#include "app/cursors/WinCursorManager.h"
#include "app/window/WinMainLoop.h"
#include "app/system/WinServices.h"
#include "app/application/KitAppBase.h"
#include "sound/DSoundManager.h"
#include "sound/music/AudiereMusicInterface.h"
#include "platform/log/Log.h"

namespace Kit {
namespace {

// Names the choice that was asked for, for the warning in CreateRenderer; NameOfRenderer below
// names the renderer actually made, which can differ after a fallback.
const char* NameOf(RendererChoice choice) {
  switch (choice) {
    case RendererChoice::OpenGl:
      return "OpenGL";
    case RendererChoice::Direct3D9:
      return "Direct3D 9";
    case RendererChoice::Direct3D8:
      return "Direct3D 8";
    default:
      return "the default";
  }
}

}  // namespace

// The Direct3D backends are told apart by their class, OpenGL by the kind it reports; whatever
// matches none of these is called null.
const char* NameOfRenderer(Renderer& renderer) {
  if (dynamic_cast<D3D8Renderer*>(&renderer)) return "Direct3D 8";
  if (dynamic_cast<D3D9Renderer*>(&renderer)) return "Direct3D 9";
  if (renderer.GetRendererKind() == RendererKind::OpenGL) return "OpenGL";
  return "null";
}

// For "-gl -dx9" the first pass cuts out "-gl" and sets OpenGl, the second starts at 4, cuts out
// "-dx9" and replaces the choice with Direct3D9. Unknown words leave the choice as it was.
RendererChoice ParseRendererChoice(const std::string& commandLine) {
  RendererChoice choice = RendererChoice::Default;
  std::size_t start = 0;
  // The bound includes the size itself: after a trailing blank, start equals the size, substr
  // gives an empty word and the loop ends normally.
  while (start <= commandLine.size()) {
    const std::size_t blank = commandLine.find(' ', start);
    const std::size_t end = blank == std::string::npos ? commandLine.size() : blank;
    const std::string word = commandLine.substr(start, end - start);
    if (word == "-null_renderer") choice = RendererChoice::Null;
    if (word == "-gl") choice = RendererChoice::OpenGl;
    if (word == "-dx9") choice = RendererChoice::Direct3D9;
    if (word == "-dx8") choice = RendererChoice::Direct3D8;
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return choice;
}

std::shared_ptr<Renderer> WinSystem::CreateRenderer(RendererChoice choice) {
  std::shared_ptr<Renderer> renderer;
  switch (choice) {
    case RendererChoice::Direct3D9:
      renderer = CreateD3D9Renderer();
      break;
    case RendererChoice::Direct3D8:
      renderer = CreateD3D8Renderer();
      break;
    case RendererChoice::OpenGl:
      // No factory: OpenGL needs no system library loaded up front.
      renderer = std::make_shared<GlWinRenderer>();
      break;
    case RendererChoice::Null:
      renderer = std::make_shared<NullRenderer>();
      break;
    default:
      break;
  }
  // The slot is never left empty: a Direct3D asked for by name whose
  // library is missing goes down the default chain (the other Direct3D,
  // then the null renderer), as does no choice at all.
  if (!renderer) {
    // Only a backend asked for by name earns the warning; Default arrives here empty as a matter
    // of course.
    if (choice != RendererChoice::Default)
      Log(LogLevel::Warning,
          std::string("Renderer: ") + NameOf(choice) + " renderer is not available.");
    renderer = CreateDefaultRenderer();
  }
  // The dereference relies on CreateDefaultRenderer having given a renderer.
  Log(LogLevel::Info, std::string("Renderer: ") + NameOfRenderer(*renderer));
  return renderer;
}

void WinSystem::Init() {
  SetServices(std::make_shared<WinServices>());
  SetInputManager(std::make_shared<Win32InputManager>());
  SetCursorManager(std::make_shared<WinCursorManager>());
  SetMainLoop(std::make_shared<WinMainLoop>());
  // A play-list track's time runs down by the application's real frame
  // time, read when the music is updated.
  SetMusicInterface(std::make_shared<AudiereMusicInterface>(
      [] { return gKitAppBase ? gKitAppBase->GetLastFrameTime() : 0.0f; }));
  SetSoundManager(std::make_shared<DSoundManager>());
  char** const argv = GetArgv();
  // A std::string must not be built from a null pointer, hence the checks; the empty text makes
  // ParseRendererChoice answer Default.
  const std::string commandLine = GetArgc() > 0 && argv && argv[0] ? argv[0] : "";
  SetRenderer(CreateRenderer(ParseRendererChoice(commandLine)));
}

}  // namespace Kit
