#pragma once

#include <memory>
#include <string>

namespace Kit {

class IZoomManager;

// The application as the rest of the system sees it, without the game.
class IApplication {
 public:
  virtual ~IApplication() = default;
  virtual void Init() = 0;
  virtual void Shutdown() = 0;
  // One update; answers the frame time in seconds.
  virtual float StepFrame() = 0;
  virtual void Redraw() = 0;
  virtual void Quit() = 0;
  // The main window was closed by the user.
  virtual void RequestClose() = 0;
  // The session ends (log-off, shutdown, a termination signal).
  virtual void SetWindowClosed() = 0;
  virtual void ReservedOperation() {}
  virtual bool IsQuitting() = 0;
  virtual bool WantsFullscreen() = 0;
  virtual bool IsActive() = 0;
  virtual void SetActive(bool active) = 0;
  virtual void SetMinimized(bool minimized) = 0;
  virtual bool IsUpdating() = 0;
  virtual bool AllowsScreenSaver() { return false; }
  virtual bool PausesOnMonitorPowerOff() { return false; }
  virtual bool IsMouseBlocked() { return false; }
  virtual bool IsSingleInstance() { return true; }
  virtual std::wstring GetTitle() = 0;
  virtual std::wstring GetString(const std::string& id) = 0;
  // The text of id, or defaultText widened when the text tables have none.
  virtual std::wstring GetStringOrDefault(const std::string& id,
                                          const std::string& defaultText) const {
    (void)id;
    std::wstring text;
    for (const unsigned char c : defaultText) text += static_cast<wchar_t>(c);
    return text;
  }
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual void OnTimer() {}
  virtual void OnWindowModeChanged(bool fullscreen) = 0;
  virtual void SetAllowWindowToggle(bool allow) = 0;
  virtual void SetWindowedAllowed(bool allowed) = 0;
  virtual void SetFullscreenToggle(bool fullscreen) = 0;
  virtual bool MayActivateWindow() { return true; }
  virtual void SetAppFlag(bool flag) = 0;
  virtual bool GetAppFlag() = 0;
  virtual bool IsLoadingGroup() = 0;
  virtual std::string GetCompanyName() = 0;
  virtual std::string GetProductFolderName() = 0;
  virtual std::string GetShortProductName() { return {}; }
  // Releases the resource groups of the screens hidden under the top.
  virtual void TrimScreenResources() = 0;
  virtual bool IsTrimming() = 0;
  virtual bool UsesBackBuffer() = 0;
  virtual bool DefaultsToFullscreen() { return true; }
  virtual int GetIconResourceId() { return 101; }
  virtual bool ReservedQuery() { return false; }
  virtual std::shared_ptr<IZoomManager> CreateZoomManager() = 0;
};

}  // namespace Kit
