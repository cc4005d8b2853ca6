// A scripted mode A game in the page, in headless Chromium: the click that
// lets sound play, both title pages skipped with Space, START clicked with
// the pointer the options screen draws, a few moves with the arrow keys,
// screenshots at fixed ticks of the game, the pause when the page is
// hidden, Escape twice to end it. The page
// runs stepped (?step): the test advances the ticks, so every picture
// belongs to a known tick. Writes OUT/shot-N.png, OUT/shots.txt ("TICKS
// FILE" lines) and OUT/game.vxr, the replay the page kept.
//   node play.mjs WEB_DIR OUT
import fs from 'node:fs';
import path from 'node:path';
import { Browser, serve } from '../../web/driver.mjs';
import { pageState, step, stepUntil, holdKey, replaysInPage, openStepped, toOptions, startGame, quitGame } from './page.mjs';

const [webDir, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const server = await serve(webDir);
const b = await Browser.launch();
try {
  await openStepped(b, server.url);
  const at = await toOptions(b);
  await startGame(b, at);

  const shots = [];
  const shoot = async () => {
    const s = await pageState(b);
    const file = path.join(out, `shot-${shots.length + 1}.png`);
    fs.writeFileSync(file, await b.screenshot());
    shots.push(`${s.gameTicks} ${file}`);
  };
  await shoot();
  const moves = ['Left', 'Left', 'Right', 'Down', 'Up', 'Left', 'Down', 'Right', 'Right', 'Down', 'Up', 'Up'];
  for (let i = 0; i < moves.length; ++i) {
    await holdKey(b, moves[i], 5, 9);
    if (i % 4 === 3) await shoot();
  }
  const played = await pageState(b);
  if (played.screen !== 'maingame') throw new Error('the game ended while it was played: ' + JSON.stringify(played));

  // The page is hidden: the game pauses at once; P goes on with it.
  await b.eval(`Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'))`);
  const hidden = await pageState(b);
  if (hidden.phase !== 'pause') throw new Error('hiding the page does not pause the game: ' + JSON.stringify(hidden));
  await b.eval(`delete document.hidden; document.dispatchEvent(new Event('visibilitychange'))`);
  await step(b, 20);
  await holdKey(b, 'P');
  await stepUntil(b, (s) => s.phase === 'move', 'the game going on after the pause', 50);

  // A score of 0 goes back to options.
  await quitGame(b);
  await stepUntil(b, (s) => s.screen === 'options', 'the options screen after the game', 3000);
  fs.writeFileSync(path.join(out, 'shots.txt'), shots.join('\n') + '\n');

  const replays = await replaysInPage(b);
  if (replays.length !== 1) throw new Error(`the page kept ${replays.length} replays, not 1`);
  fs.writeFileSync(path.join(out, 'game.vxr'), Buffer.from(replays[0].base64, 'base64'));
  console.log(`ok: ${shots.length} screenshots, replay ${replays[0].name}`);
} catch (e) {
  console.log(b.console.slice(-20).join('\n'));
  throw e;
} finally {
  await b.close();
  server.stop();
}
