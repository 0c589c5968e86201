# The OpenGL context of a window, over SDL.
list(APPEND KIT_PLATFORM_SOURCES gl/GlContext.cpp)
list(APPEND KIT_PLATFORM_LIBS OpenGL::GL)
