// (to be written)
#include "platform/graphics/jpeg_reader.h"
