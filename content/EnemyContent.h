#pragma once
#include "content/EnemyModelConfig.h"
#include "content/WorldConfig.h"

#include <string>
#include <vector>

namespace content {

/// Reads and checks enemies.json; throws ContentException naming file, path and problem.
EnemiesContent ReadEnemies(const std::string& file);

/// Checks that every enemy kind of every world names a model of enemies.json. Throws naming
/// worldsFile and the path.
void CheckEnemyReferences(const std::vector<WorldConfig>& worlds, const EnemiesContent& enemies,
                          const std::string& worldsFile);

} // namespace content
