list(APPEND KIT_PLATFORM_SOURCES
  window/NativeWindow.cpp
  window/EventTranslator.cpp
  window/MessagePump.cpp
  window/MouseControl.cpp
  window/SystemCursor.cpp
  window/CursorDisplay.cpp)
