// Scalar loops everywhere; on x86 CPUs with SSSE3 a byte-shuffle path handles
// 16 pixels a step (chosen at run time, so the build needs no extra flags).
#include "uTgaPixels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARVEN_TGA_SSSE3 1
#endif

namespace tarven {

namespace {

// Used alone without SSSE3, and for the last n % 16 pixels otherwise. With alpha null every
// pixel's fourth byte is 255.
void InterleaveScalar(const uint8_t* bgr, const uint8_t* alpha, int n, uint8_t* o) {
  if (alpha) {
    for (int x = 0; x < n; ++x, o += 4, bgr += 3)
      o[0] = bgr[0], o[1] = bgr[1], o[2] = bgr[2], o[3] = alpha[x];
  } else {
    for (int x = 0; x < n; ++x, o += 4, bgr += 3) o[0] = bgr[0], o[1] = bgr[1], o[2] = bgr[2], o[3] = 255;
  }
}

// The mirror of InterleaveScalar. With alpha null the fourth byte of each pixel is read past and
// never stored.
void SplitScalar(const uint8_t* s, int n, uint8_t* bgr, uint8_t* alpha) {
  if (alpha) {
    for (int x = 0; x < n; ++x, s += 4, bgr += 3)
      bgr[0] = s[0], bgr[1] = s[1], bgr[2] = s[2], alpha[x] = s[3];
  } else {
    for (int x = 0; x < n; ++x, s += 4, bgr += 3) bgr[0] = s[0], bgr[1] = s[1], bgr[2] = s[2];
  }
}

#ifdef TARVEN_TGA_SSSE3
// The function-local static asks the CPU once, on the first call, and every later call returns the
// cached answer.
bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

// Returns the pixels done (a multiple of 16); the caller finishes the rest.
__attribute__((target("ssse3"))) int InterleaveSsse3(const uint8_t* bgr, const uint8_t* alpha, int n,
                                                     uint8_t* o) {
  // Each -1 index makes the shuffle write zero. So this takes the 12 colour bytes of four pixels
  // and spreads them into four 4-byte slots, leaving each alpha byte 0 for the OR below.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  // Puts alpha bytes 0..3 into bytes 3, 7, 11 and 15. Each following mask adds 4 only to those
  // lanes, so a1 takes alpha 4..7, a2 takes 8..11 and a3 takes 12..15.
  const __m128i a0 = _mm_setr_epi8(-1, -1, -1, 0, -1, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, 3);
  const __m128i a1 = _mm_add_epi8(a0, _mm_setr_epi8(0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4));
  const __m128i a2 = _mm_add_epi8(a1, _mm_setr_epi8(0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4));
  const __m128i a3 = _mm_add_epi8(a2, _mm_setr_epi8(0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4));
  // Little-endian, so each 32-bit lane gets 0xFF in its fourth byte, the alpha byte.
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  int x = 0;
  for (; x + 16 <= n; x += 16, bgr += 48, o += 64) {
    // A cache hint 16 steps ahead: 768 = 16 × 48 colour bytes, and 256 = 16 × 16 alpha bytes.
    _mm_prefetch(reinterpret_cast<const char*>(bgr + 768), _MM_HINT_T0);
    if (alpha) _mm_prefetch(reinterpret_cast<const char*>(alpha + x + 256), _MM_HINT_T0);
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 16));
    const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 32));
    __m128i p0 = _mm_shuffle_epi8(v0, spread);
    // alignr(v1, v0, 12) starts at byte 12 of the 48, which is pixel 4. Likewise, alignr(v2, v1,
    // 8) starts at byte 24 (pixel 8), and shifting v2 right by 4 starts at byte 36 (pixel 12).
    __m128i p1 = _mm_shuffle_epi8(_mm_alignr_epi8(v1, v0, 12), spread);
    __m128i p2 = _mm_shuffle_epi8(_mm_alignr_epi8(v2, v1, 8), spread);
    __m128i p3 = _mm_shuffle_epi8(_mm_srli_si128(v2, 4), spread);
    if (alpha) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + x));
      p0 = _mm_or_si128(p0, _mm_shuffle_epi8(a, a0));
      p1 = _mm_or_si128(p1, _mm_shuffle_epi8(a, a1));
      p2 = _mm_or_si128(p2, _mm_shuffle_epi8(a, a2));
      p3 = _mm_or_si128(p3, _mm_shuffle_epi8(a, a3));
    } else {
      p0 = _mm_or_si128(p0, opaque), p1 = _mm_or_si128(p1, opaque);
      p2 = _mm_or_si128(p2, opaque), p3 = _mm_or_si128(p3, opaque);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), p0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), p1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 32), p2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 48), p3);
  }
  return x;
}

