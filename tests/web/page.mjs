// What the web tests ask of the page beyond the browser: the game's state
// (vx_web_state), the ticks of a stepped page (vx_web_step), and the files
// the page keeps.
import fs from 'node:fs';
import path from 'node:path';
import { Browser, serve, sleep } from '../../web/driver.mjs';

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

// Opens the stepped page with a fixed seed, at its launcher.
export async function openStepped(b, url, seed = 4242, extra = '') {
  await b.open(`${url}?seed=${seed}&step${extra}`);
  await b.waitFor('typeof Module !== "undefined" && Module.calledRun', 'the page to start', 30000);
  await stepUntil(b, (s) => s.window === 'launcher', 'the launcher', 50);
}

// Page coordinates of the canvas as it is now (the launcher's dialog, or
// the game's 800x600).
export async function canvasAt(b) {
  const box = await b.canvasBox();
  return (x, y) => [box.x + x, box.y + y];
}

// A press of the left button held over a few ticks at canvas pixel (x, y).
export function clickAt(b, at, x, y) {
  return hold(b, () => b.mouseDown(...at(x, y)), () => b.mouseUp(...at(x, y)));
}

export const LAUNCHER_START = [145, 26];  // the dialog's START, its middle

// From the launcher's START to the options screen: Space on each title page
// (each takes its key only once it is lit) until the options screen. The
// options pointer starts at (10, 10) and moves with the mouse: the mouse is
// put there first, so that the two go together. The game canvas's `at`.
export async function toOptions(b) {
  // ImGui sees a button pressed only once the pointer has been over it for a frame.
  await b.move(...(await canvasAt(b))(...LAUNCHER_START));
  await step(b, 10);
  await clickAt(b, await canvasAt(b), ...LAUNCHER_START);
  await stepUntil(b, (s) => s.window === 'game' && s.screen === 'titel', 'the title');
  const at = await canvasAt(b);
  await b.move(...at(10, 10));
  await step(b, 2);
  for (let tries = 0; (await pageState(b)).screen !== 'options'; ++tries) {
    if (tries === 20) throw new Error('Space does not lead from the title pages to the options screen');
    await step(b, 100);
    await holdKey(b, 'Space');
  }
  await step(b, 150);
  return at;
}

// Points the options pointer at canvas pixel (x, y) and clicks there.
export async function clickOption(b, at, x, y) {
  await b.move(...at(x, y));
  await step(b, 2);
  const s = await pageState(b);
  if (s.mouse[0] !== x || s.mouse[1] !== y) throw new Error(`the options pointer is at ${s.mouse}, not at ${x},${y}`);
  await clickAt(b, at, x, y);
}

export const START = [411, 559];  // the options screen's START, its middle

// START, then the count-down: the game takes moves from here.
export async function startGame(b, at) {
  await clickOption(b, at, ...START);
  await stepUntil(b, (s) => s.screen === 'maingame' && s.phase === 'move', 'the running game', 2000);
}

// Escape pauses, Escape again ends the game.
export async function quitGame(b) {
  await holdKey(b, 'Escape');
  await step(b, 20);
  await holdKey(b, 'Escape');
}

// --- real time, for the battles (the other side keeps its own clock)

// Polls the page's state until `cond(state)`; fails after `seconds`.
export async function waitState(b, cond, what, seconds) {
  for (const until = Date.now() + seconds * 1000; Date.now() < until; await sleep(100)) {
    const s = await pageState(b);
    if (cond(s)) return s;
  }
  throw new Error(`no ${what} within ${seconds} s: ${JSON.stringify(await pageState(b))}`);
}

// A battle has begun in the game window: the title pages skipped, START
// (ready) on the options screen, until the battle game runs. Its state.
// `first`: options screen pixels clicked before START (a host's mode).
export async function readyForBattle(b, first = []) {
  const at = await canvasAt(b);
  await b.move(...at(10, 10));
  for (let tries = 0; (await pageState(b)).screen !== 'options'; ++tries) {
    if (tries === 30) throw new Error('Space does not lead from the title pages to the options screen');
    await sleep(1000);
    await b.key('Space');
  }
  await sleep(2500);
  for (const p of first) {
    await b.move(...at(...p));
    await sleep(300);
    await b.click(...at(...p));
    await sleep(300);
  }
  await b.move(...at(...START));
  await sleep(300);
  await b.click(...at(...START));
  return waitState(b, (s) => s.screen === 'maingame', 'the battle game', 60);
}

// Every piece straight down until the game is over: the field fills and one
// side loses. A soft drop held over from the last piece keeps the next one
// waiting, so the key is let go now and then. The state after.
export async function dropUntilTheEnd(b, seconds = 240) {
  for (const until = Date.now() + seconds * 1000; Date.now() < until;) {
    await b.key('Down', 700);
    await sleep(60);
    const s = await pageState(b);
    if (s.screen !== 'maingame') return s;
  }
  throw new Error(`the battle game did not end within ${seconds} s: ${JSON.stringify(await pageState(b))}`);
}

// `body(b, url)` against the served page in a fresh browser; on a failure
// the page's last console lines and its canvas (OUT/failed.png) are kept.
export async function withPage(webDir, out, body) {
  fs.mkdirSync(out, { recursive: true });
  const server = await serve(webDir);
  const b = await Browser.launch();
  try {
    await body(b, server.url);
  } catch (e) {
    console.log(b.console.slice(-30).join('\n'));
    fs.writeFileSync(path.join(out, 'failed.png'), await b.screenshot().catch(() => Buffer.alloc(0)));
    throw e;
  } finally {
    await b.close();
    server.stop();
  }
}

// The one battle replay the page kept, written to OUT/page.vxr; its name.
export async function keepBattleReplay(b, out) {
  const replays = (await replaysInPage(b)).filter((r) => r.name.includes('battle'));
  if (replays.length !== 1) throw new Error(`the page kept ${replays.length} battle replays, not 1`);
  fs.writeFileSync(path.join(out, 'page.vxr'), Buffer.from(replays[0].base64, 'base64'));
  return replays[0].name;
}

// The page in real time at its launcher with "2 Player" chosen; the
// launcher canvas's `at`.
export async function openTwoPlayer(b, url) {
  await b.open(url);
  await b.waitFor('typeof Module !== "undefined" && Module.calledRun', 'the page to start', 30000);
  await waitState(b, (s) => s.window === 'launcher', 'the launcher', 10);
  const at = await canvasAt(b);
  await sleep(300);
  await b.click(...at(209, 39));
  await sleep(300);
  return at;
}
