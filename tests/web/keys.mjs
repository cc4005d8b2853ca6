// Key binding in the page: on the options screen MOVE-LEFT is clicked and
// A pressed; keys.cfg holds A for it at once. In the game that follows the
// piece moves left by A and no longer by the left arrow. The page then
// keeps keys.cfg by itself (its own sync, not the test's), and after a
// reload the game has read the binding back.
//   node keys.mjs WEB_DIR OUT
import { sleep } from '../../web/driver.mjs';
import { pageState, step, stepUntil, holdKey, openStepped, toOptions, clickOption, startGame,
         withPage } from './page.mjs';

const [webDir, out] = process.argv.slice(2);
const LEFT = 2;                                    // MOVE-LEFT among the eight bindings
const MOVE_LEFT = [150, 213];                      // its item on the options screen
const DEFAULTS = [200, 208, 203, 205, 184, 157, 25, 49];
const BOUND = DEFAULTS.map((c, i) => (i === LEFT ? 30 : c));  // 30: the A key
const cfgOf = (keys) => keys.flatMap((c) => [c >> 8, c & 255]);

const keysCfg = (b) => b.eval(`(() => { try { return Array.from(FS.readFile('/saves/keys.cfg')); }
  catch (e) { return null; } })()`);
const xs = (s) => s.piece.map(([x]) => x);
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

await withPage(webDir, out, async (b, url) => {
  await openStepped(b, url);
  const at = await toOptions(b);
  if (!same((await pageState(b)).keys, DEFAULTS)) throw new Error('a fresh page does not start with the default keys');
  if ((await keysCfg(b)) !== null) throw new Error('a fresh page already has a keys.cfg');

  await clickOption(b, at, ...MOVE_LEFT);
  const waiting = await pageState(b);
  if (waiting.binding !== LEFT) throw new Error('clicking MOVE-LEFT does not wait for a key: ' + JSON.stringify(waiting));
  await holdKey(b, 'A');
  const bound = await pageState(b);
  if (bound.binding !== -1 || !same(bound.keys, BOUND))
    throw new Error('A is not bound to MOVE-LEFT: ' + JSON.stringify(bound));
  const cfg = await keysCfg(b);
  if (!same(cfg, cfgOf(BOUND))) throw new Error(`keys.cfg after the binding is ${cfg}, not ${cfgOf(BOUND)}`);

  // The first piece falls from the top: a move left takes 1 from every x.
  await startGame(b, at);
  await step(b, 10);
  const before = await pageState(b);
  await holdKey(b, 'Left', 8, 2);
  const afterOld = await pageState(b);
  if (!same(xs(afterOld), xs(before)))
    throw new Error(`the left arrow still moves the piece: ${JSON.stringify(before.piece)} -> ${JSON.stringify(afterOld.piece)}`);
  await holdKey(b, 'A', 3, 2);
  const afterNew = await pageState(b);
  if (!xs(afterNew).every((x, i) => x < xs(afterOld)[i]))
    throw new Error(`A does not move the piece left: ${JSON.stringify(afterOld.piece)} -> ${JSON.stringify(afterNew.piece)}`);
  if (afterNew.phase !== 'move') throw new Error('the game is not running any more: ' + JSON.stringify(afterNew));

  // The page writes its saves out a second after they change.
  await sleep(2500);
  await b.reload();
  await b.waitFor('typeof Module !== "undefined" && Module.calledRun', 'the reloaded page', 30000);
  const kept = await keysCfg(b);
  if (!same(kept, cfgOf(BOUND))) throw new Error(`keys.cfg after the reload is ${kept}, not ${cfgOf(BOUND)}`);
  const reread = await stepUntil(b, (s) => s.window === 'launcher', 'the launcher after the reload', 50);
  if (!same(reread.keys, BOUND)) throw new Error('the reloaded game does not use the kept keys: ' + JSON.stringify(reread));
  console.log(`ok: A moves the piece left instead of the left arrow, and keys.cfg ${kept} survived the reload`);
});
