/*
 * Hands out handles for two library names, matched without regard to case, and maps each handle to
 * the one creation function its library offers. A load allocates a handle and raises a count; the
 * free deletes it and lowers the count, so each handle must be freed exactly once. One mutex
 * guards the count and the set of forbidden names.
 */
#include "platform/d3d/DeviceLibrary.h"

#include "platform/d3d/Direct3D9.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

namespace Kit {

struct DeviceLibrary {
  std::string name;
};

namespace {

std::mutex gMutex;
std::set<std::string> gForbidden;
int gLoaded = 0;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

DeviceLibraryHandle LoadDeviceLibrary(const std::string& name) {
  const std::string key = Lower(name);
  std::lock_guard<std::mutex> lock(gMutex);
  if (key != "d3d9.dll" && key != "d3d8.dll") return nullptr;
  if (gForbidden.count(key)) return nullptr;
  ++gLoaded;
  return new DeviceLibrary{key};
}

DeviceLibraryEntry FindDeviceLibraryEntry(DeviceLibraryHandle handle, const std::string& entry) {
  if (!handle) return nullptr;
  // The handle holds the lower-cased name, while the entry name must match in case too.
  if (handle->name == "d3d9.dll" && entry == "Direct3DCreate9")
    return reinterpret_cast<DeviceLibraryEntry>(&Direct3DCreate9);
  if (handle->name == "d3d8.dll" && entry == "Direct3DCreate8")
    return reinterpret_cast<DeviceLibraryEntry>(&Direct3DCreate8);
  return nullptr;
}

void FreeDeviceLibrary(DeviceLibraryHandle handle) {
  if (!handle) return;
  std::lock_guard<std::mutex> lock(gMutex);
  --gLoaded;
  delete handle;
}

int LoadedDeviceLibraries() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gLoaded;
}

void SetDeviceLibraryAvailable(const std::string& name, bool available) {
  // Forbidding a name stops later loads only; handles already given out still find their entry.
  std::lock_guard<std::mutex> lock(gMutex);
  if (available)
    gForbidden.erase(Lower(name));
  else
    gForbidden.insert(Lower(name));
}

}  // namespace Kit
