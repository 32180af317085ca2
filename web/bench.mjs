// The render cost of the page's mixer: node web/bench.mjs [WASM_DIR]
// Runs the module as the page's worklet does (a session of N sources, every
// one in the room and playing, pulled 128 frames at a time) and prints the
// time one quantum takes at 8 and 32 voices on speakers and headphones, in
// microseconds, as a share of the quantum's real time, and per voice-second.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Mixer } from './mixer-module.js';

const here = dirname(fileURLToPath(import.meta.url));
const wasmDir = process.argv[2] ?? join(here, '../build/web');
const wasm = new WebAssembly.Module(readFileSync(join(wasmDir, 'kv95web.wasm')));
const rate = 44100, quantum = 128, quantumUs = (quantum / rate) * 1e6;
const warmUp = 500, timed = 5000, runs = 5;
const maths = { 'library choice': 0, float: 2, fixed: 3 };

function quantumUsOf(voices, headphones, math) {
  const mixer = new Mixer(wasm, { log: () => {} });
  if (mixer.start(rate, voices, math) !== 0) throw new Error('no session');
  mixer.setHeadphones(headphones);
  // Around the listener at 1.5 to 3 m, at a few heights.
  for (let i = 0; i < voices; ++i) {
    const angle = (2 * Math.PI * i) / voices, range = 1.5 + (i % 4) * 0.5;
    mixer.placeSource(i, [range * Math.sin(angle), range * Math.cos(angle), ((i % 3) - 1) * 0.5], true);
  }
  for (let i = 0; i < warmUp; ++i) mixer.render(quantum);
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < timed; ++i) mixer.render(quantum);
    times.push(Number(process.hrtime.bigint() - start) / 1e3 / timed);
  }
  return times.sort((a, b) => a - b)[runs >> 1];
}

console.log(`| output | voices | arithmetic | µs per quantum | share of ${quantumUs.toFixed(0)} µs | µs per voice-second |`);
console.log('|---|---|---|---|---|---|');
for (const headphones of [false, true])
  for (const voices of [8, 32])
    for (const [name, math] of Object.entries(maths)) {
      const us = quantumUsOf(voices, headphones, math);
      const share = (100 * us) / quantumUs, perVoiceSecond = (us * (rate / quantum)) / voices;
      console.log(`| ${headphones ? 'headphones' : 'speakers'} | ${voices} | ${name} | ${us.toFixed(1)} | ${share.toFixed(2)} % | ${perVoiceSecond.toFixed(1)} |`);
    }
