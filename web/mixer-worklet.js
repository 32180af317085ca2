// The mixer in the audio thread: each 128-frame quantum Web Audio asks for
// is mixed right here by the WebAssembly module, so no buffer stands between
// the mixer and the ear and no thread of the page can make it late. The
// page's changes arrive as messages between quanta.
import { Mixer } from './mixer-module.js';

// How often the mixer's CPU share goes to the page, in quanta (about 0.5 s).
const cpuEvery = 172;

class MixerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { bytes, sources } = options.processorOptions;
    this.mixer = new Mixer(new WebAssembly.Module(bytes), { log: (text) => this.port.postMessage({ type: 'log', text }) });
    const error = this.mixer.start(sampleRate, sources);
    this.quanta = 0;
    this.capture = null;
    this.port.onmessage = (event) => this.take(event.data);
    this.port.postMessage({ type: 'ready', error, text: error ? this.mixer.errorText(error) : '' });
  }

  take(message) {
    const m = this.mixer;
    switch (message.type) {
      case 'source':
        m.placeSource(message.source, message.position, message.inside);
        break;
      case 'listener':
        m.placeListener(message.position, message.front, message.up);
        break;
      case 'headphones':
        m.setHeadphones(message.on);
        break;
      case 'room':
        m.setRoomSize(message.metres);
        break;
      case 'sound':
        m.setSound(message.on);
        break;
      case 'wave': {
        const { error, text } = m.loadWave(message.source, new Uint8Array(message.bytes));
        this.port.postMessage({ type: 'wave', id: message.id, source: message.source, error, text });
        break;
      }
      case 'capture':
        this.capture = { id: message.id, left: new Float32Array(message.frames), right: new Float32Array(message.frames), at: 0 };
        break;
    }
  }

  process(inputs, outputs) {
    const out = outputs[0], frames = out[0].length;
    const { left, right } = this.mixer.render(frames);
    out[0].set(left);
    (out[1] || out[0]).set(out[1] ? right : left);
    if (this.capture) this.keep(left, right);
    if (++this.quanta % cpuEvery === 0) this.port.postMessage({ type: 'cpu', percent: this.mixer.cpuUsage() });
    return true;
  }

  // The test hook's recording of what was rendered, sent once it is full.
  keep(left, right) {
    const c = this.capture, n = Math.min(left.length, c.left.length - c.at);
    c.left.set(left.subarray(0, n), c.at);
    c.right.set(right.subarray(0, n), c.at);
    c.at += n;
    if (c.at === c.left.length) {
      this.port.postMessage({ type: 'capture', id: c.id, left: c.left, right: c.right }, [c.left.buffer, c.right.buffer]);
      this.capture = null;
    }
  }
}

registerProcessor('kv95-mixer', MixerProcessor);
