list(APPEND KIT_PLATFORM_SOURCES
  audio/Mixer.cpp
  audio/SoundBuffer.cpp
  audio/AudioOutput.cpp
  audio/SoundDevice.cpp
  audio/FileWriteTime.cpp)
