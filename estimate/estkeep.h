// The estimate sheet a document keeps: one movable memory block in its environment, written by an
// accepted sheet and by opening a drawing that keeps one, read when the sheet opens and when the
// drawing is saved.
#pragma once
#include <cstddef>
#include <vector>

struct LocalEnv;

// The kept block's bytes (as far as its own size says, never past the memory); false when the
// document keeps none.
bool GetKeptEstimateSheet(const LocalEnv* env, std::vector<unsigned char>* bytes);
// Replaces the kept block with a copy of the bytes; no bytes: the document keeps none. False when
// the memory could not be had (the old block then stays).
bool KeepEstimateSheet(LocalEnv* env, const unsigned char* bytes, size_t size);

// The same, in the shape the format library calls them (owner: the document's LocalEnv).
bool NVGetDocEstimateSheet(void* owner, std::vector<unsigned char>* bytes);
void NVSetDocEstimateSheet(void* owner, const unsigned char* bytes, size_t size);
