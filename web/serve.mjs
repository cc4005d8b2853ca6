// Serves the web build on 127.0.0.1: the right types for the page's files,
// and the gzipped copy beside a file (made by the build) to a browser that
// takes gzip, so that the data is not sent raw.
//
//   node web/serve.mjs [FOLDER] [PORT]     (PORT 0 or none: a free one)
//
// Prints "serving http://127.0.0.1:PORT/vendrix.html" once it listens.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const root = path.resolve(process.argv[2] || 'build-web');
const wanted = Number(process.argv[3] || 0);

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.vxr': 'application/octet-stream',
  '.png': 'image/png',
};

// Only files inside the folder, by a plain relative name.
function fileFor(urlPath) {
  let rel;
  try { rel = decodeURIComponent(urlPath.split('?')[0]); } catch { return null; }
  if (rel === '/') rel = '/vendrix.html';
  const full = path.resolve(root, '.' + rel);
  if (full !== root && !full.startsWith(root + path.sep)) return null;
  return full;
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = fileFor(req.url);
  let stat;
  try { stat = file && fs.statSync(file); } catch { stat = null; }
  if (!stat || !stat.isFile()) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    Vary: 'Accept-Encoding',
  };
  let send = file;
  const gz = file + '.gz';
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(gz) &&
      fs.statSync(gz).mtimeMs >= stat.mtimeMs) {
    send = gz;
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = fs.statSync(send).size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') { res.end(); return; }
  fs.createReadStream(send).pipe(res);
});

server.listen(wanted, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/vendrix.html from ${root}`);
});
