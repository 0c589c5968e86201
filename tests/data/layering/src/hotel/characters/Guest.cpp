/*
 * A character source whose only dependency is the hotel core header.
 */
#include "hotel/core/THotelImpl.h"
int Guest() { return 0; }
