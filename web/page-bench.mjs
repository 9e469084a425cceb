// The page's benchmark: its download size compressed, and the time from the start of loading
// to the first frame drawn in the system's headless Chromium (software WebGL), over fresh
// page loads with an empty cache. Targets: 1.5 MB compressed, first frame within 1.5 s.
// With --frames, also the frame time in the first run's fight (software WebGL).
//   node web/page-bench.mjs [PAGE_DIR] [--loads N] [--frames]
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { serve } from "./serve.mjs";
import { findChromium, launch } from "./browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const loadsAt = args.indexOf("--loads");
const loads = loadsAt >= 0 ? Number(args.splice(loadsAt, 2)[1]) : 5;
const framesAt = args.indexOf("--frames");
const withFrames = framesAt >= 0 && args.splice(framesAt, 1).length > 0;
const pageDir = args[0] || join(here, "..", "build", "web", "page");
const SIZE_TARGET = 1.5 * 1000 * 1000, FIRST_FRAME_TARGET_MS = 1500;
const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";

let raw = 0, gzip = 0, brotli = 0;
for (const name of readdirSync(pageDir).sort()) {
  const file = join(pageDir, name);
  if (!statSync(file).isFile() || name.endsWith(".log")) continue;
  const bytes = readFileSync(file);
  const g = gzipSync(bytes, { level: 9 }).length;
  const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += bytes.length;
  gzip += g;
  brotli += b;
  console.log(`  ${name.padEnd(12)} ${mb(bytes.length).padStart(9)}  gzip ${mb(g).padStart(9)}  brotli ${mb(b).padStart(9)}`);
}
console.log(`page size: ${mb(raw)}, gzip -9 ${mb(gzip)}, brotli ${mb(brotli)} ` +
            `(target ${mb(SIZE_TARGET)} compressed: ${gzip <= SIZE_TARGET ? "met" : "MISSED"})`);

/// The mean time between the page's frames over two seconds of the first run (its cards
/// taken by key as they come), once the run is five seconds in: the fight's frame time.
async function fightFrameMs(page) {
  const state = () => page.evaluate(() => JSON.parse(Module.ccall("ironbore_state", "string")));
  const started = Date.now();
  let runSince = 0;
  while (Date.now() - started < 120000) {
    const s = await state();
    if (s.cards) await page.keyboard.press("1");
    else if (s.running && s.timeScale > 0 && !runSince) runSince = Date.now();
    if (runSince && Date.now() - runSince > 5000 && s.running && s.timeScale > 0) break;
    await page.waitForTimeout(100);
  }
  return page.evaluate(() => new Promise((done) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (t - times[0] < 2000) requestAnimationFrame(step);
      else done((times[times.length - 1] - times[0]) / (times.length - 1));
    };
    requestAnimationFrame(step);
  }));
}

const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const times = [], readyTimes = [], frameTimes = [];
try {
  for (let i = 0; i < loads; i++) {
    const { context, close } = await launch(findChromium()); // a fresh profile: nothing cached
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(url);
      await page.waitForFunction(() => window.ironboreFirstFrameMs > 0, null, { timeout: 60000 });
      const [ready, first] = await page.evaluate(() => [window.ironboreRuntimeMs, window.ironboreFirstFrameMs]);
      times.push(first);
      readyTimes.push(ready);
      if (withFrames) frameTimes.push(await fightFrameMs(page));
    } finally {
      await close();
    }
  }
} finally {
  server.close();
}
times.sort((a, b) => a - b);
readyTimes.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first frame after ${loads} fresh loads: median ${median.toFixed(0)} ms, fastest ${times[0].toFixed(0)} ms, ` +
            `slowest ${times[times.length - 1].toFixed(0)} ms (target ${FIRST_FRAME_TARGET_MS} ms: ` +
            `${median <= FIRST_FRAME_TARGET_MS ? "met" : "MISSED"}); of that, the module was ready after a ` +
            `median ${readyTimes[Math.floor(readyTimes.length / 2)].toFixed(0)} ms (download, compile, tab lock)`);
if (withFrames)
  console.log(`frame time in the first run's fight: median ${frameTimes.sort((a, b) => a - b)[Math.floor(frameTimes.length / 2)].toFixed(1)} ms ` +
              `over ${frameTimes.length} loads (${frameTimes.map((t) => t.toFixed(1)).join(", ")})`);
