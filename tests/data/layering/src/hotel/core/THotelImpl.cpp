#include "hotel/core/THotelImpl.h"
