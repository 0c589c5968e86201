/*
 * Answers capability queries and creates software devices. The two entry points copy the shared
 * capabilities into a new object under a mutex, and that object passes its own copy on to the
 * devices it makes. Changing the shared set therefore leaves existing objects and their devices as
 * they were.
 */
#include "platform/d3d/Direct3D9.h"

#include <atomic>
#include <mutex>

namespace Kit {
namespace {

std::mutex gCapsMutex;
D3DCAPS9 gCaps = Direct3D9::DefaultCaps();
std::atomic<bool> gCreateFails{false};

}  // namespace

D3DCAPS9 Direct3D9::DefaultCaps() {
  D3DCAPS9 caps{};
  caps.TextureCaps = 0;  // any texture size
  caps.MaxTextureWidth = 4096;
  caps.MaxTextureHeight = 4096;
  caps.MaxSimultaneousTextures = 8;
  caps.MaxTextureBlendStages = 8;
  return caps;
}

void Direct3D9::SetCapsForNewObjects(const D3DCAPS9& caps) {
  std::lock_guard<std::mutex> lock(gCapsMutex);
  gCaps = caps;
}

void Direct3D9::SetCreateDeviceFails(bool fails) { gCreateFails = fails; }

HRESULT Direct3D9::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) const {
  if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || !caps) return D3DERR_INVALIDCALL;
  *caps = mCaps;
  return D3D_OK;
}

HRESULT Direct3D9::CreateDevice(uint32_t adapter, D3DDEVTYPE type, void*, uint32_t,
                                D3DPRESENT_PARAMETERS* params,
                                std::shared_ptr<Direct3DDevice9>* device) {
  if (!device) return D3DERR_INVALIDCALL;
  // Cleared before the remaining checks, so a later failure leaves the caller with null and not
  // with an older device.
  device->reset();
  if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || !params) return D3DERR_INVALIDCALL;
  if (gCreateFails) return D3DERR_NOTAVAILABLE;
  auto created = std::make_shared<Direct3DDevice9>(mCaps, *params);
  // Init is a separate step because it hands weak_from_this to the surfaces, which is still empty
  // inside a constructor.
  const HRESULT hr = created->Init();
  if (!Succeeded(hr)) return hr;
  *device = std::move(created);
  return D3D_OK;
}

Direct3D9* Direct3DCreate9(uint32_t sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  std::lock_guard<std::mutex> lock(gCapsMutex);
  return new Direct3D9(gCaps);
}

Direct3D9* Direct3DCreate8(uint32_t sdkVersion) {
  if (sdkVersion != D3D8_SDK_VERSION) return nullptr;
  std::lock_guard<std::mutex> lock(gCapsMutex);
  return new Direct3D9(gCaps);
}

}  // namespace Kit
