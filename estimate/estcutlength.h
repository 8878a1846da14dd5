// The cut length of the current drawing: what a cutter travels along its outlines.
#pragma once
#include <cstdint>

// Total length in inches of the outlines of every object on the drawing's layers, without the
// objects of hidden colour layers.
double GetCutLength();
// Adds the members of the chain that hangs from `head` to `sum`.
void AddChainCutLength(int32_t head, double* sum);
// Adds one object to `sum`: 1, or 0 when its outline cannot be made (the rest of its chain is
// then left out).
int AddEntityCutLength(int32_t entity, double* sum);
