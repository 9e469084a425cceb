#pragma once
#include "content/EnemyModelConfig.h"
#include "content/WorldConfig.h"

#include <string>
#include <vector>

namespace content {

/// Reads and checks enemies.json; throws ContentException naming file, path and problem.
EnemiesContent ReadEnemies(const std::string& file);

/// Checks what the worlds say about enemies against the models: every kind of a world names
/// a model that exists, a world defines each kind once, and every kind a chunk spawns (or
/// has as its boss) is one its world defines. Throws naming worldsFile and the path.
void CheckEnemyReferences(const std::vector<WorldConfig>& worlds, const EnemiesContent& enemies,
                          const std::string& worldsFile);

} // namespace content
