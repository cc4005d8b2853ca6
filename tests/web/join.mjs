// The page joins a battle hosted by a desktop program through a WebSocket
// bridge and plays it to its end, in real time: "2 Player", the host's
// name typed, Join; the launcher starts the game once the host has
// greeted; the title pages skipped, START (ready) on the options screen,
// then every piece dropped at once until one side has lost, and the host
// leaves. Writes the page's replay of the battle to OUT/page.vxr.
//   node join.mjs WEB_DIR BRIDGE_URL OUT
import fs from 'node:fs';
import path from 'node:path';
import { Browser, serve, sleep } from '../../web/driver.mjs';
import { canvasAt, replaysInPage, waitState, readyForBattle, dropUntilTheEnd } from './page.mjs';

const [webDir, bridge, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });

const server = await serve(webDir);
const b = await Browser.launch();
try {
  await b.open(`${server.url}?bridge=${encodeURIComponent(bridge)}`);
  await b.waitFor('typeof Module !== "undefined" && Module.calledRun', 'the page to start', 30000);
  await waitState(b, (s) => s.window === 'launcher', 'the launcher', 10);
  const at = await canvasAt(b);
  await sleep(300);
  await b.click(...at(209, 39));       // "2 Player"
  await sleep(300);
  await b.click(...at(78, 168));       // the name box
  for (let i = 0; i < 12; ++i) await b.key('Backspace', 30);
  for (const c of '127.0.0.1') await b.key(c, 30);
  await sleep(200);
  await b.click(...at(65, 198));       // Join
  await waitState(b, (s) => s.window === 'game' && s.battle, 'the battle to start', 30);

  await readyForBattle(b);
  const end = await dropUntilTheEnd(b);
  // The host sees its side of the game out, then leaves: the page's
  // battle is over once the connection has gone.
  await waitState(b, (s) => s.window === 'over', 'the host leaving after the game', 60);
  const replays = (await replaysInPage(b)).filter((r) => r.name.includes('battle'));
  if (replays.length !== 1) throw new Error(`the page kept ${replays.length} battle replays, not 1`);
  fs.writeFileSync(path.join(out, 'page.vxr'), Buffer.from(replays[0].base64, 'base64'));
  console.log(`ok: the battle ended (${end.screen}), the page kept ${replays[0].name}`);
} catch (e) {
  console.log(b.console.slice(-30).join('\n'));
  fs.writeFileSync(path.join(out, 'failed.png'), await b.screenshot().catch(() => Buffer.alloc(0)));
  throw e;
} finally {
  await b.close();
  server.stop();
}
