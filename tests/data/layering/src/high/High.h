#pragma once
#include <SDL.h>
#include <GL/gl.h>
#include "low/Low.h"
