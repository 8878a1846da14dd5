// A job as HPGL, the language of the cutters and pen plotters the queue drives.
//
// Standard C++ only.
#pragma once
#include <string>
#include <vector>
#include "engine/common/queueproto.h"

// The whole device output of a job for a set-up: initialise, the set-up's macro named in the job
// header, speed (VS) and pressure (FS) where the set-up has them, then the paths pen up to their
// start and pen down along them, one pen per colour when all colours go in one job (else the tool the
// header's option value names). The header's option switches: 12 overcuts closed paths, 11 returns
// the head home at the end.
std::string JobToHpgl(const QueueJob& job, const QueueSetupInfo& setup);

// The holder path that makes a drag knife whose tip trails `offset` plotter units behind the holder's
// axis cut the polyline: each cut is carried on by the offset, and at a corner the holder swings round
// the corner point so that the tip turns on the spot. Closed polylines end with the swing back into the
// first cut. Points are x, y pairs.
std::vector<int32_t> BladeOffsetPath(const std::vector<int32_t>& xy, double offset);
// Carries a closed cut on along its first side by `length` plotter units.
void Overcut(std::vector<int32_t>& xy, double length);
constexpr double kOvercutInches = 0.02;
