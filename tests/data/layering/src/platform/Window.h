#pragma once
#include <SDL.h>
#include <unistd.h>
