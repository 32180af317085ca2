// WAV files for the tests, byte by byte: a RIFF header, a fmt chunk and a
// data chunk of the given samples.

// samples: numbers in [-1, 1), interleaved when channels is 2.
export function waveFile({ samples = [], tag = 1, channels = 1, rate = 22050, bits = 16, cut = 0 } = {}) {
  const align = (channels * bits) / 8, data = samples.length * (bits / 8);
  const bytes = Buffer.alloc(44 + data);
  bytes.write('RIFF', 0);
  bytes.writeUInt32LE(36 + data, 4);
  bytes.write('WAVEfmt ', 8);
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(tag, 20);
  bytes.writeUInt16LE(channels, 22);
  bytes.writeUInt32LE(rate, 24);
  bytes.writeUInt32LE(rate * align, 28);
  bytes.writeUInt16LE(align, 32);
  bytes.writeUInt16LE(bits, 34);
  bytes.write('data', 36);
  bytes.writeUInt32LE(data, 40);
  if (bits === 16) samples.forEach((x, i) => bytes.writeInt16LE(Math.round(x * 32767), 44 + 2 * i));
  return bytes.subarray(0, bytes.length - cut);
}

// White noise at half scale, the same every time.
export function noise(count) {
  let seed = 1;
  return Array.from({ length: count }, () => {
    seed = (seed * 1103515245 + 12345) >>> 0;
    return (((seed >>> 16) & 0x7fff) - 16384) / 32768;
  });
}
