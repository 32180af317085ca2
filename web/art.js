// The show's pictures, drawn the way its build draws its bitmaps: the eight
// numbered source discs (20 x 20) and the toolbar's 16 x 16 glyphs, in the
// 16 colours of the standard palette.

const palette = {
  black: [0, 0, 0], maroon: [128, 0, 0], navy: [0, 0, 128], purple: [128, 0, 128],
  olive: [128, 128, 0], teal: [0, 128, 128], silver: [192, 192, 192], green: [0, 128, 0],
  red: [255, 0, 0], lime: [0, 255, 0], yellow: [255, 255, 0], blue: [0, 0, 255],
  fuchsia: [255, 0, 255], aqua: [0, 255, 255], white: [255, 255, 255],
};

export const sourceColours = ['red', 'lime', 'blue', 'yellow', 'fuchsia', 'aqua', 'olive', 'teal'];

// Digits 1 to 8 in a 3 x 5 font, a row per string.
const digits = [
  ['.#.', '##.', '.#.', '.#.', '###'], ['##.', '..#', '.#.', '#..', '###'], ['##.', '..#', '.#.', '..#', '##.'],
  ['#.#', '#.#', '###', '..#', '..#'], ['###', '#..', '##.', '..#', '##.'], ['.##', '#..', '###', '#.#', '###'],
  ['###', '..#', '.#.', '.#.', '.#.'], ['###', '#.#', '###', '#.#', '###'],
];

class Canvas {
  constructor(width, height, background) {
    this.width = width;
    this.height = height;
    this.pixels = new Array(width * height).fill(background);
  }
  set(x, y, colour) {
    if (x >= 0 && y >= 0 && x < this.width && y < this.height) this.pixels[y * this.width + x] = colour;
  }
  box(x0, y0, x1, y1, colour) {
    for (let y = y0; y <= y1; ++y) for (let x = x0; x <= x1; ++x) this.set(x, y, colour);
  }
  frame(x0, y0, x1, y1, colour) {
    for (let x = x0; x <= x1; ++x) this.set(x, y0, colour), this.set(x, y1, colour);
    for (let y = y0; y <= y1; ++y) this.set(x0, y, colour), this.set(x1, y, colour);
  }
  line(x0, y0, x1, y1, colour) {
    const steps = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)), d = Math.max(steps, 1);
    for (let i = 0; i <= steps; ++i)
      this.set(x0 + Math.trunc(((x1 - x0) * i) / d), y0 + Math.trunc(((y1 - y0) * i) / d), colour);
  }
  // Pixels whose centres lie within [inner, outer] of (cx, cy), in half pixels.
  ring(cx2, cy2, inner2, outer2, colour, yLimit2 = 1 << 20) {
    for (let y = 0; y < this.height; ++y)
      for (let x = 0; x < this.width; ++x) {
        const dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2, d = dx * dx + dy * dy;
        if (d >= inner2 * inner2 && d <= outer2 * outer2 && 2 * y + 1 <= yLimit2) this.set(x, y, colour);
      }
  }
  // An offscreen canvas of the picture.
  toImage() {
    const image = new OffscreenCanvas(this.width, this.height);
    const context = image.getContext('2d');
    const data = context.createImageData(this.width, this.height);
    this.pixels.forEach((name, i) => {
      data.data.set([...palette[name], 255], 4 * i);
    });
    context.putImageData(data, 0, 0);
    return image;
  }
}

// Source i as a coloured disc with its number, silver in the corners.
export function sourceSprite(source) {
  const canvas = new Canvas(20, 20, 'silver');
  const colour = sourceColours[source];
  canvas.ring(20, 20, 0, 19, 'black');
  canvas.ring(20, 20, 0, 16, colour);
  const ink = colour === 'blue' || colour === 'olive' || colour === 'teal' ? 'white' : 'black';
  for (let row = 0; row < 5; ++row)
    for (let column = 0; column < 3; ++column)
      if (digits[source][row][column] === '#') canvas.box(7 + 2 * column, 5 + 2 * row, 8 + 2 * column, 6 + 2 * row, ink);
  return canvas.toImage();
}

function speakersGlyph() {
  const g = new Canvas(16, 16, 'silver');
  g.box(2, 6, 4, 9, 'black');
  for (let x = 5; x <= 8; ++x) g.line(x, 6 - (x - 4), x, 9 + (x - 4), 'black');
  g.ring(19, 16, 9, 11, 'blue');
  g.ring(19, 16, 13, 15, 'blue');
  for (let y = 0; y < 16; ++y) for (let x = 0; x <= 9; ++x) if (g.pixels[y * 16 + x] === 'blue') g.pixels[y * 16 + x] = 'silver';
  return g;
}

function headphonesGlyph() {
  const g = new Canvas(16, 16, 'silver');
  g.ring(16, 20, 11, 14, 'black', 20);
  g.box(1, 9, 4, 14, 'navy');
  g.box(11, 9, 14, 14, 'navy');
  return g;
}

function roomGlyph(room) {
  const g = new Canvas(16, 16, 'silver');
  const half = 3 + 2 * room;
  g.frame(8 - half, 8 - half, 7 + half, 7 + half, 'black');
  g.box(7, 7, 8, 8, 'red');
  return g;
}

// The speaker of the speakers glyph, with its waves while the sound is on
// and a red cross while it is off.
function soundGlyph(on) {
  const g = speakersGlyph();
  if (!on) {
    for (let y = 0; y < 16; ++y) for (let x = 10; x < 16; ++x) g.set(x, y, 'silver');
    for (let t = 0; t < 2; ++t) g.line(10 + t, 5, 15 + t - 1, 10, 'red'), g.line(10 + t, 10, 15 + t - 1, 5, 'red');
  }
  return g;
}

export const glyphs = {
  speakers: () => speakersGlyph().toImage(),
  headphones: () => headphonesGlyph().toImage(),
  small: () => roomGlyph(0).toImage(),
  medium: () => roomGlyph(1).toImage(),
  large: () => roomGlyph(2).toImage(),
  soundOn: () => soundGlyph(true).toImage(),
  soundOff: () => soundGlyph(false).toImage(),
};
