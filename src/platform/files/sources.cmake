list(APPEND KIT_PLATFORM_SOURCES
  files/DiskPath.cpp
  files/FileOpen.cpp
  files/Directories.cpp
  files/AtomicFileWriter.cpp)
