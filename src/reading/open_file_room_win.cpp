#include <limits>

#include "reading/open_file_room.h"

namespace tessvar {

// A Windows process has no small limit on its handles.
std::size_t openFileRoom() { return std::numeric_limits<std::size_t>::max(); }

}  // namespace tessvar
