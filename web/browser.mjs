// Starts the system's Chromium for the page's test and benchmark. No browser is downloaded:
// $IRONBORE_CHROMIUM, else chromium (or chromium-browser, google-chrome) on the PATH.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { chromium } from "playwright-core";

export function findChromium() {
  if (process.env.IRONBORE_CHROMIUM) return process.env.IRONBORE_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"])
    for (const dir of (process.env.PATH || "").split(delimiter)) {
      const file = join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {}
    }
  return null;
}

/// A headless browser with a fresh profile, removed on close. WebGL 2 runs on the CPU
/// (SwiftShader): a test machine has no GPU.
export async function launch(executablePath) {
  const profile = mkdtempSync(join(tmpdir(), "ironbore-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    viewport: { width: 540, height: 960 },
    hasTouch: true,
    args: [
      "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required",
    ],
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}
