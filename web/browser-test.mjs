// The web build in a real browser: serves build/web/page on the loopback address and drives
// the system's Chromium, headless, as a player on a touch screen would.
//   node web/browser-test.mjs [PAGE_DIR]
// Checks, in order: the page loads without a console error; the first run starts and draws a
// picture that is not blank; a tap on the pause button pauses the run; a level won is in the
// browser's storage and still there after a reload; hiding the tab pauses; a second tab on the
// same save is refused, with the browser's lock manager and without it; a landscape screen
// letterboxes the picture; a browser without WebGL 2 gets a message.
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

/// Waits until the run goes on, taking the first card of any offer on the way (by its key):
/// the run offers cards whenever its level rises.
async function runGoing(page, what) {
  const started = Date.now();
  for (;;) {
    const s = await state(page);
    if (s.cards) await page.keyboard.press("1");
    else if (s.running && s.timeScale > 0 && !s.pauseMenu) return s;
    if (Date.now() - started > WAIT_MS) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(100);
  }
}

/// The state once the predicate holds, or after that many more frames.
async function within(page, frames, predicate) {
  const first = await state(page);
  return until(page, `${frames} frames`, (s) => predicate(s) || s.frames > first.frames + frames);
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

  // The first card, by its number key, lets the run go on; then the pause button is tapped
  // (again if a card offer came up in between and took the tap).
  let paused = null;
  for (let attempt = 0; attempt < 5 && !paused; attempt++) {
    s = await runGoing(page, "the run to go on");
    if (attempt === 0) {
      const audioBefore = await page.evaluate(() => ({ ...window.ironboreTestAudio }));
      const audioAfter = await page
        .waitForFunction((before) => window.ironboreTestAudio.buffers > before + 2 && { ...window.ironboreTestAudio },
                         audioBefore.buffers, { timeout: WAIT_MS })
        .then((handle) => handle.jsonValue())
        .catch(() => page.evaluate(() => window.ironboreTestAudio));
      check("sound streams to the browser's audio", audioAfter.contexts === 1 && audioAfter.buffers > audioBefore.buffers,
            JSON.stringify([audioBefore, audioAfter]));
      s = await runGoing(page, "the run to go on");
    }
    await tapCentre(page, s.pauseButton);
    const after = await within(page, 60, (s) => s.pauseMenu || s.cards);
    if (after.pauseMenu) paused = after;
  }
  check("a tap on the pause button pauses the run", paused && paused.timeScale === 0, JSON.stringify(paused));

  // Escape continues. Hiding the tab pauses the run as its button does; the pause menu is
  // still there when the tab shows again.
  await page.keyboard.press("Escape");
  await until(page, "the pause menu to close", (s) => !s.pauseMenu);
  const setHidden = (hidden) =>
    page.evaluate((hidden) => {
      const now = () => JSON.parse(Module.ccall("ironbore_state", "string"));
      const before = now();
      // Only a run that goes on opens its menu; anything else is merely held still.
      if (hidden && !(before.running && before.timeScale > 0 && !before.pauseMenu)) return null;
      Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
      return now();
    }, hidden);
  let hiddenState = null;
  for (let attempt = 0; attempt < 5 && !hiddenState; attempt++) {
    await runGoing(page, "the run to go on");
    hiddenState = await setHidden(true);
  }
  check("hiding the tab pauses the run", hiddenState && hiddenState.pauseMenu && hiddenState.timeScale === 0,
        JSON.stringify(hiddenState));
  await setHidden(false);
  await page.keyboard.press("Escape");
  await until(page, "the pause menu to close after the tab shows", (s) => !s.pauseMenu);

  // A second finger is no pointer: its tap on the pause button, while the first finger rests
  // on the ground, leaves the run going.
  s = await runGoing(page, "the run to go on");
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
  s = await within(page, 30, (s) => s.pauseMenu);
  check("a second finger's tap is ignored", !s.pauseMenu, JSON.stringify(s));

  // The W key wins the run, which saves the next level.
  await runGoing(page, "the run to go on");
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

  // On a landscape screen the game stays upright between bars.
  await third.setViewportSize({ width: 1280, height: 720 });
  await third.waitForFunction(() => document.getElementById("canvas").getBoundingClientRect().height === innerHeight);
  const stage = await third.locator("#canvas").boundingBox();
  check("a landscape screen letterboxes the portrait picture",
        Math.abs(stage.width / stage.height - 9 / 16) < 0.01 && Math.abs(stage.x + stage.width / 2 - 640) < 1,
        JSON.stringify(stage));
  // A tab whose heartbeat lapsed (hidden long enough for the browser to slow its timers) and
  // whose save another tab took over stops, and says why.
  await third.evaluate(() => localStorage.setItem("ironbore.tab-lock", JSON.stringify({ id: "another tab", at: Date.now() })));
  await third.waitForFunction(() => document.body.classList.contains("stopped"), null, { timeout: WAIT_MS });
  const takenOver = await third.locator("#message").textContent();
  check("a tab whose save another tab took over stops", /already open in another tab/.test(takenOver) &&
        (await third.evaluate(() => window.ironboreStopped === true)), takenOver);
  await third.close();
  await fourth.close();

  // A browser without WebGL 2 gets a message, not a blank page.
  const noWebGL = await context.newPage();
  await noWebGL.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
    };
  });
  await noWebGL.goto(url);
  await noWebGL.waitForFunction(() => document.body.classList.contains("stopped"), null, { timeout: WAIT_MS });
  const noWebGLText = await noWebGL.locator("#message").textContent();
  check("without WebGL 2 the page says so", /needs WebGL 2/.test(noWebGLText) && (await noWebGL.locator("#message").isVisible()),
        noWebGLText);
  await noWebGL.close();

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
