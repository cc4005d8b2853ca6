// Saves survive a reload: with a hiscores.dat whose mode A table ends with
// a score of 0, a mode A game quit at once leads to the name entry; ABC is
// typed, the page is reloaded, and the file the page reads back from the
// browser's storage holds ABC at mode A's fifth place, every other byte as
// it was. The replay of that game is still listed after the reload too.
//   node saves.mjs WEB_DIR
import { Browser, serve } from '../../web/driver.mjs';
import { pageState, step, stepUntil, holdKey, replaysInPage, openStepped, toOptions, startGame, quitGame,
         savesWritten } from './page.mjs';

// Three tables of five (score big-endian, three name bytes, a 0), mode A's
// fifth name `name5`, then three line records of 0: 126 bytes.
function hiscores(name5) {
  const bytes = [];
  for (const mode of 'ABC')
    for (const [score, name] of [[20000, 'MoA'], [15000, 'Tor'], [10000, 'vek'], [5000, 'Kal'], [0, 'dru']]) {
      const n = mode === 'A' && score === 0 ? name5 : name;
      bytes.push(score >>> 24 & 255, score >>> 16 & 255, score >>> 8 & 255, score & 255, ...Buffer.from(n), 0);
    }
  bytes.push(0, 0, 0, 0, 0, 0);
  return bytes;
}

const [webDir] = process.argv.slice(2);
const server = await serve(webDir);
const b = await Browser.launch();
try {
  await openStepped(b, server.url);
  await b.eval(`FS.writeFile('/saves/hiscores.dat', new Uint8Array(${JSON.stringify(hiscores('dru'))}))`);
  const at = await toOptions(b);
  await startGame(b, at);
  await quitGame(b);
  await stepUntil(b, (s) => s.screen === 'hiscore', 'the name entry', 1500);
  // Keys typed while the screen fades in are ignored.
  await step(b, 100);
  for (const k of ['A', 'B', 'C']) await holdKey(b, k, 3, 5);
  await stepUntil(b, (s) => s.screen === 'options', 'the options screen after the name', 2000);
  await savesWritten(b);

  await b.reload();
  await b.waitFor('typeof Module !== "undefined" && Module.calledRun', 'the reloaded page', 30000);
  const after = await b.eval(`Array.from(FS.readFile('/saves/hiscores.dat'))`);
  const want = hiscores('ABC');
  if (JSON.stringify(after) !== JSON.stringify(want))
    throw new Error(`hiscores.dat after the reload is not as entered:\n${after}\nwanted\n${want}`);
  const replays = await replaysInPage(b);
  if (replays.length !== 1) throw new Error(`after the reload the page has ${replays.length} replays, not 1`);
  console.log(`ok: ABC at mode A's fifth place and the replay ${replays[0].name} survived the reload`);
  console.log(JSON.stringify(await pageState(b)));
} catch (e) {
  console.log(b.console.slice(-20).join('\n'));
  throw e;
} finally {
  await b.close();
  server.stop();
}
