/*
 * Supplies a seam left at its defaults, without consulting the environment.
 */
#include "cli/file_op_seam.h"

namespace kestrova {

FileOpSeam FileOpSeamFromEnvironment() { return {}; }

}  // namespace kestrova
