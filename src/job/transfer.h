#pragma once

namespace kestrova {

// What a run does with each photo: a copy leaves the source, a move takes it away.
enum class Transfer { Copy, Move };

}  // namespace kestrova
