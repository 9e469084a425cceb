#pragma once
#include "content/JsonReader.h"
#include "content/ParticleBurstConfig.h"

namespace content {

/// Reads a burst object over `burst` (what the caller's record holds until the file says
/// otherwise); every number has its range. Throws ContentException.
ParticleBurstConfig ReadParticleBurst(ObjectReader reader, ParticleBurstConfig burst = {});

} // namespace content
