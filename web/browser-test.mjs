// The web build in a real browser: serves build/web/page on the loopback address and drives
// the system's Chromium, headless, as a player on a touch screen (and with a mouse) would.
//   node web/browser-test.mjs [PAGE_DIR]
// Checks, in order: the page loads without a console error; the first run starts and draws a
// picture that is not blank; real touches and the mouse take a card; a tap on the pause button
// pauses the run; hiding the tab pauses; a second finger is ignored; a lost WebGL context
// pauses the run and its restore rebuilds the picture, the run going on where it was; a level
// won is in the browser's storage and still there after a reload; the page is installable
// (manifest, icons, service worker); the tutorial's hole lets a tap and a click through and
// nothing beside it, a drill dragged onto another merges (finger and mouse), the world map
// swipes (finger and mouse); the settings export the save and import one, refusing a bad file;
// a save moves from the desktop game to the browser and back unchanged; the event log
// survives reloads; a new build is offered at a menu, never in a run, and replaces the cache;
// a second tab on the same save is refused, with the browser's lock manager and without it; a
// landscape screen letterboxes the picture; a browser without WebGL 2 gets a message; the
// page's options (?seed=, ?demo) work and a bad one is named; with the server stopped the page
// still loads and plays. It prints the page's size, its first frame over fresh loads and from
// the service worker's cache, and the frame time in a fight.
// Prints "N passed, N failed" last; exits 0 only when every check passed.
import { serve } from "./serve.mjs";
import { findChromium, launch } from "./browser.mjs";
import { writeWorker } from "./offline.mjs";
import { fileURLToPath } from "node:url";
import { dirname, join, resolve } from "node:path";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { gzipSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = process.argv[2] || join(here, "..", "build", "web", "page");
const WAIT_MS = 90000; // software WebGL on a loaded 2-core machine is slow, never this slow
const testStarted = Date.now();

const chromiumPath = findChromium();
if (!chromiumPath) {
  console.error("browser-test: no Chromium found (install Debian's chromium, or set IRONBORE_CHROMIUM)");
  process.exit(1);
}
// The desktop game, the other end of a save's move (ctest names it; by hand, the dev build).
const desktop = process.env.IRONBORE_DESKTOP || resolve(here, "..", "build", "dev", "app", "ironbore");

let passed = 0, failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "PASS" : "FAIL"} ${name}${ok || !detail ? "" : ": " + detail}`);
  return ok;
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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

/// Wins the run with the W key (taking any card offer in the way) and waits for its end.
async function winRun(page) {
  const started = Date.now();
  for (;;) {
    const s = await state(page);
    if (s.ended || !s.running) return s;
    if (s.cards) await page.keyboard.press("1");
    else if (s.timeScale > 0 && !s.pauseMenu) await page.keyboard.press("w");
    if (Date.now() - started > WAIT_MS) throw new Error(`timed out waiting for the run to be won; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(300);
  }
}

/// The state once the predicate holds, or after that many more frames.
async function within(page, frames, predicate) {
  const first = await state(page);
  return until(page, `${frames} frames`, (s) => predicate(s) || s.frames > first.frames + frames);
}

const firstFrame = (page) =>
  page.waitForFunction(() => window.ironboreFirstFrameMs > 0 || document.body.classList.contains("stopped"), null,
                       { timeout: WAIT_MS });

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
const notBlank = (p) => p.colours >= 16 && p.commonest < 0.9;

/// The saved player record, read from the browser's storage.
const savedPlayer = (page) =>
  page.evaluate(() => {
    const record = localStorage.getItem("ironbore.prefs") || "";
    const line = record.split("\n").find((l) => l.startsWith("s\tplayer_data\t"));
    if (!line) return null;
    const text = line.slice("s\tplayer_data\t".length).replace(/\\(.)/g, (_, c) => ({ t: "\t", n: "\n", r: "\r" })[c] || c);
    return JSON.parse(text);
  });
