// (to be written)
#include "platform/graphics/bmp_writer.h"
