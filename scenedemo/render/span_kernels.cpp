/*
 * Draws one row of pixels, plain or textured, against the depth buffer. Both kernels compute a
 * pixel's 1/z from the span, go on only if it is larger than the stored one, then store it and
 * look the colour up in a table of palette indices. textureSpan also divides u and v by that depth
 * to get back texel coordinates, and works in groups of four where SSE2 is there, leaving the rest
 * of the row to its scalar loop. The reference versions compute the same values without shortcuts.
 */
#include "scenedemo/render/span_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scene {

namespace {

int shadeIndex(float shade, int maxShade) {
  // Compared as floats before the conversion, so that a large shade cannot overflow int. With
  // maxShade 15, an intensity of 0.5 arrives as 0.5 * 15 + 0.5 = 8 and picks entry 8.
  int s = shade <= 0.0f ? 0 : shade >= float(maxShade) ? maxShade : int(shade);
  return s;
}

// floor, for texel coordinates of any size, wrapped by the caller.
int floorToInt(float x) {
  x = x < -1e9f ? -1e9f : x > 1e9f ? 1e9f : x;
  int t = int(x);
  // The conversion truncates towards zero, so negative fractions need one less: -1.25 becomes -1,
  // then -2.
  return t - (x < float(t));
}

} // namespace

void colourSpan(const Span &span, const uint8_t *ramp, int maxShade, uint8_t *pixels, float *depth) {
  if (span.shadeStep == 0.0f) {
    const uint8_t index = ramp[shadeIndex(span.shade, maxShade)];
    for (int i = 0; i < span.count; ++i) {
      float d = span.depth + span.depthStep * float(i);
      // Strictly greater: at equal depth the pixel drawn first stays.
      if (d > depth[i]) {
        depth[i] = d;
        pixels[i] = index;
      }
    }
    return;
  }
  for (int i = 0; i < span.count; ++i) {
    float d = span.depth + span.depthStep * float(i);
    if (d > depth[i]) {
      depth[i] = d;
      pixels[i] = ramp[shadeIndex(span.shade + span.shadeStep * float(i), maxShade)];
    }
  }
}

