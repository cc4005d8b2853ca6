// vs Computer inside the page, in real time: "2 Player", the strength
// chosen, vs Computer; the computer's copy of the game joins inside the
// page and the battle starts; the title pages skipped, START (ready), then
// the page's pieces dropped at once until one side has lost. The page's
// replay of the battle is written to OUT/page.vxr. With "start" after OUT
// it stops once the battle game runs against the strength asked for.
//   node computer.mjs WEB_DIR STRENGTH OUT [start]
import fs from 'node:fs';
import path from 'node:path';
import { Browser, serve, sleep } from '../../web/driver.mjs';
import { canvasAt, replaysInPage, waitState, readyForBattle, dropUntilTheEnd } from './page.mjs';

const [webDir, strength, out, only] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });

const server = await serve(webDir);
const b = await Browser.launch();
try {
  await b.open(server.url);
  await b.waitFor('typeof Module !== "undefined" && Module.calledRun', 'the page to start', 30000);
  await waitState(b, (s) => s.window === 'launcher', 'the launcher', 10);
  const at = await canvasAt(b);
  await sleep(300);
  await b.click(...at(209, 39));                       // "2 Player"
  await sleep(300);
  await b.click(...at(4 + 278 + 20, 92 + 94 + 12));    // the strength list
  await sleep(300);
  // The list opens above its box (there is no room below), 18 pixels a row.
  await b.click(...at(250, 124 + (Number(strength) - 1) * 18));
  await sleep(300);
  await b.click(...at(4 + 165 + 55, 92 + 94 + 12));    // vs Computer
  await waitState(b, (s) => s.window === 'game' && s.battle, 'the battle to start', 30);

  const game = await readyForBattle(b);
  if (game.opponentStrength !== Number(strength))
    throw new Error(`the computer plays at strength ${game.opponentStrength}, not ${strength}`);
  if (only === 'start') {
    console.log(`ok: a battle against strength ${strength} runs in the page`);
  } else {
    const end = await dropUntilTheEnd(b);
    const replays = (await replaysInPage(b)).filter((r) => r.name.includes('battle'));
    if (replays.length !== 1) throw new Error(`the page kept ${replays.length} battle replays, not 1`);
    fs.writeFileSync(path.join(out, 'page.vxr'), Buffer.from(replays[0].base64, 'base64'));
    console.log(`ok: a battle against strength ${strength} in the page ended (${end.screen}), kept as ${replays[0].name}`);
  }
} catch (e) {
  console.log(b.console.slice(-30).join('\n'));
  fs.writeFileSync(path.join(out, 'failed.png'), await b.screenshot().catch(() => Buffer.alloc(0)));
  throw e;
} finally {
  await b.close();
  server.stop();
}
