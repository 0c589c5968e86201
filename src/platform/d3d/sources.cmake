# The software Direct3D device.
list(APPEND KIT_PLATFORM_SOURCES
  d3d/DeviceLibrary.cpp
  d3d/Direct3D9.cpp
  d3d/Direct3DDevice9.cpp
  d3d/Direct3DSurface9.cpp
  d3d/Dxt5.cpp
  d3d/RasterQueue.cpp
  d3d/RowWorkers.cpp
  d3d/SpanSampler.cpp
  d3d/WindowPresenter.cpp)
