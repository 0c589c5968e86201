list(APPEND KIT_PLATFORM_SOURCES
  threads/Thread.cpp
  threads/CriticalSection.cpp)
