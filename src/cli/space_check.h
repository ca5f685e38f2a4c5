#pragma once

#include <QString>

#include "job/sort_job.h"

namespace kestrova {

// The wizard's free-space test before a run: the destination's file system must have room
// for every photo a copy writes, or for the photos a move brings from other file systems
// (a move within one file system writes nothing). Empty when it has; else the problem,
// naming the free space and the space the photos need.
QString SpaceProblem(const SortJob& job, bool move);

}  // namespace kestrova