const savedLevel = async (page) => {
  const player = await savedPlayer(page);
  return player && { world: player.worldIndex, level: player.levelIndex };
};
const savedRecord = (page) => page.evaluate(() => localStorage.getItem("ironbore.prefs"));

/// Where an object of the game's interface is on the page: the middle of its rectangle.
async function centreOf(page, name) {
  const rect = await page.evaluate((n) => JSON.parse(Module.ccall("ironbore_rect", "string", ["string"], [n])), name);
  if (!rect) throw new Error(`the game has no object "${name}" on screen`);
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + rect.x + rect.width / 2, y: box.y + rect.y + rect.height / 2 };
}


/// Real touches, sent as the touch screen sends them (Chromium's Input.dispatchTouchEvent),
/// and the mouse: a tap or click, and a drag in small steps a few frames apart.
function pointers(page, cdp) {
  const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  const steps = (from, to, n) => Array.from({ length: n }, (_, i) => ({
    x: from.x + ((to.x - from.x) * (i + 1)) / n, y: from.y + ((to.y - from.y) * (i + 1)) / n }));
  // The game's frames, not the clock: a slow machine draws few of them.
  const frames = async (n) => {
    const first = (await state(page)).frames;
    while ((await state(page)).frames < first + n) await page.waitForTimeout(20);
  };
  const gesture = async (down, move, up, from, to) => {
    await down(from);
    await frames(2); // held still for a moment, as a finger or a hand is before it moves
    for (const p of steps(from, to, 10)) {
      await move(p);
      await page.waitForTimeout(40);
    }
    await frames(2);
    await up();
    await frames(2);
  };
  return {
    touch,
    async tap(point) {
      await touch("touchStart", [{ ...point, id: 1 }]);
      await frames(1);
      await touch("touchEnd", []);
      await frames(1);
    },
    drag: (from, to) => gesture((p) => touch("touchStart", [{ ...p, id: 1 }]), (p) => touch("touchMove", [{ ...p, id: 1 }]),
                                () => touch("touchEnd", []), from, to),
    async click(point) {
      await page.mouse.move(point.x, point.y);
      await page.mouse.down();
      await frames(1);
      await page.mouse.up();
      await frames(1);
    },
    mouseDrag: (from, to) => gesture(async (p) => { await page.mouse.move(p.x, p.y); await page.mouse.down(); },
                                     (p) => page.mouse.move(p.x, p.y), () => page.mouse.up(), from, to),
  };
}

