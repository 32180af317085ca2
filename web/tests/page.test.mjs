// The show's page in a real browser, met as a user meets it: Debian's
// chromium, headless, on the project's own server. What the user hears is
// read back from the worklet's rendered frames through the page's test hook.
//   KV95_WASM_DIR   the web build's folder (kv95web.wasm)
//   KV95_SCREENSHOT where to save a picture of the page
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const wasmDir = process.env.KV95_WASM_DIR ?? join(here, '../../build/web');
const screenshot = process.env.KV95_SCREENSHOT ?? join(wasmDir, 'page.png');
const errorOfNoWave = 'Not a RIFF/WAVE stream, or a chunk is missing or cannot be read in full.';

let server, browser, page;
const consoleErrors = [];

before(async () => {
  server = spawn(process.execPath, [join(here, '../serve.mjs'), wasmDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    server.stdout.once('data', (line) => resolve(String(line).trim()));
    server.once('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
  page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
  page.on('console', (message) => message.type() === 'error' && consoleErrors.push(message.text()));
  page.on('pageerror', (error) => consoleErrors.push(error.message));
  await page.goto(address);
  await page.waitForFunction(() => window.kv95);
});

after(async () => {
  await browser?.close();
  server?.kill();
});

// Drags source (0 .. 7) with the mouse to a listener-frame point [x, y, z]
// of a view (0 Top, 1 Back, 2 Side).
async function drag(source, point, view = 0) {
  const [from, to] = await page.evaluate(([s, p, v]) => {
    const shown = window.kv95.views[v];
    return [shown.toClient(shown.points[s]), shown.toClient(shown.metresToPixel(p))];
  }, [source, point, view]);
  await page.mouse.move(...from);
  await page.mouse.down();
  await page.mouse.move(...to, { steps: 8 });
  await page.mouse.up();
}

// What the worklet renders next: frames frames, after a moment for the
// change to reach the output.
async function listen(frames = 8192, settle = 4096) {
  const { left, right } = await page.evaluate(async (n) => {
    const r = await window.kv95.capture(n);
    return { left: Array.from(r.left), right: Array.from(r.right) };
  }, frames + settle);
  return { left: left.slice(settle), right: right.slice(settle) };
}

const energy = (samples) => samples.reduce((sum, x) => sum + x * x, 0);
const rightOverLeftDb = ({ left, right }) => 10 * Math.log10(energy(right) / energy(left));
const peak = ({ left, right }) => Math.max(...left.map(Math.abs), ...right.map(Math.abs));

// Frames by which the left ear lags the right (the lag of the best match).
function interauralDelay({ left, right }) {
  let best = -Infinity, delay = 0;
  for (let lag = -40; lag <= 40; ++lag) {
    let sum = 0;
    for (let i = 40; i < left.length - 40; ++i) sum += left[i] * right[i - lag];
    if (sum > best) (best = sum), (delay = lag);
  }
  return delay;
}

// A second of white noise as a 16-bit mono WAV file at 22050 Hz.
function noiseWave() {
  const frames = 22050, bytes = Buffer.alloc(44 + 2 * frames);
  bytes.write('RIFF', 0);
  bytes.writeUInt32LE(36 + 2 * frames, 4);
  bytes.write('WAVEfmt ', 8);
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(1, 20);
  bytes.writeUInt16LE(1, 22);
  bytes.writeUInt32LE(22050, 24);
  bytes.writeUInt32LE(44100, 28);
  bytes.writeUInt16LE(2, 32);
  bytes.writeUInt16LE(16, 34);
  bytes.write('data', 36);
  bytes.writeUInt32LE(2 * frames, 40);
  let seed = 1;
  for (let i = 0; i < frames; ++i) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    bytes.writeInt16LE(((seed >>> 16) & 0x7fff) - 16384, 44 + 2 * i);
  }
  return bytes;
}

test('the page shows the three views, the toolbar and the status line', async () => {
  for (const name of ['Top View', 'Back View', 'Side View']) assert.ok(await page.getByLabel(name).isVisible());
  for (const title of ['Speakers', 'Headphones', 'Small room', 'Medium room', 'Large room', 'Sound on or off'])
    assert.ok(await page.getByTitle(title).isVisible(), title);
  // At the start every source stands outside the room.
  const outside = await page.evaluate(() => [0, 1, 2, 3, 4, 5, 6, 7].map((i) => window.kv95.views[0].isOutsideRoom(i, 7)));
  assert.deepEqual(outside, Array(8).fill(true));
});

test('source 1 dragged into the room right of the head plays on the right; dragged out it falls silent', async () => {
  await drag(0, [1.5, 1.5, 0]);
  const inside = await listen();
  assert.ok(peak(inside) > 0.01, `audible (peak ${peak(inside)})`);
  assert.ok(rightOverLeftDb(inside) >= 6, `louder on the right (${rightOverLeftDb(inside).toFixed(1)} dB)`);
  // While dragged, the status line gives range, azimuth and elevation.
  await page.mouse.down();
  const box = await page.locator('#top').boundingBox();
  await page.mouse.move(box.x + 10, box.y + 10);
  assert.match(await page.locator('#status-position').textContent(), /^ *\d+\.\d\d +-?\d+ +-?\d+$/);
  await page.mouse.up();
  assert.equal(await page.locator('#status-position').textContent(), '');
  assert.equal(peak(await listen()), 0, 'outside the room: silence');
});

test('the left arrow turns the listener towards a source on its left', async () => {
  await drag(0, [-1.5, 1.5, 0]);
  assert.ok(rightOverLeftDb(await listen()) <= -6, 'first on the left');
  for (let i = 0; i < 9; ++i) await page.keyboard.press('ArrowLeft');
  const ahead = rightOverLeftDb(await listen());
  assert.ok(Math.abs(ahead) < 3, `then ahead (${ahead.toFixed(1)} dB)`);
  for (let i = 0; i < 9; ++i) await page.keyboard.press('ArrowRight');
});

test('the Back view moves a source right, left, up and down; the Side view moves it behind the listener', async () => {
  const place = () => page.evaluate(() => window.kv95.show.sources[0].map((v) => Math.round(v * 10) / 10));
  await drag(0, [1.5, 1.5, 0]);
  await drag(0, [-1, 0, 1], 1);
  assert.deepEqual(await place(), [-1, 1.5, 1], 'the Back view keeps the front distance');
  await drag(0, [0, -1.5, 0], 2);
  assert.deepEqual(await place(), [-1, -1.5, 0], 'the Side view keeps the side');
  const [top, centre] = await page.evaluate(() => [window.kv95.views[0].points[0].y, window.kv95.views[0].centreY]);
  assert.ok(top > centre, 'the Top view shows it behind the head');
});

test('headphones delay the far ear; speakers do not', async () => {
  await page.setInputFiles('#wave-file', { name: 'noise.wav', mimeType: 'audio/wav', buffer: noiseWave() });
  await page.waitForFunction(() => document.getElementById('status-help').textContent.includes('noise.wav'));
  await drag(0, [1.5, 1.5, 0]);
  assert.equal(interauralDelay(await listen()), 0, 'speakers');
  await page.getByTitle('Headphones').click();
  const delay = interauralDelay(await listen());
  assert.ok(delay >= 8, `the left ear ${delay} frames after the right`);
  await page.getByTitle('Speakers').click();
});

test('a dropped file that is no WAV shows the library\'s error text', async () => {
  const [clientX, clientY] = await page.evaluate(() => window.kv95.views[0].toClient(window.kv95.views[0].points[1]));
  const transfer = await page.evaluateHandle(() => {
    const data = new DataTransfer();
    data.items.add(new File(['just some text'], 'notes.txt', { type: 'text/plain' }));
    return data;
  });
  await page.locator('#top').dispatchEvent('drop', { dataTransfer: transfer, clientX, clientY });
  await page.getByRole('alertdialog').waitFor();
  assert.equal(await page.locator('#error-text').textContent(), errorOfNoWave);
  await page.getByRole('button', { name: 'OK' }).click();
});

test('the page as a user sees it, with no console error', async () => {
  await drag(2, [-2, 1, 0]);
  await drag(4, [0.5, -2.5, 0]);
  await page.waitForFunction(() => document.getElementById('status-cpu').textContent.startsWith('mixer CPU usage='));
  await page.screenshot({ path: screenshot });
  assert.deepEqual(consoleErrors, []);
});
