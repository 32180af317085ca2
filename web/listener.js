// The listener's frame as the show keeps it: axes in world coordinates
// (x right, y front, z up), turns about the listener's own axes, and the
// position text of the status line.

const degree = Math.PI / 180;

const add = (a, b) => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
const sub = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const scale = (k, a) => [k * a[0], k * a[1], k * a[2]];
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

export const initialOrientation = () => ({ right: [1, 0, 0], front: [0, 1, 0], up: [0, 0, 1] });

export function toWorld(axes, position, p) {
  return add(position, add(scale(p[0], axes.right), add(scale(p[1], axes.front), scale(p[2], axes.up))));
}

export function toListener(axes, position, w) {
  const d = sub(w, position);
  return [dot(d, axes.right), dot(d, axes.front), dot(d, axes.up)];
}

// a' = c·a − s·b, b' = s·a + c·b: the one rotation every turn is made of.
function rotated(axes, a, b, degrees) {
  const c = Math.cos(degrees * degree), s = Math.sin(degrees * degree);
  return { ...axes, [a]: sub(scale(c, axes[a]), scale(s, axes[b])), [b]: add(scale(s, axes[a]), scale(c, axes[b])) };
}

// Positive degrees turn right (yaw), look up (pitch) and roll right (roll).
export const yawed = (axes, degrees) => rotated(axes, 'right', 'front', degrees);
export const pitched = (axes, degrees) => rotated(axes, 'up', 'front', degrees);
export const rolled = (axes, degrees) => rotated(axes, 'right', 'up', degrees);

// Range, azimuth and elevation of a listener-frame point.
export function polarForm([x, y, z]) {
  const flat = Math.hypot(x, y);
  return { azimuth: Math.atan2(x, y) / degree, range: Math.hypot(flat, z), elevation: Math.atan2(z, flat) / degree };
}

const padded = (text, width) => text.padStart(width);

// "range azimuth elevation", as the status line shows it (%5.2f %4.0f %3.0f).
export function positionText(p) {
  const { range, azimuth, elevation } = polarForm(p);
  const whole = (v) => (Object.is(Math.round(v), -0) ? '-0' : Math.round(v).toFixed(0));
  return `${padded(range.toFixed(2), 5)} ${padded(whole(azimuth), 4)} ${padded(whole(elevation), 3)}`;
}
