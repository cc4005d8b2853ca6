#pragma once

#include <vector>

#include "mod_writer.h"
#include "music_composer.h"

namespace vx::assetgen {

// Sample slots of every tune.
enum Instrument { kLead = 1, kBass, kChord, kKick, kSnare, kHat, kInstrumentCount = kHat };

std::vector<ModSample> TuneInstruments(LeadSound lead);

}  // namespace vx::assetgen
