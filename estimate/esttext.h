// Bounded text copies for the fixed-size fields of the estimate records.
#ifndef NV_ESTIMATE_ESTTEXT_H
#define NV_ESTIMATE_ESTTEXT_H

#include <cstddef>
#include <cstring>

// Copies src into dest of `size` bytes, cut to size - 1 characters and always terminated; a null
// src gives the empty text.
inline void EstCopyText(char* dest, const char* src, size_t size) {
  if (!dest || size == 0) return;
  size_t n = 0;
  if (src)
    while (n + 1 < size && src[n]) ++n;
  if (n) std::memcpy(dest, src, n);
  dest[n] = '\0';
}

#endif
