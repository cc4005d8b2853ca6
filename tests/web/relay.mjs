// The page on the launcher's Internet page, through a relay's WebSocket
// port, in real time, as a player: "Internet", the relay's address typed,
// then
//   join CODE        first a code nobody holds, which the relay's refusal
//                    must answer in words with the launcher usable again;
//                    then "Refresh", the one public game on the list
//                    (CODE's) chosen, "Join code";
//   host DEAD_RELAY  first "Host online" through an address where no relay
//                    listens, which must be said in words; then through
//                    the relay, and the code the page shows is written to
//                    OUT/code for the joiner that the test starts;
//   watch CODE       first "Watch code" with a code nobody holds, which
//                    must be said on the launcher; then CODE, and the
//                    watch window follows the battle to its end.
// A battle of the page's own is played to its end (every piece dropped at
// once) and the page's replay written to OUT/page.vxr.
//   node relay.mjs WEB_DIR RELAY_WS_ADDRESS OUT join CODE | host DEAD_RELAY | watch CODE
import fs from 'node:fs';
import path from 'node:path';
import { sleep } from '../../web/driver.mjs';
import { canvasAt, pageState, waitState, readyForBattle, dropUntilTheEnd, withPage, keepBattleReplay } from './page.mjs';

const [webDir, relay, out, what, arg] = process.argv.slice(2);
const t0 = Date.now();
const say = (text) => console.log(`${((Date.now() - t0) / 1000).toFixed(1)} s: ${text}`);

// The Internet page's boxes and buttons, canvas pixels.
const INTERNET = [304, 74];
const RELAY_BOX = [190, 33];
const CODE_BOX = [100, 59];
const HOST_ONLINE = [58, 90];
const JOIN_CODE = [166, 90];
const WATCH_CODE = [274, 90];
const FIRST_LISTED = [100, 133];
const REFRESH = [45, 238];

// Types into a box what the page's state then shows under `field`: all
// selected first (Ctrl+A), replaced, and the box left (Tab), which saves
// the relay's address. A key the page missed is typed again.
async function type(b, at, box, text, field) {
  for (let tries = 0; tries < 3; ++tries) {
    await b.click(...at(...box));
    await sleep(200);
    const ctrlA = { key: 'a', code: 'KeyA', windowsVirtualKeyCode: 65, modifiers: 2 };
    await b.keyDown('Control');
    await b.page('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...ctrlA });
    await sleep(60);
    await b.page('Input.dispatchKeyEvent', { type: 'keyUp', ...ctrlA });
    await b.keyUp('Control');
    await b.key('Backspace', 60);
    for (const c of text) await b.key(c, 40);
    await b.key('Tab', 60);
    await sleep(200);
    // The code box shows what was typed, in the keys' lower case.
    if ((await pageState(b))[field].toUpperCase() === text.toUpperCase()) return;
  }
  throw new Error(`the ${field} box does not take "${text}": ${JSON.stringify(await pageState(b))}`);
}

// The options screen's mode C, which a host picks: its battle ends when
// one side's field is full.
const MODE_C = [630, 323];

async function playToTheEnd(b, first = []) {
  await readyForBattle(b, first);
  say('the battle game runs');
  const end = await dropUntilTheEnd(b);
  // The other side sees its game out, then leaves: the page's battle is
  // over once the connection has gone.
  await waitState(b, (s) => s.window === 'over', 'the other side leaving after the game', 60);
  say(`ok: the battle ended (${end.screen}), the page kept ${await keepBattleReplay(b, out)}`);
}

// A failure the player is told of: the launcher stays usable, nothing hangs.
async function toldOf(b, pattern, what) {
  const s = await waitState(b, (s) => pattern.test(s.status), what, 20);
  if (s.window !== 'launcher') throw new Error(`${what} left the launcher: ${JSON.stringify(s)}`);
  say(`ok: ${what}: "${s.status}"`);
}

await withPage(webDir, out, async (b, url) => {
  await b.open(url);
  await b.waitFor('typeof Module !== "undefined" && Module.calledRun', 'the page to start', 30000);
  await waitState(b, (s) => s.window === 'launcher', 'the launcher', 10);
  const at = await canvasAt(b);
  await sleep(300);
  await b.move(...at(...INTERNET));
  await sleep(100);
  await b.click(...at(...INTERNET));
  await sleep(300);

  if (what === 'host') {
    await type(b, at, RELAY_BOX, arg, 'relay');
    await b.click(...at(...HOST_ONLINE));
    await toldOf(b, /relay .* cannot be reached/, 'no relay there');
    await type(b, at, RELAY_BOX, relay, 'relay');
    await b.click(...at(...HOST_ONLINE));
    const s = await waitState(b, (s) => /^[0-9A-Z]{4}-[0-9A-Z]{4}$/.test(s.code), 'a code from the relay', 20);
    say(`ok: the page hosts as ${s.code} (${s.status})`);
    fs.writeFileSync(path.join(out, 'code'), s.code + '\n');
    await waitState(b, (s) => s.window === 'game' && s.battle, 'the joiner', 60);
    say('the joiner is in');
    return playToTheEnd(b, [MODE_C]);
  }

  await type(b, at, RELAY_BOX, relay, 'relay');
  if (what === 'watch') {
    await type(b, at, CODE_BOX, 'ZZZZ-ZZZZ', 'code');
    await b.click(...at(...WATCH_CODE));
    await toldOf(b, /Cannot watch .*no game has that code/, 'watching a code nobody holds');
    await type(b, at, CODE_BOX, arg, 'code');
    await b.click(...at(...WATCH_CODE));
    await waitState(b, (s) => s.window === 'watch', 'the watch window', 20);
    const s = await waitState(b, (s) => s.watched !== '', 'the end of the watched battle', 180);
    fs.writeFileSync(path.join(out, 'watched.png'), await b.screenshot());
    say(`ok: the page watched the battle to its end: ${s.watched}`);
    return;
  }
  await type(b, at, CODE_BOX, 'ZZZZ-ZZZZ', 'code');
  await b.click(...at(...JOIN_CODE));
  await toldOf(b, /relay says: no game has that code/, 'a code nobody holds');
  await b.click(...at(...REFRESH));
  await waitState(b, (s) => /^1 public game on /.test(s.status), 'the relay\'s list of one game', 20);
  await b.click(...at(...FIRST_LISTED));
  const chosen = await waitState(b, (s) => s.code !== 'ZZZZ-ZZZZ' && s.code !== 'zzzz-zzzz', 'the listed game chosen', 5);
  if (chosen.code !== arg) throw new Error(`the list gave ${chosen.code}, not the host's ${arg}`);
  say(`ok: the host's game chosen from the list: ${chosen.code}`);
  await b.click(...at(...JOIN_CODE));
  await waitState(b, (s) => s.window === 'game' && s.battle, 'the battle to start', 30);
  return playToTheEnd(b);
});
