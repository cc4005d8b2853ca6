// Sound in the page: the browser lets none play before the player's first
// click (the launcher's START); after it the audio context runs, and during
// the title tune what reaches the speakers is not silence. An
// analyser is put beside the speakers before the page's own script runs.
//   node sound.mjs WEB_DIR
import { Browser, serve, sleep } from '../../web/driver.mjs';
import { pageState, step, clickAt, canvasAt, openStepped, LAUNCHER_START } from './page.mjs';

const TAP = `(() => {
  window.__vxContexts = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (dest, ...rest) {
    if (dest instanceof AudioDestinationNode) {
      const ctx = dest.context;
      if (!ctx.__vxAnalyser) {
        ctx.__vxAnalyser = ctx.createAnalyser();
        ctx.__vxAnalyser.fftSize = 2048;
        window.__vxContexts.push(ctx);
      }
      connect.call(this, ctx.__vxAnalyser);
    }
    return connect.call(this, dest, ...rest);
  };
})()`;

// The loudest sample the analysers hold now.
const PEAK = `(() => {
  let peak = 0;
  for (const ctx of window.__vxContexts) {
    const a = new Float32Array(ctx.__vxAnalyser.fftSize);
    ctx.__vxAnalyser.getFloatTimeDomainData(a);
    for (let i = 0; i < a.length; ++i) peak = Math.max(peak, Math.abs(a[i]));
  }
  return peak;
})()`;
const STATES = `window.__vxContexts.map((c) => c.state).join(',')`;

const [webDir] = process.argv.slice(2);
const server = await serve(webDir);
const b = await Browser.launch();
try {
  await b.page('Page.addScriptToEvaluateOnNewDocument', { source: TAP });
  await openStepped(b, server.url);
  await step(b, 50);
  await sleep(300);
  const before = await b.eval(STATES);
  if (before.includes('running')) throw new Error(`sound runs before any click: ${before}`);

  // The launcher's START is the first click; the title tune follows.
  await clickAt(b, await canvasAt(b), ...LAUNCHER_START);
  // The title tune plays from the title's start; the audio runs on the
  // browser's clock, the ticks on the test's.
  let peak = 0;
  for (let i = 0; i < 40 && !(peak >= 0.01); ++i) {
    await step(b, 5);
    await sleep(100);
    peak = Number(await b.eval(PEAK));
  }
  const after = await b.eval(STATES);
  const s = await pageState(b);
  if (!after.split(',').includes('running')) throw new Error(`the audio context does not run after the click: ${after}`);
  if (!(peak >= 0.01)) throw new Error(`silence during the title tune (peak ${peak}, screen ${s.screen})`);
  console.log(`ok: before the click [${before}]; after it ${after}, peak ${Number(peak).toFixed(3)} on the ${s.screen} screen`);
} catch (e) {
  console.log(b.console.slice(-20).join('\n'));
  throw e;
} finally {
  await b.close();
  server.stop();
}
