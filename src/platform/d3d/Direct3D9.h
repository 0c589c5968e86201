#pragma once
// The Direct3D 9 object of the software device: reports the capabilities
// and creates devices.

#include "platform/d3d/D3D9Types.h"
#include "platform/d3d/Direct3DDevice9.h"

#include <memory>

namespace Kit {

class Direct3D9 {
 public:
  explicit Direct3D9(const D3DCAPS9& caps) : mCaps(caps) {}

  HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) const;
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, void* focusWindow, uint32_t flags,
                       D3DPRESENT_PARAMETERS* params, std::shared_ptr<Direct3DDevice9>* device);

  // The capabilities of devices made from now on; tests narrow them.
  static D3DCAPS9 DefaultCaps();
  static void SetCapsForNewObjects(const D3DCAPS9& caps);
  // Makes CreateDevice fail, as on a machine whose driver is broken.
  static void SetCreateDeviceFails(bool fails);

 private:
  D3DCAPS9 mCaps;
};

// The entry point the Direct3D 9 renderer finds in "d3d9.dll"; null for any
// SDK version other than D3D_SDK_VERSION.
using Direct3DCreate9Function = Direct3D9* (*)(uint32_t sdkVersion);
Direct3D9* Direct3DCreate9(uint32_t sdkVersion);
// The entry point of "d3d8.dll": the same software device, for
// D3D8_SDK_VERSION only.
Direct3D9* Direct3DCreate8(uint32_t sdkVersion);

}  // namespace Kit
