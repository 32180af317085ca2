// The mixer's WebAssembly module (build/web/kv95web.wasm) with the few
// system calls it makes, for the page's AudioWorklet and for Node.js alike:
// it needs a clock, somewhere for diagnostics to go, and nothing else.

// The largest file taken as a wave: the module holds it twice while it opens
// it, and its memory ends at 2 GB.
const maxWaveBytes = 256 * 1024 * 1024;
const errorNoMemory = 4;

// An AudioWorklet's scope has no TextDecoder; the library's texts are ASCII.
const text = (bytes) => String.fromCharCode(...bytes);

function systemCalls(memory, log) {
  const now = globalThis.performance ? () => globalThis.performance.now() : () => Date.now();
  const view = () => new DataView(memory().buffer);
  const badDescriptor = 8; // WASI's EBADF: there are no files to read or seek
  return {
    clock_time_get(id, precision, out) {
      view().setBigUint64(out, BigInt(Math.round(now() * 1e6)), true);
      return 0;
    },
    fd_write(fd, iovs, count, writtenAt) {
      const v = view();
      let total = 0, written = '';
      for (let i = 0; i < count; ++i) {
        const at = v.getUint32(iovs + 8 * i, true), length = v.getUint32(iovs + 8 * i + 4, true);
        written += text(new Uint8Array(memory().buffer, at, length));
        total += length;
      }
      if (written) log(written);
      v.setUint32(writtenAt, total, true);
      return 0;
    },
    fd_read: () => badDescriptor,
    fd_seek: () => badDescriptor,
    fd_close: () => 0,
    environ_sizes_get(count, size) {
      view().setUint32(count, 0, true);
      view().setUint32(size, 0, true);
      return 0;
    },
    environ_get: () => 0,
    proc_exit(code) {
      throw new Error(`the mixer stopped (exit ${code})`);
    },
  };
}

// The page's session on a compiled module (WebAssembly.Module).
export class Mixer {
  constructor(module, { log = (text) => console.log(text) } = {}) {
    let memory = null;
    const instance = new WebAssembly.Instance(module, {
      wasi_snapshot_preview1: systemCalls(() => memory, log),
      env: { emscripten_notify_memory_growth() {} },
    });
    memory = instance.exports.memory;
    this.memory = memory;
    this.calls = instance.exports;
    this.calls._initialize();
  }

  // A session of count sources at rate; 0 or the library's error number.
  // math: 0 lets the library choose, 2 floating point, 3 fixed point.
  start(rate, count = 8, math = 0) {
    return this.calls.kv_start(rate, count, math);
  }

  // Mixes frames frames into { left, right, fromMixer }: views of the
  // module's memory, kept from call to call so that the audio thread makes
  // no garbage, and valid until the next call.
  render(frames) {
    const fromMixer = this.calls.kv_render(frames);
    const buffer = this.memory.buffer;
    if (this.out?.buffer !== buffer || this.out.left.length !== frames)
      this.out = {
        buffer,
        left: new Float32Array(buffer, this.calls.kv_output(0), frames),
        right: new Float32Array(buffer, this.calls.kv_output(1), frames),
      };
    this.out.fromMixer = fromMixer;
    return this.out;
  }

  placeSource(source, [x, y, z], inside) {
    this.calls.kv_place_source(source, x, y, z, inside ? 1 : 0);
  }

  placeListener(position, front, up) {
    this.calls.kv_place_listener(...position, ...front, ...up);
  }

  setHeadphones(on) {
    return this.calls.kv_set_headphones(on ? 1 : 0);
  }

  setRoomSize(metres) {
    return this.calls.kv_set_room_size(metres);
  }

  setSound(on) {
    return this.calls.kv_set_sound(on ? 1 : 0);
  }

  // The bytes of a file become source's wave: { error, text }, error 0 when
  // it could be opened, else the library's number and its text.
  loadWave(source, bytes) {
    if (bytes.length > maxWaveBytes) return { error: errorNoMemory, text: this.errorText(errorNoMemory) };
    const at = this.calls.kv_wave_buffer(bytes.length);
    new Uint8Array(this.memory.buffer, at, bytes.length).set(bytes);
    const error = this.calls.kv_load_wave(source);
    return { error, text: error ? this.errorText(error) : '' };
  }

  errorText(number) {
    const at = this.calls.kv_error_text(number);
    const bytes = new Uint8Array(this.memory.buffer, at);
    return text(bytes.subarray(0, bytes.indexOf(0)));
  }

  // Per cent of the time spent mixing since the last call, or -1.
  cpuUsage() {
    return this.calls.kv_cpu_usage();
  }
}
