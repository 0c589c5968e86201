#pragma once
#include "platform/Window.h"
#include "high/High.h"
