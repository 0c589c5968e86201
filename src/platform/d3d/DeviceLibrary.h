#pragma once
// Stands in for loading the Direct3D system libraries ("d3d9.dll",
// "d3d8.dll") at run time: the software device is always there, unless a
// test forbids a library to check the renderers' fall-backs.

#include <string>

namespace Kit {

using DeviceLibraryEntry = void (*)();

struct DeviceLibrary;
using DeviceLibraryHandle = DeviceLibrary*;

// Null when the library is not available.
DeviceLibraryHandle LoadDeviceLibrary(const std::string& name);
// Null when the library has no entry of that name.
DeviceLibraryEntry FindDeviceLibraryEntry(DeviceLibraryHandle handle, const std::string& entry);
void FreeDeviceLibrary(DeviceLibraryHandle handle);
// Count of libraries loaded and not yet freed.
int LoadedDeviceLibraries();

void SetDeviceLibraryAvailable(const std::string& name, bool available);

}  // namespace Kit
