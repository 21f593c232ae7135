/*
 * Answers requests for the platform's MD5 routines with the program's own.
 */
#include "digest/md5_state.h"

namespace tessvar {

const Md5Routines& platformMd5Routines() { return ownMd5Routines(); }

}  // namespace tessvar
