// The page joins a battle hosted by a desktop program through a WebSocket
// bridge and plays it to its end, in real time: "2 Player", the host's
// name typed, Join; the launcher starts the game once the host has
// greeted; the title pages skipped, START (ready) on the options screen,
// then every piece dropped at once until one side has lost, and the host
// leaves. Writes the page's replay of the battle to OUT/page.vxr.
//   node join.mjs WEB_DIR BRIDGE_URL OUT
import { sleep } from '../../web/driver.mjs';
import { openTwoPlayer, waitState, readyForBattle, dropUntilTheEnd, withPage, keepBattleReplay } from './page.mjs';

const [webDir, bridge, out] = process.argv.slice(2);

await withPage(webDir, out, async (b, url) => {
  const at = await openTwoPlayer(b, `${url}?bridge=${encodeURIComponent(bridge)}`);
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
  console.log(`ok: the battle ended (${end.screen}), the page kept ${await keepBattleReplay(b, out)}`);
});
