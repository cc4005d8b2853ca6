// A scripted mode A game in the page, in headless Chromium: the click that
// lets sound play, both title pages skipped with Space, START clicked with
// the pointer the options screen draws, a few moves with the arrow keys,
// screenshots at fixed ticks of the game, Escape twice to end it. The page
// runs stepped (?step): the test advances the ticks, so every picture
// belongs to a known tick. Writes OUT/shot-N.png, OUT/shots.txt ("TICKS
// FILE" lines) and OUT/game.vxr, the replay the page kept.
//   node play.mjs WEB_DIR OUT
import fs from 'node:fs';
import path from 'node:path';
import { Browser, serve } from '../../web/driver.mjs';
import { pageState, step, stepUntil, hold, holdKey, replaysInPage } from './page.mjs';

const [webDir, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const server = await serve(webDir);
const b = await Browser.launch();
try {
  await b.open(server.url + '?seed=4242&step');
  await b.waitFor('typeof Module !== "undefined" && Module.calledRun', 'the page to start', 30000);
  const box = await b.canvasBox();
  const at = (x, y) => [box.x + x, box.y + y];

  // The options pointer starts at (10, 10) and moves with the mouse: put
  // the mouse there before the options screen, and the two go together.
  await b.move(...at(10, 10));
  await hold(b, () => b.mouseDown(...at(10, 10)), () => b.mouseUp(...at(10, 10)));
  await stepUntil(b, (s) => s.screen === 'titel', 'the title');
  // Each page takes its key only once it is lit: Space until the options.
  for (let tries = 0; (await pageState(b)).screen !== 'options'; ++tries) {
    if (tries === 20) throw new Error('Space does not lead from the title pages to the options screen');
    await step(b, 100);
    await holdKey(b, 'Space');
  }
  await step(b, 150);

  // START, the options screen's button (its middle).
  const start = [411, 559];
  await b.move(...at(...start));
  await step(b, 2);
  const s0 = await pageState(b);
  if (s0.mouse[0] !== start[0] || s0.mouse[1] !== start[1])
    throw new Error(`the options pointer is at ${s0.mouse}, not at START ${start}`);
  await hold(b, () => b.mouseDown(...at(...start)), () => b.mouseUp(...at(...start)));
  await stepUntil(b, (s) => s.screen === 'maingame' && s.phase === 'move', 'the running game', 2000);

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

  // Escape pauses, Escape again ends the game; a score of 0 goes back to options.
  await holdKey(b, 'Escape');
  await step(b, 20);
  await holdKey(b, 'Escape');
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
