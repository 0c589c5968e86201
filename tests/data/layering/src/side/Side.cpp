/*
 * Depends on the platform window header alone; its function returns 0.
 */
#include "platform/Window.h"
int Side() { return 0; }
