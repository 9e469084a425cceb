#pragma once
#include "content/MetaConfig.h"

#include <string>

namespace content {

/// Reads and checks drills.json; throws ContentException naming file, path and problem.
DrillersMergeConfig ReadDrills(const std::string& file);
/// Reads and checks shop.json; throws ContentException naming file, path and problem.
ShopConfig ReadShop(const std::string& file);

} // namespace content
