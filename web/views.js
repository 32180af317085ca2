// The Top, Back and Side views as the show lays them out and draws them: a
// light grey canvas with the room as a black square, the listener's head in
// the centre, the view's name at the top right and the sources as numbered
// discs (half size in the Back and Side views); the show's hit test, drag
// clamping and mapping between pixels and metres.
import { sourceSprite } from './art.js';

export const sourceCount = 8;
// The views show ±viewExtent/2 metres around the listener.
export const viewExtent = 10;
const half = viewExtent / 2;

const sprites = Array.from({ length: sourceCount }, (_, i) => sourceSprite(i));

// One screen coordinate of a metre value: centre + sign · r · metres / 5.
const toPixel = (centre, radius, metres, sign) => Math.floor(centre + (sign * radius * metres) / half + 0.5);
const toMetres = (pixel, centre, radius) => (half * (pixel - centre)) / radius;

function polygon(context, anchorX, anchorY, points) {
  context.beginPath();
  points.forEach(([x, y], i) => (i ? context.lineTo : context.moveTo).call(context, anchorX + x + 0.5, anchorY + y + 0.5));
  context.closePath();
  context.fill();
  context.stroke();
}

// Ellipse in the bounding box (left, top) .. (right, bottom), as GDI draws it.
function ellipse(context, left, top, right, bottom) {
  context.beginPath();
  context.ellipse((left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2, 0, 0, 2 * Math.PI);
  context.fill();
}

class View {
  constructor(canvas, name, labelInset, spriteScale) {
    this.canvas = canvas;
    this.name = name;
    this.labelInset = labelInset;
    this.spriteScale = spriteScale;
    this.points = Array.from({ length: sourceCount }, () => ({ x: 0, y: 0 }));
    this.resize(canvas.clientWidth, canvas.clientHeight);
  }

  resize(width, height) {
    this.width = this.canvas.width = Math.max(width, 1);
    this.height = this.canvas.height = Math.max(height, 1);
    this.centreX = Math.trunc(this.width / 2);
    this.centreY = Math.trunc(this.height / 2);
    this.radius = Math.trunc(Math.min(this.width, this.height) / 2) - 25;
  }

  // The view's pixel under a point of the page, and back: the client area
  // lies within the view's border, as a child window's does.
  fromClient(clientX, clientY) {
    const box = this.canvas.getBoundingClientRect();
    return [Math.round(clientX - box.left - this.canvas.clientLeft), Math.round(clientY - box.top - this.canvas.clientTop)];
  }
  toClient({ x, y }) {
    const box = this.canvas.getBoundingClientRect();
    return [box.left + this.canvas.clientLeft + x, box.top + this.canvas.clientTop + y];
  }

  // Half the size of a disc on this view, for clamping drags.
  get spriteHalf() {
    return 10 * this.spriteScale;
  }

  moveSprite(source, point) {
    this.points[source] = this.metresToPixel(point);
  }

  // The source nearest (x, y), within 100 pixels; -1 when none is.
  hitTest(x, y) {
    let nearest = -1, best = 100;
    this.points.forEach((p, i) => {
      const distance = Math.hypot(p.x - x, p.y - y);
      if (distance < best) (best = distance), (nearest = i);
    });
    return nearest;
  }

  roomHalf(roomSize) {
    return Math.floor((roomSize / viewExtent) * this.radius + 0.5);
  }

  isOutsideRoom(source, roomSize) {
    const p = this.points[source], h = this.roomHalf(roomSize);
    return Math.abs(p.x - this.centreX) > h || Math.abs(p.y - this.centreY) > h;
  }

  // The pointer held inside the view by half a disc, as the show clamps it.
  clamp(x, y) {
    const h = this.spriteHalf;
    return [Math.min(Math.max(x, h), this.width - h), Math.min(Math.max(y, h), this.height - h)];
  }

  draw(roomSize) {
    const c = this.canvas.getContext('2d');
    c.imageSmoothingEnabled = false;
    c.fillStyle = 'rgb(210, 210, 210)';
    c.fillRect(0, 0, this.width, this.height);
    const h = this.roomHalf(roomSize);
    c.strokeStyle = 'black';
    c.lineWidth = 1;
    c.strokeRect(this.centreX - h + 0.5, this.centreY - h + 0.5, 2 * h - 1, 2 * h - 1);
    c.fillStyle = 'black';
    this.drawListener(c, this.centreX, this.centreY);
    c.font = '18px Arial, "Liberation Sans", sans-serif';
    c.textAlign = 'center';
    c.textBaseline = 'top';
    c.fillText(this.name, this.width - this.labelInset, 6);
    // Source 8 first, so that source 1 lies on top.
    for (let i = sourceCount - 1; i >= 0; --i) {
      const { x, y } = this.points[i], size = 20 * this.spriteScale;
      c.drawImage(sprites[i], Math.trunc(x - size / 2), Math.trunc(y - size / 2), size, size);
    }
  }
}

// From above: x right, y up the screen.
export class TopView extends View {
  constructor(canvas) {
    super(canvas, 'Top View', 40, 1);
  }
  drawListener(c, cx, cy) {
    ellipse(c, cx - 20, cy - 20, cx + 20, cy + 20);
    polygon(c, cx - 20, cy, [[3, -3], [-3, -8], [-4, 8], [3, 0]]);
    polygon(c, cx + 20, cy, [[-3, -3], [2, -8], [3, 8], [-3, 0]]);
    polygon(c, cx, cy - 20, [[-6, 2], [-2, -7], [2, -7], [6, 2]]);
  }
  pixelToMetres(x, y) {
    return [toMetres(x, this.centreX, this.radius), -toMetres(y, this.centreY, this.radius), 0];
  }
  metresToPixel([x, y]) {
    return { x: toPixel(this.centreX, this.radius, x, 1), y: toPixel(this.centreY, this.radius, y, -1) };
  }
  dragPoint(current, x, y) {
    const p = this.pixelToMetres(x, y);
    return [p[0], p[1], current[2]];
  }
}

// From behind: x right, z up.
export class BackView extends View {
  constructor(canvas) {
    super(canvas, 'Back View', 50, 0.5);
  }
  drawListener(c, cx, cy) {
    ellipse(c, cx - 12, cy - 16, cx + 12, cy + 16);
    polygon(c, cx - 12, cy, [[2, -2], [-4, -3], [-3, 4], [1, 4]]);
    polygon(c, cx + 12, cy, [[-2, -2], [3, -3], [2, 4], [-2, 4]]);
  }
  pixelToMetres(x, y) {
    return [toMetres(x, this.centreX, this.radius), 0, -toMetres(y, this.centreY, this.radius)];
  }
  metresToPixel([x, , z]) {
    return { x: toPixel(this.centreX, this.radius, x, 1), y: toPixel(this.centreY, this.radius, z, -1) };
  }
  dragPoint(current, x, y) {
    const p = this.pixelToMetres(x, y);
    return [p[0], current[1], p[2]];
  }
}

// From the listener's left: the front points left, z up.
export class SideView extends View {
  constructor(canvas) {
    super(canvas, 'Side View', 50, 0.5);
  }
  drawListener(c, cx, cy) {
    ellipse(c, cx - 12, cy - 16, cx + 12, cy + 16);
    polygon(c, cx - 12, cy, [[2, -2], [-2, -2], [-4, 4], [2, 3]]);
  }
  pixelToMetres(x, y) {
    return [0, -toMetres(x, this.centreX, this.radius), -toMetres(y, this.centreY, this.radius)];
  }
  metresToPixel([, y, z]) {
    return { x: toPixel(this.centreX, this.radius, y, -1), y: toPixel(this.centreY, this.radius, z, -1) };
  }
  dragPoint(current, x, y) {
    const p = this.pixelToMetres(x, y);
    return [current[0], p[1], p[2]];
  }
}
