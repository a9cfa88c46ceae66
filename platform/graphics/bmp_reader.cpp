// (to be written)
#include "platform/graphics/bmp_reader.h"
