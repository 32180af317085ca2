/*
 * Opens a source's main and image waves and shares them through a count on the heap. open starts
 * the count at 1, assign adds a holder, and release drops one and frees the waves at 0. A null
 * shareCount marks an empty pair.
 */
#include "show/source_waves.h"

#include "show/prompts.h"

namespace show {

void SourceWaves::open(const char *waveName, const char *imageName) {
  release(nullptr);
  if (!waveName[0])
    return;
  // The count exists even when main fails to open, so a set shareCount does not prove that main is
  // set.
  shareCount = new int32_t(1);
  main = HXWaveMixOpenWave(nullptr, waveName, nullptr, HXWaveOpen_File);
  if (!main)
    showMixerError();
  image = HXWaveMixOpenWave(nullptr, imageName, nullptr, HXWaveOpen_File);
}

void SourceWaves::release(HXSESSION session) {
  if (!shareCount)
    return;
  if (--*shareCount == 0) {
    delete shareCount;
    if (main)
      mixerSucceeded(HXWaveMixFreeWave(session, main));
    if (image)
      mixerSucceeded(HXWaveMixFreeWave(session, image));
  }
  main = image = nullptr;
  shareCount = nullptr;
}

void SourceWaves::assign(const SourceWaves &other) {
  // Holders of the same share have nothing to exchange, nor have two empty pairs.
  if (&other == this || other.shareCount == shareCount)
    return;
  release(nullptr);
  main = other.main;
  image = other.image;
  shareCount = other.shareCount;
  if (shareCount)
    ++*shareCount;
}

} // namespace show
