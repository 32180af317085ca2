// The page's sound: an AudioContext, started by the first click or key as
// browsers require, whose worklet runs the mixer (mixer-worklet.js). The
// page keeps the whole state of the show and sends every change; the
// worklet answers with the mixer's CPU share, wave results and recordings.

const rate = 44100; // one of the rates the mixer's output stages support

export class Audio {
  constructor({ onCpu, onLog }) {
    this.onCpu = onCpu;
    this.onLog = onLog;
    this.bytes = fetch('kv95web.wasm').then((response) => {
      if (!response.ok) throw new Error(`kv95web.wasm: ${response.status}`);
      return response.arrayBuffer();
    });
    this.bytes.catch(() => {}); // reported when the sound starts
    this.node = null;
    this.pending = new Map(); // answers awaited, by request id
    this.nextId = 1;
    this.state = new Map(); // the latest message of each kind (and source)
  }

  // Creates the context and the worklet once.
  made() {
    if (!this.making) this.making = this.create();
    return this.making;
  }

  // Starts the sound; from a click or a key, as browsers require.
  async start() {
    await this.made();
    if (this.context.state !== 'running') await this.context.resume();
  }

  async create() {
    this.context = new AudioContext({ sampleRate: rate, latencyHint: 'interactive' });
    await this.context.audioWorklet.addModule('mixer-worklet.js');
    const bytes = await this.bytes;
    this.node = new AudioWorkletNode(this.context, 'kv95-mixer', {
      numberOfInputs: 0,
      outputChannelCount: [2],
      processorOptions: { bytes, sources: 8 },
    });
    this.ready = new Promise((resolve) => (this.resolveReady = resolve));
    this.node.port.onmessage = (event) => this.answer(event.data);
    this.node.connect(this.context.destination);
    for (const message of this.state.values()) this.node.port.postMessage(message);
    const started = await this.ready;
    if (started.error) throw new Error(started.text);
  }

  answer(message) {
    if (message.type === 'ready') this.resolveReady(message);
    else if (message.type === 'cpu') this.onCpu(message.percent);
    else if (message.type === 'log') this.onLog(message.text);
    else if (this.pending.has(message.id)) {
      this.pending.get(message.id)(message);
      this.pending.delete(message.id);
    }
  }

  // A change of state, kept to bring a worklet started later up to date.
  send(key, message) {
    this.state.set(key, message);
    if (this.node) this.node.port.postMessage(message);
  }

  // A question to the worklet; a file dropped before any click waits for
  // the sound to start before it is answered.
  async request(message, transfer = []) {
    await this.made();
    const id = this.nextId++;
    const answered = new Promise((resolve) => this.pending.set(id, resolve));
    this.node.port.postMessage({ ...message, id }, transfer);
    return answered;
  }

  placeSource(source, position, inside) {
    this.send(`source${source}`, { type: 'source', source, position, inside });
  }
  placeListener(position, front, up) {
    this.send('listener', { type: 'listener', position, front, up });
  }
  setHeadphones(on) {
    this.send('headphones', { type: 'headphones', on });
  }
  setRoomSize(metres) {
    this.send('room', { type: 'room', metres });
  }
  setSound(on) {
    this.send('sound', { type: 'sound', on });
  }

  // The file's bytes become the source's wave: { error, text } from the mixer.
  loadWave(source, bytes) {
    const copy = bytes.slice(0);
    return this.request({ type: 'wave', source, bytes: copy }, [copy]);
  }

  // The next frames frames the worklet renders, as { left, right }.
  capture(frames) {
    return this.request({ type: 'capture', frames });
  }
}
