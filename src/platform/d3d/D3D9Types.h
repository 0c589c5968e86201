/*
 * Gives renderers the Direct3D names, values and plain structs they need to talk to the device,
 * with no behaviour beyond one result check. States are set as number and value pairs, so the
 * enumerators double as indices, and the count constants bound each range. Usage, lock, clear and
 * vertex format constants are single bits or small masks to be combined with OR.
 */
#pragma once
// The constants and plain records of our software Direct3D 9 device. The
// numbers are the values the renderer's state tables were designed around;
// only the subset the renderers use is offered.

#include <cstdint>

namespace Kit {

using HRESULT = int32_t;
using D3DCOLOR = uint32_t;

constexpr HRESULT D3D_OK = 0;
// The error codes have the top bit set, so the cast to a signed 32-bit HRESULT makes them
// negative, which is what Succeeded relies on.
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);

// Tests the sign and not equality with D3D_OK, so any other non-negative code counts as success
// too.
inline bool Succeeded(HRESULT hr) { return hr >= 0; }

constexpr uint32_t D3D_SDK_VERSION = 32;
// The SDK version the Direct3D 8 entry point expects.
constexpr uint32_t D3D8_SDK_VERSION = 220;

enum D3DFORMAT : uint32_t {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_D24S8 = 75,
  D3DFMT_D16 = 80,
  // A four-character code with the first letter in the lowest byte: 0x44 is D, 0x58 X, 0x54 T and
  // 0x35 5.
  D3DFMT_DXT5 = 0x35545844u,  // 'D','X','T','5'
};

enum D3DPOOL : uint32_t { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };

constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x1;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;

constexpr uint32_t D3DLOCK_READONLY = 0x10;
constexpr uint32_t D3DLOCK_DISCARD = 0x2000;

constexpr uint32_t D3DCLEAR_TARGET = 0x1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

constexpr uint32_t D3DADAPTER_DEFAULT = 0;
enum D3DDEVTYPE : uint32_t { D3DDEVTYPE_HAL = 1 };
constexpr uint32_t D3DCREATE_MULTITHREADED = 0x4;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;

enum D3DSWAPEFFECT : uint32_t {
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3
};
constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 1;
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x2;
constexpr uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100;

enum D3DRENDERSTATETYPE : uint32_t {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_LIGHTING = 137,
  D3DRS_BLENDFACTOR = 193,
};
// One more than the highest index a table of this size takes. The highest state listed is 193, so
// each fits.
constexpr uint32_t kRenderStateCount = 256;

enum D3DTEXTURESTAGESTATETYPE : uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_TEXCOORDINDEX = 11,
  // Direct3D 8 keeps addressing and filters in the stage states; the device
  // takes them there too and files them with the stage's sampler states.
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
};
constexpr uint32_t kTextureStageStateCount = 33;

// These differ from the stage state numbers by no single offset: addressing moves from 13 and 14
// to 1 and 2, filters from 16 and 17 to 5 and 6. Each has to be mapped by itself.
enum D3DSAMPLERSTATETYPE : uint32_t {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
};
constexpr uint32_t kSamplerStateCount = 14;

// The two arguments are picked by the COLORARG and ALPHAARG states. Order matters for SUBTRACT,
// which takes argument 2 from argument 1.
enum D3DTEXTUREOP : uint32_t {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
  D3DTOP_ADD = 7,
  D3DTOP_SUBTRACT = 10,
};

constexpr uint32_t D3DTA_DIFFUSE = 0;
// The result of the previous stage; in the first stage it is the diffuse colour.
constexpr uint32_t D3DTA_CURRENT = 1;
constexpr uint32_t D3DTA_TEXTURE = 2;

// Factors for source and destination, whose products are summed. With SRCALPHA and INVSRCALPHA, a
// source alpha of 0.25 gives a quarter of the new colour plus three quarters of the old.
enum D3DBLEND : uint32_t {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_BLENDFACTOR = 14,
  D3DBLEND_INVBLENDFACTOR = 15,
};

// The new value stands on the left and the stored or reference value on the right, so LESS passes
// a pixel nearer than the depth buffer.
enum D3DCMPFUNC : uint32_t {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};

enum D3DTEXTUREADDRESS : uint32_t { D3DTADDRESS_WRAP = 1, D3DTADDRESS_CLAMP = 3 };
enum D3DTEXTUREFILTERTYPE : uint32_t { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };
enum D3DFILLMODE : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
// Names the winding that is dropped, not the one that is kept.
enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DPRIMITIVETYPE : uint32_t { D3DPT_LINELIST = 2, D3DPT_TRIANGLELIST = 4 };

// The world transform is 256, far from the other two, so these values do not make a compact array
// index.
enum D3DTRANSFORMSTATETYPE : uint32_t { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_WORLD = 256 };

// The bits describe which fields a vertex holds, in a fixed order. XYZ, DIFFUSE and TEX1 together
// are 0x142: three floats, a 32-bit colour and two texture floats, 24 bytes.
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_TEX1 = 0x100;

enum D3DBACKBUFFER_TYPE : uint32_t { D3DBACKBUFFER_TYPE_MONO = 0 };

// Row-vector matrix: a point is transformed as [x y z 1] * M, translation in
// the fourth row (elements 12, 13, 14).
struct D3DMATRIX {
  // Stored row by row, so row r and column c is m[r * 4 + c]. With an otherwise identity matrix,
  // m[12] = 5 moves a point 5 along x.
  float m[16];
};

struct D3DCOLORVALUE {
  float r, g, b, a;
};

struct D3DMATERIAL9 {
  D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
  float Power;
};

struct D3DVIEWPORT9 {
  uint32_t X, Y, Width, Height;
  float MinZ, MaxZ;
};

struct RECT {
  // By Windows convention right and bottom lie just outside, so the width is right - left.
  int32_t left, top, right, bottom;
};

struct POINT {
  int32_t x, y;
};

struct D3DLOCKED_RECT {
  // Bytes from one row to the next, which may exceed the row's own pixels; step by Pitch, not by
  // width times pixel size.
  int32_t Pitch;
  void* pBits;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  uint32_t Usage;
  D3DPOOL Pool;
  uint32_t Width, Height;
};

// hDeviceWindow is the platform window handle (an SDL window), or null for a
// device that only renders into memory.
struct D3DPRESENT_PARAMETERS {
  uint32_t BackBufferWidth;
  uint32_t BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  uint32_t BackBufferCount;
  uint32_t MultiSampleType;
  uint32_t MultiSampleQuality;
  D3DSWAPEFFECT SwapEffect;
  void* hDeviceWindow;
  // An int32_t used as a boolean, as with Windows BOOL: nonzero means true.
  int32_t Windowed;
  int32_t EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  uint32_t Flags;
  uint32_t FullScreen_RefreshRateInHz;
  uint32_t PresentationInterval;
};

struct D3DCAPS9 {
  uint32_t TextureCaps;
  uint32_t MaxTextureWidth;
  uint32_t MaxTextureHeight;
  uint32_t MaxSimultaneousTextures;
  uint32_t MaxTextureBlendStages;
};

}  // namespace Kit