void textureSpan(const Span &span, const TexelShades &t, uint8_t *pixels, float *depth) {
  // Shared by both loops: with a count of 10 the first draws pixels 0 to 7 and the scalar one goes
  // on at 8.
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time with the same operations per lane as the scalar
  // loop below; the texel and shade lookups stay scalar.
  const __m128 lane = _mm_set_ps(3, 2, 1, 0);
  const __m128 depth0 = _mm_set1_ps(span.depth), depthStep = _mm_set1_ps(span.depthStep);
  const __m128 u0 = _mm_set1_ps(span.u), uStep = _mm_set1_ps(span.uStep);
  const __m128 v0 = _mm_set1_ps(span.v), vStep = _mm_set1_ps(span.vStep);
  const __m128 shade0 = _mm_set1_ps(span.shade), shadeStep = _mm_set1_ps(span.shadeStep);
  const __m128 low = _mm_set1_ps(-1e9f), high = _mm_set1_ps(1e9f), zero = _mm_setzero_ps();
  const __m128 maxShade = _mm_set1_ps(float(t.maxShade));
  const __m128i widthMask = _mm_set1_epi32(t.widthMask), heightMask = _mm_set1_epi32(t.heightMask);
  const __m128i shift = _mm_cvtsi32_si128(t.widthShift);
  for (; i + 4 <= span.count; i += 4) {
    __m128 fi = _mm_add_ps(_mm_set1_ps(float(i)), lane);
    __m128 d = _mm_add_ps(depth0, _mm_mul_ps(depthStep, fi));
    __m128 old = _mm_loadu_ps(depth + i);
    __m128 nearer = _mm_cmpgt_ps(d, old);
    int mask = _mm_movemask_ps(nearer);
    if (!mask)
      continue;
    // All four depths are written back, the old value in lanes that lost the test. This is why the
    // loop needs four whole pixels left in the span.
    _mm_storeu_ps(depth + i, _mm_or_ps(_mm_and_ps(nearer, d), _mm_andnot_ps(nearer, old)));
    auto floorOf = [&](__m128 x) {
      x = _mm_min_ps(_mm_max_ps(x, low), high);
      __m128i whole = _mm_cvttps_epi32(x);
      // The comparison yields -1 in lanes where truncation went up, so adding it completes the
      // floor.
      return _mm_add_epi32(whole, _mm_castps_si128(_mm_cmplt_ps(x, _mm_cvtepi32_ps(whole))));
    };
    __m128i x = _mm_and_si128(floorOf(_mm_div_ps(_mm_add_ps(u0, _mm_mul_ps(uStep, fi)), d)), widthMask);
    __m128i y = _mm_and_si128(floorOf(_mm_div_ps(_mm_add_ps(v0, _mm_mul_ps(vStep, fi)), d)), heightMask);
    __m128 shade = _mm_add_ps(shade0, _mm_mul_ps(shadeStep, fi));
    // Clamped before truncation as in shadeIndex; the shift by 8 multiplies by the 256 texels of a
    // shade's row.
    __m128i row = _mm_slli_epi32(_mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(shade, zero), maxShade)), 8);
    alignas(16) int32_t texel[4], shades[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(texel), _mm_add_epi32(_mm_sll_epi32(y, shift), x));
    _mm_store_si128(reinterpret_cast<__m128i *>(shades), row);
    // Hidden lanes were computed along with the others, but neither read the tables nor write a
    // pixel.
    for (int k = 0; k < 4; ++k)
      if (mask & (1 << k))
        pixels[i + k] = t.shades[shades[k] + t.texels[texel[k]]];
  }
#endif
  const bool flat = span.shadeStep == 0.0f;
  const uint8_t *flatShades = t.shades + shadeIndex(span.shade, t.maxShade) * 256;
  for (; i < span.count; ++i) {
    float fi = float(i);
    float d = span.depth + span.depthStep * fi;
    if (d <= depth[i])
      continue;
    depth[i] = d;
    // The mask wraps negative coordinates as well: with a width of 64, texel -1 becomes 63.
    int x = floorToInt((span.u + span.uStep * fi) / d) & t.widthMask;
    int y = floorToInt((span.v + span.vStep * fi) / d) & t.heightMask;
    uint8_t texel = t.texels[(y << t.widthShift) + x];
    const uint8_t *shades =
        flat ? flatShades : t.shades + shadeIndex(span.shade + span.shadeStep * fi, t.maxShade) * 256;
    pixels[i] = shades[texel];
  }
}

void colourSpanReference(const Span &span, const uint8_t *ramp, int maxShade, uint8_t *pixels, float *depth) {
  for (int i = 0; i < span.count; ++i) {
    float d = span.depth + span.depthStep * float(i);
    float shade = span.shade + span.shadeStep * float(i);
    if (d > depth[i]) {
      depth[i] = d;
      pixels[i] = ramp[shadeIndex(shade, maxShade)];
    }
  }
}

void textureSpanReference(const Span &span, const TexelShades &t, uint8_t *pixels, float *depth) {
  for (int i = 0; i < span.count; ++i) {
    float d = span.depth + span.depthStep * float(i);
    float shade = span.shade + span.shadeStep * float(i);
    float u = (span.u + span.uStep * float(i)) / d, v = (span.v + span.vStep * float(i)) / d;
    if (d > depth[i]) {
      depth[i] = d;
      int x = floorToInt(u) & t.widthMask, y = floorToInt(v) & t.heightMask;
      pixels[i] = t.shades[shadeIndex(shade, t.maxShade) * 256 + t.texels[(y << t.widthShift) + x]];
    }
  }
}

} // namespace scene
