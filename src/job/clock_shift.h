#pragma once

#include <string>

namespace kestrova {

// A correction of a camera's clock: the minutes added to the date and time of the photos
// of one camera model, or of every camera when Camera is empty. The options of a run hold
// it, and the run's journal keeps it, so that a later run can be compared.
struct ClockShift {
  std::string Camera;  // the model as the photos state it (bytes); empty for every camera
  int Minutes = 0;
  bool operator==(const ClockShift&) const = default;
};

}  // namespace kestrova
