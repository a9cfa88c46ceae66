// A stand-in for the Save Set engine until it lands: it writes nothing.
#include "main_window/set_saving.h"

namespace set_saving {

void save_set(QWidget*, const std::vector<PhotoToSave>&, const SetTarget&) {}

}  // namespace set_saving
