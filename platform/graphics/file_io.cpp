// (to be written)
#include "platform/graphics/file_io.h"
