/*
 * Declares the abstract interface through which the program reaches operating system services,
 * with one small request type passed by value. It holds no state of its own, so an implementation
 * must supply every method except the destructor.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Kit {

// A request carrying a completion callback; this platform accepts and drops
// them.
struct CallbackRequest {
  // Nothing may wait for this to run, since a dropped request never calls it.
  std::function<void()> mOnDone;
};

// What the program asks of the operating system, in one service.
class OSServices {
 public:
  virtual ~OSServices() = default;
  virtual void BeginTimerPeriod() = 0;
  virtual void EndTimerPeriod() = 0;
  // A 32-bit millisecond count spans about 49.7 days, so compare times by unsigned difference,
  // which stays right across one wrap.
  virtual std::uint32_t GetMilliseconds() = 0;
  virtual int GetScreenWidth() = 0;
  virtual int GetScreenHeight() = 0;
  virtual std::wstring GetClipboardText() = 0;
  virtual bool SetClipboardText(const std::string& text) = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
  virtual void DisplayMessage(const std::string& text) = 0;
  virtual void AcceptText(const std::string& text) = 0;
  virtual void* AllocateWhenIdle(std::size_t size) = 0;
  virtual int ReservedQueryA() = 0;
  virtual bool GetPlatformFlag() = 0;
  virtual std::string GetSystemLanguage() = 0;
  virtual std::string GetStoredString() = 0;
  virtual void SetStoredString(const std::string& text) = 0;
  virtual std::string GetLocaleName() = 0;
  virtual bool GetEnvironmentVariable(const std::string& name, std::string& value) = 0;
  virtual std::uint32_t GetProcessId() = 0;
  virtual std::wstring GetModuleFileName() = 0;
  virtual int ReservedQueryB() = 0;
  virtual void RequestWithCallback(CallbackRequest request) = 0;
};

}  // namespace Kit
