list(APPEND KIT_PLATFORM_SOURCES
  system/Clock.cpp
  system/ProcessInfo.cpp
  system/MessageBox.cpp
  system/Desktop.cpp
  system/OpenLink.cpp
  system/SingleInstance.cpp)