/// The desktop game's save tool on a data directory.
function desktopPrefs(dataDir, ...args) {
  return execFileSync(desktop, ["prefs", ...args, "--data-dir", dataDir], {
    encoding: "utf8", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" }, stdio: ["ignore", "pipe", "pipe"] });
}

/// The page's files and their size compressed as the server sends them.
function pageSize(dir) {
  let raw = 0, gzip = 0;
  for (const name of readdirSync(dir)) {
    const file = join(dir, name);
    if (!statSync(file).isFile()) continue;
    const bytes = readFileSync(file);
    raw += bytes.length;
    gzip += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzip };
}

// The page is served from a copy, which the update check changes as a new build would.
const served = mkdtempSync(join(tmpdir(), "ironbore-page-"));
cpSync(pageDir, served, { recursive: true });
const work = mkdtempSync(join(tmpdir(), "ironbore-web-test-"));
const server = await serve(served);
const url = `http://127.0.0.1:${server.address().port}/`;
const { context, close } = await launch(chromiumPath);
const problems = [];
const warnings = [];
const measured = {};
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
  let page = context.pages()[0] || (await context.newPage());
  const watch = (p) => {
    p.on("console", (m) => {
      if (m.type() === "error") problems.push(m.text());
      if (m.type() === "warning") warnings.push(m.text());
    });
    p.on("pageerror", (e) => problems.push(e.message));
  };
  watch(page);
  await page.goto(url);
  await firstFrame(page);
  const message = await page.locator("#message").textContent();
  check("the page starts the game", !message, message);
  let cdp = await context.newCDPSession(page);
  let input = pointers(page, cdp);

  // A fresh save goes straight into the first run; its first card offer holds it still.
  let s = await until(page, "the first run", (s) => s.running && s.frames > 10);
  check("the first run starts", s.scene === "GameScene" && s.running);
  const picture = await pictureSummary(page);
  check("the picture is not blank", notBlank(picture), JSON.stringify(picture));

  // The first offer's card, tapped with a finger; a later one (X adds experience), clicked.
  for (const [how, act] of [["a finger's tap", input.tap], ["a mouse click", input.click]]) {
    if (how === "a mouse click") {
      await runGoing(page, "the run to go on");
      await page.keyboard.press("x");
    }
    await until(page, "a card offer", (s) => s.cards);
    await act(await centreOf(page, "Card0"));
    s = await within(page, 60, (s) => !s.cards && s.timeScale > 0);
    check(`${how} takes a card`, !s.cards && s.timeScale > 0, JSON.stringify(s));
  }

  // The first run teaches the boost once it is charged: everything but the boost button is
  // dimmed, and only a tap inside that hole gets through.
  for (const started = Date.now(); ; await page.waitForTimeout(100)) {
    s = await state(page);
    if (s.cards) await page.keyboard.press("1");
    else if (s.tutorialStep === "UseBoost") break;
    if (Date.now() - started > WAIT_MS) throw new Error(`timed out waiting for the boost tutorial; last state ${JSON.stringify(s)}`);
  }
  await input.tap(await centreOf(page, "PauseButton"));
  s = await within(page, 20, (s) => s.pauseMenu);
  check("in a run, a tap beside the tutorial's hole does nothing", !s.pauseMenu && s.tutorialStep === "UseBoost",
        JSON.stringify(s));
  await input.tap(await centreOf(page, "BoostButton"));
  s = await within(page, 60, (s) => s.tutorialStep !== "UseBoost");
  check("in a run, a tap through the hole uses the boost", s.tutorialStep === "", JSON.stringify(s));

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
    await input.tap(await centreOf(page, "PauseButton"));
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
  await input.touch("touchStart", [rest]);
  await input.touch("touchStart", [rest, button]);
  await input.touch("touchEnd", [rest]);
  await input.touch("touchEnd", []);
  s = await within(page, 30, (s) => s.pauseMenu);
  check("a second finger's tap is ignored", !s.pauseMenu, JSON.stringify(s));

  // The frame time in the first run's fight, on the CPU's WebGL: the mean interval of the
  // browser's animation frames over two seconds.
  await runGoing(page, "the run to go on");
  measured.frameMs = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (t - times[0] < 2000) requestAnimationFrame(step);
      else done((times[times.length - 1] - times[0]) / (times.length - 1));
    };
    requestAnimationFrame(step);
  }));

  // A lost WebGL context pauses the run; once it is back every GPU resource is built again,
  // the picture returns and the run goes on from where it stood.
  s = await runGoing(page, "the run to go on");
  await page.evaluate(() => {
    window.ironboreLoseContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.ironboreLoseContext.loseContext();
  });
  const lost = await until(page, "the context to be lost", (s) => s.contextLost);
  await page.waitForTimeout(500);
  const stillLost = await state(page);
  check("a lost WebGL context pauses the run", lost.pauseMenu && lost.timeScale === 0 &&
        stillLost.gameTime === lost.gameTime && stillLost.frames > lost.frames, JSON.stringify([lost, stillLost]));
  await page.evaluate(() => window.ironboreLoseContext.restoreContext());
  const restored = await until(page, "the context to come back", (s) => !s.contextLost && s.frames > stillLost.frames + 5);
  const restoredPicture = await pictureSummary(page);
  check("a restored context is built again and draws", restored.gpuBuilds === 2 && notBlank(restoredPicture),
        JSON.stringify([restored, restoredPicture]));
  await page.keyboard.press("Escape");
  s = await runGoing(page, "the run to go on after the context came back");
  await page.waitForTimeout(1000);
  const later = await state(page);
  // The train may stand at a block for a while: the game's clock shows that the run goes on.
  check("after the restore the run goes on where it was",
        Math.abs(s.distance - lost.distance) < 0.5 && Math.abs(stillLost.gameTime - lost.gameTime) < 0.05 &&
        later.gameTime > s.gameTime + 0.3 && later.running,
        JSON.stringify([lost, s, later].map((x) => [x.distance, x.gameTime])));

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
  const events = await page.evaluate(() => (localStorage.getItem("ironbore.events") || "").trim().split("\n").filter(Boolean));
  check("the event log survives a reload", events.length >= 2 && events.some((e) => /"level":1/.test(e)), JSON.stringify(events));

  // Installable: the manifest and its icons load, and the service worker (registered after
  // the first load's first picture) now serves the page.
  cdp = await context.newCDPSession(page);
  input = pointers(page, cdp);
  const controlled = await page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
  const installability = await cdp.send("Page.getInstallabilityErrors");
  const manifest = await cdp.send("Page.getAppManifest");
  check("the page is installable: manifest, icons and a service worker",
        controlled && installability.installabilityErrors.length === 0 && manifest.errors.length === 0 && /Ironbore/.test(manifest.data),
        JSON.stringify({ controlled, installability, errors: manifest.errors }));

  // The menus' tutorial: only its hole takes taps. A tap beside it changes nothing, a tap and a
  // click through it work, and its drags merge two drills (a finger) and fit one on a wagon
  // (the mouse).
  await until(page, "the drills tutorial", (s) => s.tutorialStep === "OpenDrills");
  await input.tap(await centreOf(page, "WeaponsTab"));
  s = await within(page, 20, (s) => s.menu !== 0);
  check("a tap beside the tutorial's hole does nothing", s.menu === 0 && s.tutorialStep === "OpenDrills", JSON.stringify(s));
  await input.tap(await centreOf(page, "DrillsTab"));
  s = await within(page, 60, (s) => s.menu === 1 && s.tutorialStep === "BuyDrill");
  check("a tap through the tutorial's hole works", s.menu === 1 && s.tutorialStep === "BuyDrill", JSON.stringify(s));
  await input.click(await centreOf(page, "BuyDrillButton"));
  await page.waitForTimeout(300);
  await input.tap(await centreOf(page, "BuyDrillButton"));
  s = await within(page, 120, (s) => s.tutorialStep === "MergeDrill");
  const bought = await savedPlayer(page);
  check("a click and a tap through the hole buy two drills", s.tutorialStep === "MergeDrill" &&
        bought.inventoryCellsData[0].drillLevel === 1 && bought.inventoryCellsData[1].drillLevel === 1,
        JSON.stringify([s, bought.inventoryCellsData.slice(0, 3)]));
  await input.drag(await centreOf(page, "InventoryCell0"), await centreOf(page, "InventoryCell1"));
  s = await within(page, 120, (s) => s.tutorialStep === "SetDrill");
  const merged = await savedPlayer(page);
  check("a finger's drag of a drill onto an equal one merges them", s.tutorialStep === "SetDrill" &&
        merged.inventoryCellsData[0].drillLevel === 0 && merged.inventoryCellsData[1].drillLevel === 2,
        JSON.stringify([s, merged.inventoryCellsData.slice(0, 3)]));
  await page.waitForTimeout(1000); // the hole moves over to the next step's cells
  await input.mouseDrag(await centreOf(page, "InventoryCell1"), await centreOf(page, "WagonCell0"));
  s = await within(page, 120, (s) => s.tutorialStep !== "SetDrill");
  const placed = await savedPlayer(page);
  check("a mouse drag puts the drill on the wagon", placed.wagonCellsData[0].drillLevel === 2 &&
        placed.inventoryCellsData[1].drillLevel === 0, JSON.stringify([s, placed.wagonCellsData]));

  // The rest of the tutorial is skipped; then a drag with the mouse merges two bought drills.
  for (let i = 0; i < 4; i++) {
    s = await within(page, 120, (s) => s.tutorialStep && s.tutorialStep !== "SetDrill");
    if (!s.tutorialStep || s.tutorialStep === "SetDrill") break;
    await input.tap(await centreOf(page, "SkipTutorial"));
    await page.waitForTimeout(500);
  }
  await page.keyboard.press("g"); // +500 coins
  await input.click(await centreOf(page, "DrillsTab"));
  await until(page, "the drills screen", (s) => s.menu === 1);
  await input.click(await centreOf(page, "BuyDrillButton"));
  await page.waitForTimeout(300);
  await input.click(await centreOf(page, "BuyDrillButton"));
  await page.waitForTimeout(300);
  const before = (await savedPlayer(page)).inventoryCellsData.map((c) => c.drillLevel);
  await input.mouseDrag(await centreOf(page, "InventoryCell0"), await centreOf(page, "InventoryCell1"));
  await page.waitForTimeout(300);
  const afterMouse = (await savedPlayer(page)).inventoryCellsData.map((c) => c.drillLevel);
  check("a mouse drag of a drill onto an equal one merges them",
        before[0] === before[1] && before[0] > 0 && afterMouse[0] === 0 && afterMouse[1] === before[0] + 1,
        JSON.stringify([before, afterMouse]));

  // The world map follows a finger's swipe and the mouse's.
  await input.tap(await centreOf(page, "BattleTab"));
  s = await until(page, "the battle screen", (s) => s.menu === 0 && s.mapPage >= 0);
  const map = await centreOf(page, "WorldMap");
  const pageBefore = s.mapPage;
  await input.drag({ x: map.x + 120, y: map.y }, { x: map.x - 120, y: map.y });
  s = await within(page, 90, (s) => s.mapPage === pageBefore + 1);
  check("a finger's swipe turns the world map's page", s.mapPage === pageBefore + 1, JSON.stringify([pageBefore, s]));
  await page.waitForTimeout(500);
  await input.mouseDrag({ x: map.x - 120, y: map.y }, { x: map.x + 120, y: map.y });
  s = await within(page, 90, (s) => s.mapPage === pageBefore);
  check("a mouse swipe turns it back", s.mapPage === pageBefore, JSON.stringify([pageBefore, s]));

  // The settings export the save as the desktop's save tool would write it.
  await input.tap(await centreOf(page, "SettingsButton"));
  await page.waitForTimeout(300);
  const [download] = await Promise.all([page.waitForEvent("download", { timeout: WAIT_MS }),
                                        centreOf(page, "ExportSaveButton").then((p) => input.tap(p))]);
  const exportedFile = join(work, "exported.json");
  await download.saveAs(exportedFile);
  const exported = JSON.parse(readFileSync(exportedFile, "utf8"));
  const stored = await savedPlayer(page);
  check("the settings export the save", download.suggestedFilename() === "ironbore-save.json" &&
        JSON.parse(exported.player_data).levelIndex === stored.levelIndex && "tutorial_data" in exported,
        JSON.stringify(Object.keys(exported)));

  // A file the save tool would refuse is refused the same way, and nothing is stored.
  const importFile = async (file) => {
    const [chooser] = await Promise.all([page.waitForEvent("filechooser", { timeout: WAIT_MS }),
                                         centreOf(page, "ImportSaveButton").then((p) => input.tap(p))]);
    await chooser.setFiles(file);
  };
  const badFile = join(work, "bad.json");
  writeFileSync(badFile, JSON.stringify({ ...exported, Music: 7, level_upgrade_0: -1 }));
  const recordBefore = await savedRecord(page);
  const warned = warnings.length;
  await importFile(badFile);
  const started2 = Date.now();
  while (!warnings.slice(warned).some((w) => /nothing was imported/.test(w)) && Date.now() - started2 < WAIT_MS)
    await page.waitForTimeout(100);
  const refusals = warnings.slice(warned);
  check("a bad save file is refused entry by entry, and nothing is stored",
        refusals.some((w) => /"Music": a volume must be a number from 0 to 1/.test(w)) &&
        refusals.some((w) => /"level_upgrade_0": an upgrade level/.test(w)) &&
        (await savedRecord(page)) === recordBefore, refusals.join(" | "));

  // A save moves from the desktop game to the browser and back, unchanged.
  let desktopOk = existsSync(desktop);
  if (!check("the desktop game is there for the move of a save", desktopOk,
             `${desktop} is missing: build the dev preset, or set IRONBORE_DESKTOP`)) {
  } else {
    const from = join(work, "desktop-from"), to = join(work, "desktop-to");
    execFileSync(desktop, ["--demo", "--meta", "--runs", "2", "--data-dir", from],
                 { env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" }, stdio: "ignore" });
    const desktopFile = join(work, "desktop.json");
    desktopPrefs(from, "export", desktopFile);
    const desktopDump = desktopPrefs(from, "dump");
    await Promise.all([page.waitForEvent("load", { timeout: WAIT_MS }), importFile(desktopFile)]);
    await firstFrame(page);
    const desktopPlayer = JSON.parse(JSON.parse(desktopDump).player_data);
    s = await until(page, "the game on the imported save", (s) => s.scene === "GameScene" && s.world >= 0);
    check("an imported save replaces the browser's and the game starts on it",
          s.world === desktopPlayer.worldIndex && s.level === desktopPlayer.levelIndex, JSON.stringify([s, desktopPlayer.levelIndex]));
    cdp = await context.newCDPSession(page);
    input = pointers(page, cdp);
    await input.tap(await centreOf(page, "SettingsButton"));
    await page.waitForTimeout(300);
    const [back] = await Promise.all([page.waitForEvent("download", { timeout: WAIT_MS }),
                                      centreOf(page, "ExportSaveButton").then((p) => input.tap(p))]);
    const browserFile = join(work, "browser.json");
    await back.saveAs(browserFile);
    const imported = desktopPrefs(to, "import", browserFile);
    const roundTrip = desktopPrefs(to, "dump");
    check("a save moved desktop → browser → desktop has the same dump", roundTrip === desktopDump && /imported/.test(imported),
          `${desktopDump} versus ${roundTrip}`);
    await input.tap(await centreOf(page, "CloseSettingsButton"));
  }

  // A new build: its worker installs beside the running one and the page offers a reload at
  // the next menu, never in a run; taking it replaces the old cache.
  const oldVersion = readFileSync(join(served, "service-worker.js"), "utf8").match(/const VERSION = "(\w+)"/)[1];
  await input.tap(await centreOf(page, "StartButton"));
  await until(page, "a run", (s) => s.running);
  appendFileSync(join(served, "index.html"), "\n<!-- a newer build -->\n");
  const newVersion = writeWorker(served);
  await page.evaluate(() => window.ironboreRegistration.update());
  await page.waitForFunction(() => window.ironboreUpdate.ready, null, { timeout: WAIT_MS });
  await runGoing(page, "the run to go on");
  await page.waitForTimeout(1200);
  const inRun = await page.evaluate(() => [window.ironboreUpdate.offered, document.getElementById("update").classList.contains("shown")]);
  check("a new build is not offered during a run", !inRun[0] && !inRun[1], JSON.stringify(inRun));
  await winRun(page);
  await page.waitForTimeout(1500);
  await input.tap(await centreOf(page, "ContinueButton"));
  await page.waitForFunction(() => document.getElementById("update").classList.contains("shown"), null, { timeout: WAIT_MS });
  const offer = await page.locator("#update-reload").boundingBox();
  check("a new build is offered at the menu", offer && offer.height >= 44, JSON.stringify(offer));
  await Promise.all([page.waitForEvent("load", { timeout: WAIT_MS }), page.touchscreen.tap(offer.x + offer.width / 2, offer.y + offer.height / 2)]);
  await firstFrame(page);
  const caches = await page.evaluate(() => caches.keys());
  const html = await page.evaluate(() => fetch("./").then((r) => r.text()));
  check("the reload runs the new build from its own cache, the old one gone",
        caches.length === 1 && caches[0] === "ironbore-" + newVersion && newVersion !== oldVersion && /a newer build/.test(html),
        JSON.stringify({ caches, oldVersion, newVersion }));

  // Later loads come from the service worker's cache.
  const cachedLoads = [];
  for (let i = 0; i < 3; i++) {
    await page.reload();
    await firstFrame(page);
    cachedLoads.push(await page.evaluate(() => window.ironboreFirstFrameMs));
  }
  measured.cachedFirstFrame = median(cachedLoads);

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

  // Fresh loads, each in a new profile with nothing cached: the first frame's time; the first
  // with a bad page option, the second with a demo that plays by itself on its own seed.
  const fresh = [];
  for (let i = 0; i < 6; i++) {
    const browser = await launch(chromiumPath); // a new profile: nothing cached
    try {
      const p = browser.context.pages()[0] || (await browser.context.newPage());
      if (i === 0) {
        await p.goto(url + "?seed=twelve");
        await firstFrame(p);
        const text = await p.locator("#message").textContent();
        check("a bad page option is named on the page", /seed=twelve is not a whole number/.test(text), text);
        continue;
      }
      await p.goto(i === 1 ? url + "?demo&seed=42" : url);
      await firstFrame(p);
      fresh.push(await p.evaluate(() => window.ironboreFirstFrameMs));
      if (i === 1) {
        // The bot takes every offer itself: the run gets past several of them untouched.
        const demo = await until(p, "the demo to play on", (s) => s.running && s.distance > 12);
        check("?demo plays the run by itself", demo.running, JSON.stringify(demo));
      }
    } finally {
      await browser.close();
    }
  }
  measured.freshFirstFrame = median(fresh);
  measured.freshLoads = fresh;

  // With the server gone the page still loads from the service worker's cache, and plays.
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  const offline = await context.newPage();
  watch(offline);
  await offline.goto(url);
  await firstFrame(offline);
  const offlineMessage = await offline.locator("#message").textContent();
  const offlineInput = pointers(offline, await context.newCDPSession(offline));
  await until(offline, "the menus offline", (s) => s.scene === "GameScene" && s.menu === 0);
  await offlineInput.tap(await centreOf(offline, "StartButton"));
  const playing = await runGoing(offline, "a run offline");
  // The train moves on, card offers taken as they come (the first one opens a second in).
  let goesOn = await state(offline);
  for (const started = Date.now(); goesOn.distance <= playing.distance && Date.now() - started < WAIT_MS; ) {
    if (goesOn.cards) await offline.keyboard.press("1");
    await offline.waitForTimeout(200);
    goesOn = await state(offline);
  }
  check("with the server stopped the page loads and plays", !offlineMessage && playing.running &&
        goesOn.distance > playing.distance, JSON.stringify([offlineMessage, playing.distance, goesOn.distance]));
  await offline.close();

  check("no console error", problems.length === 0, problems.join(" | "));
} catch (e) {
  check("the browser session ran to its end", false, e.stack || e.message);
  if (problems.length) console.log("console errors: " + problems.join(" | "));
} finally {
  await close();
  server.close();
  rmSync(served, { recursive: true, force: true });
  rmSync(work, { recursive: true, force: true });
}
const size = pageSize(pageDir);
const ms = (v) => (v === undefined ? "n/a" : `${v.toFixed(0)} ms`);
console.log(`page: ${(size.raw / 1e6).toFixed(2)} MB, gzip -9 ${(size.gzip / 1e6).toFixed(2)} MB (target 1.50 MB)`);
console.log(`first frame: median ${ms(measured.freshFirstFrame)} over ${(measured.freshLoads || []).length} fresh loads ` +
            `(${(measured.freshLoads || []).map((v) => v.toFixed(0)).join(", ")}; target 1500 ms), ` +
            `${ms(measured.cachedFirstFrame)} from the service worker's cache (target 800 ms)`);
console.log(`frame time in the first run's fight (software WebGL): ${measured.frameMs ? measured.frameMs.toFixed(1) + " ms" : "n/a"}`);
console.log(`browser test: ${((Date.now() - testStarted) / 1000).toFixed(0)} s`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
