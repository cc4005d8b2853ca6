// vs Computer inside the page, in real time: "2 Player", the strength
// chosen, vs Computer; the computer's copy of the game joins inside the
// page and the battle starts; the title pages skipped, START (ready), then
// the page's pieces dropped at once until one side has lost. The page's
// replay of the battle is written to OUT/page.vxr. With "start" after OUT
// it stops once the battle game runs against the strength asked for.
//   node computer.mjs WEB_DIR STRENGTH OUT [start]
import { sleep } from '../../web/driver.mjs';
import { openTwoPlayer, waitState, readyForBattle, dropUntilTheEnd, withPage, keepBattleReplay } from './page.mjs';

const [webDir, strength, out, only] = process.argv.slice(2);

await withPage(webDir, out, async (b, url) => {
  const at = await openTwoPlayer(b, url);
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
    const name = await keepBattleReplay(b, out);
    console.log(`ok: a battle against strength ${strength} in the page ended (${end.screen}), kept as ${name}`);
  }
});
