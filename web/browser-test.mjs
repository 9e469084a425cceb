// The web build in a real browser: serves build/web/page on the loopback address and drives
// the system's Chromium, headless, as a player on a touch screen would.
//   node web/browser-test.mjs [PAGE_DIR]
// Checks, in order: the page loads without a console error; the first run starts and draws a
// picture that is not blank; a tap on the pause button pauses the run; a level won is in the
// browser's storage and still there after a reload; hiding the tab pauses; a second tab on the
// same save is refused, with the browser's lock manager and without it.
// Prints "N passed, N failed" last; exits 0 only when every check passed.
import { serve } from "./serve.mjs";
import { findChromium, launch } from "./browser.mjs";
import { fileURLToPath } from "node:url";
import { dirname, join } from "node:path";

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = process.argv[2] || join(here, "..", "build", "web", "page");
const WAIT_MS = 90000; // software WebGL on a loaded 2-core machine is slow, never this slow

const chromiumPath = findChromium();
if (!chromiumPath) {
  console.error("browser-test: no Chromium found (install Debian's chromium, or set IRONBORE_CHROMIUM)");
  process.exit(1);
}

let passed = 0, failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "PASS" : "FAIL"} ${name}${ok || !detail ? "" : ": " + detail}`);
  return ok;
}

const state = (page) => page.evaluate(() => JSON.parse(Module.ccall("ironbore_state", "string")));
async function until(page, what, predicate) {
  const started = Date.now();
  for (;;) {
    const s = await state(page).catch(() => null);
    if (s && predicate(s)) return s;
    if (Date.now() - started > WAIT_MS) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(100);
  }
}

/// What the screen shows, summed up in the page from a screenshot: how many distinct colours
/// (quantised to 4 bits a channel) and the share of the most common one.
async function pictureSummary(page) {
  const png = await page.screenshot({ type: "png" });
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4) {
      const key = ((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const pixels = data.length / 4;
    return { colours: counts.size, commonest: Math.max(...counts.values()) / pixels };
  }, png.toString("base64"));
}

/// The world and level in the saved player record, read from the browser's storage.
const savedLevel = (page) =>
  page.evaluate(() => {
    const record = localStorage.getItem("ironbore.prefs") || "";
    const line = record.split("\n").find((l) => l.startsWith("s\tplayer_data\t"));
    if (!line) return null;
    const text = line.slice("s\tplayer_data\t".length).replace(/\\(.)/g, (_, c) => ({ t: "\t", n: "\n", r: "\r" })[c] || c);
    const player = JSON.parse(text);
    return { world: player.worldIndex, level: player.levelIndex };
  });

async function tapCentre(page, rect) {
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + rect.x + rect.width / 2, box.y + rect.y + rect.height / 2);
}

const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const { context, close } = await launch(chromiumPath);
const problems = [];
try {
  // Counts the sound buffers the page hands to its audio contexts.
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    if (!Real) return;
    window.ironboreTestAudio = { contexts: 0, buffers: 0 };
    window.AudioContext = window.webkitAudioContext = function (...args) {
      const audio = new Real(...args);
      window.ironboreTestAudio.contexts++;
      const create = audio.createBufferSource.bind(audio);
      audio.createBufferSource = () => (window.ironboreTestAudio.buffers++, create());
      return audio;
    };
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on("console", (m) => m.type() === "error" && problems.push(m.text()));
  page.on("pageerror", (e) => problems.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.ironboreFirstFrameMs > 0 || document.body.classList.contains("stopped"),
                             null, { timeout: WAIT_MS });
  const message = await page.locator("#message").textContent();
  check("the page starts the game", !message, message);

  // A fresh save goes straight into the first run; its first card offer holds it still.
  let s = await until(page, "the first run", (s) => s.running && s.frames > 10);
  check("the first run starts", s.scene === "GameScene" && s.running);
  const picture = await pictureSummary(page);
  check("the picture is not blank", picture.colours >= 16 && picture.commonest < 0.9, JSON.stringify(picture));

  // The first card, by its number key, lets the run go on.
  await page.keyboard.press("1");
  s = await until(page, "the run to go on after the card", (s) => s.timeScale > 0 && s.pauseButton);
  const audioBefore = await page.evaluate(() => ({ ...window.ironboreTestAudio }));
  const audioAfter = await page
    .waitForFunction((before) => window.ironboreTestAudio.buffers > before + 2 && { ...window.ironboreTestAudio },
                     audioBefore.buffers, { timeout: WAIT_MS })
    .then((handle) => handle.jsonValue())
    .catch(() => page.evaluate(() => window.ironboreTestAudio));
  check("sound streams to the browser's audio", audioAfter.contexts === 1 && audioAfter.buffers > audioBefore.buffers,
        JSON.stringify([audioBefore, audioAfter]));
  await tapCentre(page, s.pauseButton);
  s = await until(page, "the pause", (s) => s.pauseMenu || s.timeScale === 0);
  check("a tap on the pause button pauses the run", s.pauseMenu && s.timeScale === 0, JSON.stringify(s));

  // Escape continues. Hiding the tab pauses the run as its button does; the pause menu is
  // still there when the tab shows again.
  await page.keyboard.press("Escape");
  await until(page, "the run to continue", (s) => s.timeScale > 0 && !s.pauseMenu);
  const setHidden = (hidden) =>
    page.evaluate((hidden) => {
      Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await setHidden(true);
  s = await state(page);
  check("hiding the tab pauses the run", s.pauseMenu && s.timeScale === 0, JSON.stringify(s));
  await setHidden(false);
  await page.keyboard.press("Escape");
  await until(page, "the run to continue after the tab shows", (s) => s.timeScale > 0 && !s.pauseMenu);

  // A second finger is no pointer: its tap on the pause button, while the first finger rests
  // on the ground, leaves the run going.
  s = await state(page);
  const box = await page.locator("#canvas").boundingBox();
  const rest = { x: box.x + box.width / 2, y: box.y + box.height * 0.6, id: 1 };
  const button = { x: box.x + s.pauseButton.x + s.pauseButton.width / 2,
                   y: box.y + s.pauseButton.y + s.pauseButton.height / 2, id: 2 };
  const cdp = await context.newCDPSession(page);
  const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  await touch("touchStart", [rest]);
  await touch("touchStart", [rest, button]);
  await touch("touchEnd", [rest]);
  await touch("touchEnd", []);
  const framesThen = s.frames;
  s = await until(page, "frames after the two-finger touch", (s) => s.frames > framesThen + 10);
  check("a second finger's tap is ignored", !s.pauseMenu && s.timeScale > 0, JSON.stringify(s));

  // The W key wins the run, which saves the next level.
  await page.keyboard.press("w");
  const started = Date.now();
  let saved = await savedLevel(page);
  while (!(saved && (saved.level > 0 || saved.world > 0)) && Date.now() - started < WAIT_MS) {
    await page.waitForTimeout(200);
    saved = await savedLevel(page);
  }
  check("winning the run saves the next level", saved && saved.level === 1 && saved.world === 0, JSON.stringify(saved));

  await page.reload();
  await page.waitForFunction(() => window.ironboreFirstFrameMs > 0, null, { timeout: WAIT_MS });
  s = await until(page, "the game after the reload", (s) => s.scene === "GameScene" && s.world >= 0);
  check("after a reload the game plays the level reached", s.world === 0 && s.level === 1, JSON.stringify(s));
  const after = await savedLevel(page);
  check("after a reload the save still holds it", after && after.level === 1, JSON.stringify(after));

  const second = await context.newPage();
  await second.goto(url);
  await second.waitForFunction(() => document.body.classList.contains("stopped") || window.ironboreFirstFrameMs > 0,
                               null, { timeout: WAIT_MS });
  const refusal = await second.locator("#message").textContent();
  check("a second tab on the same save is refused", /already open in another tab/.test(refusal), refusal);
  await second.close();
  await page.close();

  // Where the browser has no lock manager (a page on a plain-http address of the local
  // network), the heartbeat in the storage keeps the second tab out instead.
  const withoutLocks = async () => {
    const p = await context.newPage();
    await p.addInitScript(() => Object.defineProperty(navigator, "locks", { value: undefined }));
    p.on("console", (m) => m.type() === "error" && problems.push(m.text()));
    await p.goto(url);
    await p.waitForFunction(() => document.body.classList.contains("stopped") || window.ironboreFirstFrameMs > 0,
                            null, { timeout: WAIT_MS });
    return p;
  };
  const third = await withoutLocks();
  const fourth = await withoutLocks();
  const heartbeat = await third.evaluate(() => localStorage.getItem("ironbore.tab-lock"));
  check("without a lock manager the first tab plays, holding the heartbeat lock",
        !(await third.locator("#message").textContent()) && !!heartbeat, String(heartbeat));
  const refused = await fourth.locator("#message").textContent();
  check("without a lock manager a second tab is refused", /already open in another tab/.test(refused), refused);

  check("no console error", problems.length === 0, problems.join(" | "));
} catch (e) {
  check("the browser session ran to its end", false, e.message);
  if (problems.length) console.log("console errors: " + problems.join(" | "));
} finally {
  await close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
