// What the web tests ask of the page beyond the browser: the game's state
// (vx_web_state), the ticks of a stepped page (vx_web_step), and the files
// the page keeps.
import { sleep } from '../../web/driver.mjs';

export async function pageState(b) {
  return JSON.parse(await b.eval('UTF8ToString(Module._vx_web_state())'));
}

// `n` ticks of a stepped page.
export async function step(b, n) {
  await b.eval(`Module._vx_web_step(${n})`);
}

// Ticks, a few at a time, until `cond(state)`; fails after `max` ticks.
export async function stepUntil(b, cond, what, max = 1500) {
  for (let done = 0; done <= max; done += 5) {
    const s = await pageState(b);
    if (cond(s)) return s;
    await step(b, 5);
  }
  throw new Error(`no ${what} within ${max} ticks: ${JSON.stringify(await pageState(b))}`);
}

// An input held over `ticks` ticks, then `after` ticks without it: the game
// reads one snapshot a tick.
export async function hold(b, down, up, ticks = 5, after = 5) {
  await down();
  await step(b, ticks);
  await up();
  await step(b, after);
}

export function holdKey(b, key, ticks = 5, after = 5) {
  return hold(b, () => b.keyDown(key), () => b.keyUp(key), ticks, after);
}

// The replays the page keeps, as { name, base64 }.
export function replaysInPage(b) {
  return b.eval(`(() => {
    let names = [];
    try { names = FS.readdir('/saves/replays').filter((n) => n.endsWith('.vxr')).sort(); } catch (e) {}
    return names.map((n) => {
      const bytes = FS.readFile('/saves/replays/' + n);
      let s = '';
      for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return { name: n, base64: btoa(s) };
    });
  })()`);
}

// Waits until the page's saves are in IndexedDB (the page syncs every second).
export async function savesWritten(b) {
  await b.eval('new Promise((r) => FS.syncfs(false, r))');
  await sleep(100);
}
