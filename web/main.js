// The show in a page: eight sources around a listener in three views. A
// source dragged into the room plays its looping sound, placed where it
// stands; dragged out of it, it falls silent. The toolbar chooses speakers
// or headphones and the room's size and switches the sound; the arrow keys
// turn and walk the listener; a WAV file dropped on a source (or chosen in
// the toolbar) becomes its sound.
import { glyphs } from './art.js';
import { Audio } from './audio.js';
import { initialOrientation, pitched, positionText, rolled, toListener, toWorld, yawed } from './listener.js';
import { BackView, SideView, sourceCount, TopView, viewExtent } from './views.js';

const roomSizes = { small: 5, medium: 7, large: 10 };
const $ = (id) => document.getElementById(id);

const show = {
  axes: initialOrientation(),
  listener: [0, 0, 0],
  // A row from -5 m to +5 m, 5.1 m in front: outside the room, silent.
  sources: Array.from({ length: sourceCount }, (_, i) => [(i * viewExtent) / 7 - viewExtent / 2, viewExtent / 2 + 0.1, 0]),
  roomSize: roomSizes.medium,
  headphones: false,
  sound: true,
  dragged: null, // { view, source, pointer }
};

const views = [new TopView($('top')), new BackView($('back')), new SideView($('side'))];
const audio = new Audio({
  onCpu: (percent) => percent >= 0 && ($('status-cpu').textContent = `mixer CPU usage=${percent.toFixed(2)}%`),
  onLog: (text) => console.info(text.trimEnd()),
});

const inListenerFrame = (source) => toListener(show.axes, show.listener, show.sources[source]);

function redraw() {
  for (const view of views) {
    for (let i = 0; i < sourceCount; ++i) view.moveSprite(i, inListenerFrame(i));
    view.draw(show.roomSize);
  }
}

// The room rule, judged in the Top view as the show judges it.
function syncSource(source) {
  audio.placeSource(source, show.sources[source], !views[0].isOutsideRoom(source, show.roomSize));
}

function syncAll() {
  redraw();
  for (let i = 0; i < sourceCount; ++i) syncSource(i);
}

function startSound() {
  audio.start().catch((error) => showError(error.message));
}

// Dragging: the show's hit test picks the nearest disc within 100 pixels,
// and the pointer is held inside the view by half a disc.
const pointerPosition = (view, event) => view.fromClient(event.clientX, event.clientY);

function dragTo(view, event) {
  const { source } = show.dragged;
  const [x, y] = view.clamp(...pointerPosition(view, event));
  const point = view.dragPoint(inListenerFrame(source), x, y);
  show.sources[source] = toWorld(show.axes, show.listener, point);
  redraw();
  syncSource(source);
  $('status-position').textContent = positionText(point);
}

for (const view of views) {
  const canvas = view.canvas;
  canvas.addEventListener('pointerdown', (event) => {
    startSound();
    const source = view.hitTest(...pointerPosition(view, event));
    if (source < 0 || show.dragged) return;
    canvas.setPointerCapture(event.pointerId);
    show.dragged = { view, source, pointer: event.pointerId };
    $('status-position').textContent = positionText(inListenerFrame(source));
  });
  canvas.addEventListener('pointermove', (event) => {
    if (show.dragged?.view === view && show.dragged.pointer === event.pointerId) dragTo(view, event);
  });
  const end = (event) => {
    if (show.dragged?.view !== view || show.dragged.pointer !== event.pointerId) return;
    dragTo(view, event);
    show.dragged = null;
    $('status-position').textContent = '';
  };
  canvas.addEventListener('pointerup', end);
  canvas.addEventListener('pointercancel', end);
  // A WAV file dropped on a disc becomes that source's sound.
  canvas.addEventListener('dragover', (event) => {
    event.preventDefault();
    canvas.classList.add('dropping');
  });
  canvas.addEventListener('dragleave', () => canvas.classList.remove('dropping'));
  canvas.addEventListener('drop', (event) => {
    event.preventDefault();
    canvas.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    const source = view.hitTest(...pointerPosition(view, event));
    if (file && source >= 0) loadWave(source, file);
    else if (file) showError('Drop the file on a source.');
  });
}

async function loadWave(source, file) {
  const { error, text } = await audio.loadWave(source, await file.arrayBuffer());
  if (error) showError(text);
  else $('status-help').textContent = `Source ${source + 1}: ${file.name}`;
}

$('wave-file').addEventListener('change', (event) => {
  const file = event.target.files[0];
  if (file) loadWave(Number($('wave-source').value) - 1, file);
  event.target.value = '';
});

function showError(text) {
  $('error-text').textContent = text;
  $('error').hidden = false;
  $('error-ok').focus();
}
$('error-ok').addEventListener('click', () => ($('error').hidden = true));

// The toolbar: radio groups of placement and room size, and the sound switch.
function press(ids, chosen) {
  for (const id of ids) $(id).setAttribute('aria-pressed', String(id === chosen));
}

function glyph(button, name) {
  const image = glyphs[name]();
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  canvas.getContext('2d').drawImage(image, 0, 0);
  button.style.backgroundImage = `url(${canvas.toDataURL()})`;
}

for (const button of document.querySelectorAll('.toolbar button')) glyph(button, button.dataset.glyph);
for (const element of document.querySelectorAll('[data-help]')) {
  element.addEventListener('pointerenter', () => ($('status-help').textContent = element.dataset.help));
}

for (const id of ['speakers', 'headphones'])
  $(id).addEventListener('click', () => {
    show.headphones = id === 'headphones';
    press(['speakers', 'headphones'], id);
    audio.setHeadphones(show.headphones);
    startSound();
  });

for (const id of Object.keys(roomSizes))
  $(id).addEventListener('click', () => {
    show.roomSize = roomSizes[id];
    press(Object.keys(roomSizes), id);
    audio.setRoomSize(show.roomSize);
    syncAll();
    startSound();
  });

$('sound').addEventListener('click', () => {
  show.sound = !show.sound;
  $('sound').setAttribute('aria-pressed', String(show.sound));
  glyph($('sound'), show.sound ? 'soundOn' : 'soundOff');
  audio.setSound(show.sound);
  startSound();
});

// The show's listener keys: the arrows turn (left, right) and walk (up,
// down); Home and End pitch, Page Down and Delete roll.
const turns = {
  ArrowRight: (a) => yawed(a, 5), ArrowLeft: (a) => yawed(a, -5),
  Home: (a) => pitched(a, 5), End: (a) => pitched(a, -5),
  PageDown: (a) => rolled(a, 5), Delete: (a) => rolled(a, -5),
};
const walks = { ArrowUp: 0.1, ArrowDown: -0.1 };

document.addEventListener('keydown', (event) => {
  if (event.target.closest('select, input') || !(event.key in turns || event.key in walks)) return;
  event.preventDefault();
  startSound();
  if (event.key in turns) show.axes = turns[event.key](show.axes);
  else show.listener = toWorld(show.axes, show.listener, [0, walks[event.key], 0]);
  audio.placeListener(show.listener, show.axes.front, show.axes.up);
  syncAll();
});

function layout() {
  for (const view of views) view.resize(view.canvas.clientWidth, view.canvas.clientHeight);
  redraw();
}
new ResizeObserver(layout).observe(document.querySelector('.views'));

audio.setRoomSize(show.roomSize);
audio.setHeadphones(false);
audio.placeListener(show.listener, show.axes.front, show.axes.up);
layout();
syncAll();

// What the page's tests read: the show's state and the rendered frames.
window.kv95 = {
  show,
  views,
  started: () => audio.start(),
  capture: (frames) => audio.capture(frames),
};
