list(APPEND KIT_PLATFORM_SOURCES
  audio/Mixer.cpp
  audio/SoundBuffer.cpp
  audio/AudioOutput.cpp
  audio/SoundDevice.cpp
  audio/FileWriteTime.cpp
  audio/SampleSource.cpp
  audio/OggSampleSource.cpp
  audio/Mp3SampleSource.cpp
  audio/MusicStream.cpp
  audio/MusicDevice.cpp)
list(APPEND KIT_PLATFORM_LIBS PkgConfig::VORBISFILE PkgConfig::MPG123)
