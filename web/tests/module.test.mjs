// The page's mixer module in Node.js, as the worklet drives it: the session
// the page runs, pulled a quantum at a time.
//   KV95_WASM_DIR   the web build's folder (kv95web.wasm)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Mixer } from '../mixer-module.js';
import { noise, waveFile } from './wave-files.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const wasm = new WebAssembly.Module(readFileSync(join(process.env.KV95_WASM_DIR ?? join(here, '../../build/web'), 'kv95web.wasm')));

function started(count = 8) {
  const mixer = new Mixer(wasm, { log: () => {} });
  assert.equal(mixer.start(44100, count), 0);
  return mixer;
}

// frames frames pulled in pieces of chunk, as { left, right } arrays.
function pull(mixer, frames, chunk = 128) {
  const left = [], right = [];
  for (let done = 0; done < frames; done += chunk) {
    const { left: l, right: r } = mixer.render(Math.min(chunk, frames - done));
    left.push(...l);
    right.push(...r);
  }
  return { left, right };
}

const energy = (samples) => samples.reduce((sum, x) => sum + x * x, 0);
const rightOverLeftDb = ({ left, right }) => 10 * Math.log10(energy(right) / energy(left));
const peak = ({ left, right }) => Math.max(...left.map(Math.abs), ...right.map(Math.abs));

test('sources outside the room are silent; inside, a source sounds from its side', () => {
  const mixer = started();
  assert.equal(peak(pull(mixer, 4096)), 0);
  const sides = [
    { position: [1.5, 1.5, 0], atLeast: 6 },
    { position: [-1.5, 1.5, 0], atMost: -6 },
    { position: [0, 2, 0], atLeast: -1, atMost: 1 },
  ];
  for (const { position, atLeast = -Infinity, atMost = Infinity } of sides) {
    mixer.placeSource(0, position, true);
    pull(mixer, 2048);
    const db = rightOverLeftDb(pull(mixer, 8192));
    assert.ok(db >= atLeast && db <= atMost, `${position}: ${db.toFixed(1)} dB`);
  }
  mixer.placeSource(0, [1.5, 1.5, 0], false);
  pull(mixer, 2048);
  assert.equal(peak(pull(mixer, 4096)), 0);
});

test('the mix is the same however the page cuts it into pieces', () => {
  const takes = [128, 37, 1024].map((chunk) => {
    const mixer = started();
    mixer.placeSource(2, [1, 2, 0.5], true);
    mixer.placeSource(5, [-2, -1, 0], true);
    return pull(mixer, 8192, chunk);
  });
  assert.ok(peak(takes[0]) > 0.01);
  assert.deepEqual(takes[1], takes[0]);
  assert.deepEqual(takes[2], takes[0]);
});

test('sound off silences the output, sound on brings it back', () => {
  const mixer = started();
  mixer.placeSource(0, [0, 2, 0], true);
  assert.ok(peak(pull(mixer, 4096)) > 0.01);
  assert.equal(mixer.setSound(false), 0);
  assert.equal(peak(pull(mixer, 4096)), 0);
  assert.equal(mixer.setSound(true), 0);
  pull(mixer, 1024);
  assert.ok(peak(pull(mixer, 4096)) > 0.01);
});

test('a file becomes a source\'s wave, or is refused with the library\'s error and text', () => {
  const mixer = started();
  const notWave = "Not a RIFF/WAVE stream, or a chunk is missing or cannot be read in full.";
  const notPcm = "The wave's format cannot be converted to PCM.";
  const cases = [
    { name: 'a mono 16-bit WAV', bytes: waveFile({ samples: noise(22050) }), error: 0 },
    { name: 'a stereo 16-bit WAV', bytes: waveFile({ samples: noise(22050), channels: 2 }), error: 0 },
    { name: 'a WAV of no frames', bytes: waveFile(), error: 0 },
    { name: 'no bytes at all', bytes: new Uint8Array(0), error: 17, text: notWave },
    { name: 'a text file', bytes: Buffer.from('just some text'), error: 17, text: notWave },
    { name: 'a WAV cut short', bytes: waveFile({ samples: noise(100), cut: 150 }), error: 17, text: notWave },
    { name: '24-bit samples', bytes: waveFile({ samples: noise(300), bits: 24 }), error: 0 },
    { name: '64-bit float samples', bytes: waveFile({ samples: noise(300), tag: 3, bits: 64 }), error: 18, text: notPcm },
    { name: 'six channels', bytes: waveFile({ samples: noise(600), channels: 6 }), error: 18, text: notPcm },
  ];
  for (const { name, bytes, error, text = '' } of cases) assert.deepEqual(mixer.loadWave(1, bytes), { error, text }, name);
});

test('a refused file leaves the source playing its wave undisturbed; an accepted one plays in its place', () => {
  const [plain, tried] = [started(), started()];
  for (const mixer of [plain, tried]) {
    mixer.placeSource(0, [0, 2, 0], true);
    pull(mixer, 2048);
  }
  assert.equal(tried.loadWave(0, Buffer.from('no wave')).error, 17);
  const heard = pull(tried, 4096);
  assert.ok(peak(heard) > 0.01);
  assert.deepEqual(heard, pull(plain, 4096));
  assert.equal(tried.loadWave(0, waveFile({ samples: new Array(22050).fill(0) })).error, 0);
  pull(tried, 2048);
  assert.equal(peak(pull(tried, 4096)), 0, 'the silent wave plays instead');
});
