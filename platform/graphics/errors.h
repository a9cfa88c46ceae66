#pragma once

// The old place of this header, kept while code outside platform/graphics still names it.
#include "platform/graphics/core/errors.h"  // IWYU pragma: export
