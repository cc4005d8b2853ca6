// Drives Debian's headless Chromium over its DevTools protocol, for the
// page's tests and measurements: start, open a page, keys and mouse, wait
// for a condition in the page, screenshots. Needs node's WebSocket (node 22,
// or node 20 with --experimental-websocket).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export function findChromium() {
  if (process.env.VENDRIX_CHROMIUM) return process.env.VENDRIX_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch {}
    }
  }
  throw new Error('no chromium on PATH (set VENDRIX_CHROMIUM)');
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Browser {
  static async launch({ width = 900, height = 760 } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vendrix-chromium-'));
    const args = [
      '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // Sound must play in a page nobody has touched but the test's click.
      '--autoplay-policy=document-user-activation-required',
      // A hidden page's timers and frames are what the tests look at.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      `--window-size=${width},${height}`, `--user-data-dir=${profile}`,
      '--remote-debugging-port=0', 'about:blank',
    ];
    // Chromium refuses to start as root without it; nobody else needs it.
    if (process.getuid?.() === 0) args.unshift('--no-sandbox');
    // A process group of its own: Debian's chromium is a script that starts
    // the browser as its child, and all of it goes when the test does.
    const proc = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    const killAll = () => { try { process.kill(-proc.pid, 'SIGKILL'); } catch {} };
    process.on('exit', killAll);
    const wsUrl = await new Promise((resolve, reject) => {
      let err = '';
      const timer = setTimeout(() => reject(new Error('chromium did not start: ' + err.slice(-500))), 30000);
      proc.stderr.on('data', (d) => {
        err += d;
        const m = err.match(/DevTools listening on (ws:\/\/\S+)/);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      proc.on('exit', (code) => reject(new Error(`chromium ended (${code}): ${err.slice(-500)}`)));
    });
    const b = new Browser(proc, profile, killAll);
    await b.connect(wsUrl);
    return b;
  }

  constructor(proc, profile, killAll) {
    this.proc = proc;
    this.killAll = killAll;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
  }

  async connect(url) {
    this.ws = new WebSocket(url);
    await new Promise((resolve, reject) => {
      this.ws.onopen = resolve;
      this.ws.onerror = () => reject(new Error('cannot reach the DevTools socket'));
    });
    this.ws.onmessage = (ev) => {
      const msg = JSON.parse(ev.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(msg.error.message)); else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
    const { targetInfos } = await this.send('Target.getTargets');
    const page = targetInfos.find((t) => t.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
    this.session = sessionId;
    await this.page('Page.enable');
    await this.page('Runtime.enable');
    this.console = [];
    this.listeners.push((m) => {
      if (m.method === 'Runtime.consoleAPICalled')
        this.console.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      if (m.method === 'Runtime.exceptionThrown')
        this.console.push('exception: ' + (m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text));
    });
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.ws.send(JSON.stringify(msg));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  page(method, params = {}) { return this.send(method, params, this.session); }

  async open(url) {
    const loaded = new Promise((r) => {
      const l = (m) => { if (m.method === 'Page.loadEventFired') { this.listeners.splice(this.listeners.indexOf(l), 1); r(); } };
      this.listeners.push(l);
    });
    await this.page('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = new Promise((r) => {
      const l = (m) => { if (m.method === 'Page.loadEventFired') { this.listeners.splice(this.listeners.indexOf(l), 1); r(); } };
      this.listeners.push(l);
    });
    await this.page('Page.reload', { ignoreCache: true });
    await loaded;
  }

  // The value of a JS expression in the page (promises awaited).
  async eval(expression) {
    const r = await this.page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error('in page: ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  }

  // Polls `expression` until it is truthy; its value.
  async waitFor(expression, what, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      let v;
      try { v = await this.eval(expression); } catch { v = undefined; }
      if (v) return v;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}\n${this.console.slice(-20).join('\n')}`);
      await sleep(50);
    }
  }

  // A key held for `ms`: the game reads one input snapshot a 20 ms tick.
  async key(k, ms = 100) {
    await this.keyDown(k);
    await sleep(ms);
    await this.keyUp(k);
  }

  keyDown(k) { return this.page('Input.dispatchKeyEvent', { type: 'keyDown', ...KEYS[k] }); }
  keyUp(k) { return this.page('Input.dispatchKeyEvent', { type: 'keyUp', ...KEYS[k] }); }

  async move(x, y) { await this.page('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y }); }

  mouseDown(x, y) {
    return this.page('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
  }
  mouseUp(x, y) {
    return this.page('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
  }

  // A press held for `ms` at page pixel (x, y).
  async click(x, y, ms = 100) {
    await this.move(x, y);
    await this.mouseDown(x, y);
    await sleep(ms);
    await this.mouseUp(x, y);
  }

  // Where the canvas is on the page.
  canvasBox() {
    return this.eval(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height }; })()`);
  }

  // The canvas as a PNG (a Buffer).
  async screenshot() {
    const b = await this.canvasBox();
    const { data } = await this.page('Page.captureScreenshot', {
      format: 'png', clip: { x: b.x, y: b.y, width: b.w, height: b.h, scale: 1 } });
    return Buffer.from(data, 'base64');
  }

  async close() {
    const ended = new Promise((r) => { if (this.proc.exitCode !== null) r(); else this.proc.on('exit', r); setTimeout(r, 3000); });
    this.send('Browser.close').catch(() => {});
    await ended;
    this.killAll();
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// DevTools key events for the keys the tests press.
function k(key, code, vk) { return { key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk }; }
export const KEYS = {
  Left: k('ArrowLeft', 'ArrowLeft', 37), Right: k('ArrowRight', 'ArrowRight', 39),
  Up: k('ArrowUp', 'ArrowUp', 38), Down: k('ArrowDown', 'ArrowDown', 40),
  Enter: { ...k('Enter', 'Enter', 13), text: '\r' }, Escape: k('Escape', 'Escape', 27),
  Space: { ...k(' ', 'Space', 32), text: ' ' }, Backspace: k('Backspace', 'Backspace', 8),
};
for (const c of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')
  KEYS[c] = { ...k(c.toLowerCase(), 'Key' + c, c.charCodeAt(0)), text: c.toLowerCase() };
for (const c of '0123456789') KEYS[c] = { ...k(c, 'Digit' + c, c.charCodeAt(0)), text: c };
KEYS['.'] = { ...k('.', 'Period', 190), text: '.' };
KEYS['-'] = { ...k('-', 'Minus', 189), text: '-' };
KEYS[':'] = { ...k(':', 'Semicolon', 186), text: ':', modifiers: 8 };  // with Shift
KEYS.Tab = k('Tab', 'Tab', 9);
KEYS.Control = k('Control', 'ControlLeft', 17);

// Starts `node web/serve.mjs FOLDER 0`; resolves to { url, stop }.
export async function serve(folder, root = path.resolve(path.dirname(new URL(import.meta.url).pathname))) {
  const proc = spawn(process.execPath, [path.join(root, 'serve.mjs'), folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  process.on('exit', () => proc.kill('SIGTERM'));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving (http:\/\/\S+)/);
      if (m) resolve(m[1]);
    });
    proc.on('exit', (c) => reject(new Error('server ended: ' + c)));
  });
  return { url, stop: () => proc.kill('SIGTERM') };
}
