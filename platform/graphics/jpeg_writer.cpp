// (to be written)
#include "platform/graphics/jpeg_writer.h"
