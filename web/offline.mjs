// Writes the page's service worker (web/service-worker.js, with the page's files and their
// content hashes filled in) into the built page, after everything else of it is built.
//   node web/offline.mjs PAGE_DIR
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const WORKER = "service-worker.js";
const here = dirname(fileURLToPath(import.meta.url));

/// Every file of the page but the worker itself, with the first 16 hex digits of its SHA-256.
export function pageFiles(pageDir) {
  const files = {};
  for (const name of readdirSync(pageDir).sort()) {
    const file = join(pageDir, name);
    if (name === WORKER || name.startsWith(".") || !statSync(file).isFile()) continue;
    files[name] = createHash("sha256").update(readFileSync(file)).digest("hex").slice(0, 16);
  }
  return files;
}

export function writeWorker(pageDir) {
  const files = pageFiles(pageDir);
  if (!files["index.html"]) throw new Error(`${pageDir} holds no index.html: build the page first`);
  const version = createHash("sha256").update(JSON.stringify(files)).digest("hex").slice(0, 16);
  const template = readFileSync(join(here, WORKER), "utf8");
  const filled = template.replace("/* FILES */ {}", JSON.stringify(files, null, 2)).replace('/* VERSION */ ""', JSON.stringify(version));
  if (filled === template) throw new Error(`web/${WORKER} lost its placeholders`);
  writeFileSync(join(pageDir, WORKER), filled);
  return version;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const pageDir = process.argv[2];
  if (!pageDir) {
    console.error("usage: node web/offline.mjs PAGE_DIR");
    process.exit(2);
  }
  writeWorker(pageDir);
}
