// Nearest-neighbour stretching of editor pictures (used by the image preparation).
#pragma once

#include <QImage>

// Hot pixel loops get an AVX2 build beside the plain one, chosen at load time.
// Besides the wider vectors this avoids running SSE code after Qt's AVX code
// has left the upper halves of the vector registers dirty, which can make the
// SSE code several times slower.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define TARVEN_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define TARVEN_PIXEL_LOOP
#endif

namespace tarven {

// Stretches the whole of `src` over the whole of `dst`, both Format_RGB32 and
// not null: each target pixel takes the source pixel under its centre.
void StretchRGB32(const QImage& src, QImage& dst);

// The same without vector instructions: the reference for StretchRGB32 and its
// fallback on processors without AVX2.
void StretchRGB32Plain(const QImage& src, QImage& dst);

}  // namespace tarven
