#pragma once
#include "content/TutorialConfig.h"

#include <string>

namespace content {

/// Reads and checks tutorial.json: each stage at most once, every stage with at least one
/// step, every waiting step with a way to complete it. Control names are checked later,
/// against the built scene. Throws ContentException naming file, path and problem.
TutorialConfig ReadTutorial(const std::string& file);

} // namespace content
