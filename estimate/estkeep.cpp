/*
 * Keeps a document's estimate sheet in a global memory block that its LocalEnv owns through
 * estimateSheetHandle, and copies bytes in and out so that callers never hold the locked memory.
 */
#include "estimate/estkeep.h"

#include <windows.h>

#include <cstring>

#include "engine/common/records.h"

bool GetKeptEstimateSheet(const LocalEnv* env, std::vector<unsigned char>* bytes) {
  bytes->clear();
  if (!env || !env->estimateSheetHandle) return false;
  const SIZE_T have = ::GlobalSize(env->estimateSheetHandle);
  const void* p = ::GlobalLock(env->estimateSheetHandle);
  if (!p) return false;
  bytes->assign(static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + have);
  ::GlobalUnlock(env->estimateSheetHandle);
  int32_t stated = 0;
  // The sheet's first four bytes give its own length, and GlobalSize may report more than was
  // asked for, so the extra tail is cut: 100 stated in a 104-byte block gives 100 bytes. A length
  // that is zero, negative or beyond the memory leaves the bytes uncut.
  if (bytes->size() >= 4) std::memcpy(&stated, bytes->data(), 4);
  if (stated > 0 && static_cast<size_t>(stated) < bytes->size()) bytes->resize(static_cast<size_t>(stated));
  return !bytes->empty();
}

bool KeepEstimateSheet(LocalEnv* env, const unsigned char* bytes, size_t size) {
  if (!env) return false;
  HGLOBAL block = nullptr;
  if (bytes && size) {
    // The new block is made before the old one goes: a failure leaves the kept sheet as it was.
    block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    void* p = block ? ::GlobalLock(block) : nullptr;
    if (!p) {
      if (block) ::GlobalFree(block);
      return false;
    }
    std::memcpy(p, bytes, size);
    ::GlobalUnlock(block);
  }
  if (env->estimateSheetHandle) ::GlobalFree(env->estimateSheetHandle);
  env->estimateSheetHandle = block;
  env->estimateSheet = nullptr;
  return true;
}

bool NVGetDocEstimateSheet(void* owner, std::vector<unsigned char>* bytes) {
  return GetKeptEstimateSheet(static_cast<const LocalEnv*>(owner), bytes);
}

void NVSetDocEstimateSheet(void* owner, const unsigned char* bytes, size_t size) {
  KeepEstimateSheet(static_cast<LocalEnv*>(owner), bytes, size);
}
