#include "high/High.h"
#include <GL/gl.h>
#include <boost/archive/binary_oarchive.hpp>