__attribute__((target("ssse3"))) int SplitSsse3(const uint8_t* s, int n, uint8_t* bgr, uint8_t* alpha) {
  // Keeps the 12 colour bytes of four pixels in the low 12 bytes, and zeroes the top 4.
  const __m128i colour = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m128i alphas = _mm_setr_epi8(3, 7, 11, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  int x = 0;
  for (; x + 16 <= n; x += 16, s += 64, bgr += 48) {
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
    const __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48));
    const __m128i c0 = _mm_shuffle_epi8(b0, colour), c1 = _mm_shuffle_epi8(b1, colour);
    const __m128i c2 = _mm_shuffle_epi8(b2, colour), c3 = _mm_shuffle_epi8(b3, colour);
    // Three stores stitch c0..c3 (12 bytes each) into 48 contiguous bytes. c1 begins at byte 12,
    // c2 at byte 24 (split 8/4 across two stores), and c3 fills the last 12.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr), _mm_or_si128(c0, _mm_slli_si128(c1, 12)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + 16),
                     _mm_or_si128(_mm_srli_si128(c1, 4), _mm_slli_si128(c2, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + 32),
                     _mm_or_si128(_mm_srli_si128(c2, 8), _mm_slli_si128(c3, 4)));
    if (alpha) {
      // Each shuffle leaves 4 alpha bytes in the low lane. unpacklo_epi32 pairs b0 with b1 and b2
      // with b3, and unpacklo_epi64 joins both halves into 16 alpha bytes in pixel order.
      const __m128i lo = _mm_unpacklo_epi32(_mm_shuffle_epi8(b0, alphas), _mm_shuffle_epi8(b1, alphas));
      const __m128i hi = _mm_unpacklo_epi32(_mm_shuffle_epi8(b2, alphas), _mm_shuffle_epi8(b3, alphas));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha + x), _mm_unpacklo_epi64(lo, hi));
    }
  }
  return x;
}
#endif

}  // namespace

void InterleaveBgrAlpha(const uint8_t* bgr, const uint8_t* alpha, int n, uint8_t* bgra) {
  int done = 0;
#ifdef TARVEN_TGA_SSSE3
  if (HasSsse3()) done = InterleaveSsse3(bgr, alpha, n, bgra);
#endif
  // The scalar loop finishes whatever is left. For example, with n = 37 the SSSE3 path does 32
  // pixels, and the scalar loop takes the last 5, starting at bgr + 96 and bgra + 128.
  InterleaveScalar(bgr + 3 * done, alpha ? alpha + done : nullptr, n - done, bgra + 4 * done);
}

void SplitBgra(const uint8_t* bgra, int n, uint8_t* bgr, uint8_t* alpha) {
  int done = 0;
#ifdef TARVEN_TGA_SSSE3
  if (HasSsse3()) done = SplitSsse3(bgra, n, bgr, alpha);
#endif
  // As with interleaving, the offsets are 4 bytes a pixel in and 3 out, and alpha stays null when
  // it was null.
  SplitScalar(bgra + 4 * done, n - done, bgr + 3 * done, alpha ? alpha + done : nullptr);
}

}  // namespace tarven
