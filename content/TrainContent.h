#pragma once
#include "content/TrainConfig.h"

#include <string>

namespace content {

/// Reads and checks train.json; throws ContentException naming file, path and problem.
TrainConfig ReadTrain(const std::string& file);

} // namespace content
