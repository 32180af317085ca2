// The show page's static server, on 127.0.0.1 only:
//   node web/serve.mjs WASM_DIR [PORT]
// serves the page's files of web/ and the mixer module kv95web.wasm of
// WASM_DIR (the web build's folder) and prints the page's address. The
// worklet design needs no cross-origin isolation (no memory is shared
// between threads); what it needs is the right types, for the module
// scripts and the WebAssembly file, and no stale copy after a rebuild.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const page = dirname(fileURLToPath(import.meta.url));
const [wasmDir, port = '0'] = process.argv.slice(2);
if (!wasmDir) {
  console.error('usage: node serve.mjs WASM_DIR [PORT]');
  process.exit(2);
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};
// The page's own files, and nothing else of the tree.
const pageFile = /^\/[a-z0-9-]+\.(html|css|js)$/;

const server = createServer(async (request, response) => {
  const path = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html');
  const file = path === '/kv95web.wasm' ? join(wasmDir, 'kv95web.wasm') : pageFile.test(path) ? join(page, path) : null;
  try {
    if (!file || (request.method !== 'GET' && request.method !== 'HEAD')) throw Object.assign(new Error(), { code: 'ENOENT' });
    const body = await readFile(file);
    response.writeHead(200, {
      'Content-Type': types[extname(file)],
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch (error) {
    response.writeHead(error.code === 'ENOENT' ? 404 : 500, { 'Content-Type': 'text/plain' });
    response.end(error.code === 'ENOENT' ? 'not found\n' : 'cannot read the file\n');
  }
});

server.listen(Number(port), '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
