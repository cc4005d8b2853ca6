// The web build's figures for docs/PERFORMANCE.md (a report, not a test):
// file sizes raw and gzipped, the time from opening the page to its
// launcher, and the cost of a game pass (one tick and its drawing) in headless
// Chromium over a scripted mode A game.
//   node --experimental-websocket web/measure.mjs [WEB_DIR] [PASSES]
import fs from 'node:fs';
import path from 'node:path';
import { Browser, serve } from './driver.mjs';
import { pageState, step, holdKey, openStepped, toOptions, startGame } from '../tests/web/page.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web');
const passes = Number(process.argv[3] || 3000);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

let raw = 0, packed = 0;
for (const f of ['vendrix.html', 'vendrix.js', 'vendrix.wasm', 'vendrix.data']) {
  const r = fs.statSync(path.join(webDir, f)).size, g = fs.statSync(path.join(webDir, f + '.gz')).size;
  raw += r;
  packed += g;
  console.log(`${f.padEnd(14)} ${mb(r).padStart(9)} raw ${mb(g).padStart(9)} gzipped`);
}
console.log(`${'first visit'.padEnd(14)} ${mb(raw).padStart(9)} raw ${mb(packed).padStart(9)} gzipped`);

const server = await serve(webDir);
const b = await Browser.launch();
try {
  // Page load to the first frame, over a few fresh loads.
  const starts = [];
  for (let i = 0; i < 5; ++i) {
    await b.page('Network.enable');
    await b.page('Network.setCacheDisabled', { cacheDisabled: true });
    const t0 = Date.now();
    await b.open(server.url);
    await b.waitFor('typeof Module !== "undefined" && Module.calledRun && ' +
      'JSON.parse(UTF8ToString(Module._vx_web_state())).window === "launcher"', 'the launcher', 30000);
    starts.push(Date.now() - t0);
  }
  starts.sort((x, y) => x - y);
  console.log(`page load to the launcher: ${starts.join(', ')} ms`);

  // Passes of a running game: one tick and one drawing each, timed inside
  // the page so that the DevTools round trip does not count.
  await openStepped(b, server.url);
  const at = await toOptions(b);
  await startGame(b, at);
  const times = [];
  const keys = ['Left', 'Right', 'Down', 'Up'];
  for (let i = 0; times.length < passes; ++i) {
    if ((await pageState(b)).screen !== 'maingame') break;
    await b.keyDown(keys[i % 4]);
    const t = await b.eval(`(() => { const out = [];
      for (let i = 0; i < 25; ++i) { const t0 = performance.now(); Module._vx_web_step(1); out.push(performance.now() - t0); }
      return out; })()`);
    await b.keyUp(keys[i % 4]);
    times.push(...t);
    await step(b, 1);
  }
  times.sort((x, y) => x - y);
  const q = (p) => times[Math.min(times.length - 1, Math.floor(p * times.length))].toFixed(2);
  console.log(`game passes: ${times.length}, median ${q(0.5)} ms, p99 ${q(0.99)} ms, max ${q(1)} ms`);
  await holdKey(b, 'Escape');
} finally {
  await b.close();
  server.stop();
}
