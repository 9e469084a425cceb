// The page's benchmark: its download size compressed, and the time from the start of loading
// to the first frame drawn in the system's headless Chromium (software WebGL), over fresh
// page loads with an empty cache. Targets: 5 MB compressed, first frame within 3 s.
//   node web/page-bench.mjs [PAGE_DIR] [--loads N]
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
const pageDir = args[0] || join(here, "..", "build", "web", "page");
const SIZE_TARGET = 5 * 1000 * 1000, FIRST_FRAME_TARGET_MS = 3000;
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

const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const times = [], readyTimes = [];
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
