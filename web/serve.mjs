// Serves the built page on one address, with the types a browser needs for the module and
// gzip for whoever asks (a phone on the local network downloads a third as much).
//   node web/serve.mjs [DIR] [--host ADDRESS] [--port N]
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";
import { networkInterfaces } from "node:os";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
};

/// Starts serving `dir`; resolves to the server once it listens (port 0: any free port).
export function serve(dir, { host = "127.0.0.1", port = 0 } = {}) {
  const root = resolve(dir);
  const zipped = new Map(); // path → [mtime, gzip bytes]
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://page").pathname);
      const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error(), { code: "ENOENT" });
      const info = await stat(file);
      let body = await readFile(file);
      const headers = { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
      if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        const cached = zipped.get(file);
        if (!cached || cached[0] !== info.mtimeMs) zipped.set(file, [info.mtimeMs, gzipSync(body, { level: 9 })]);
        body = zipped.get(file)[1];
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch (e) {
      response.writeHead(e.code === "ENOENT" || e.code === "EISDIR" ? 404 : 500, { "Content-Type": "text/plain" });
      response.end(e.code === "ENOENT" ? "not found\n" : "cannot read the file\n");
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    if (i < 0) return fallback;
    const value = args[i + 1];
    args.splice(i, 2);
    return value;
  };
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8080"));
  const dir = args[0] || "build/web/page";
  const server = await serve(dir, { host, port });
  const { port: bound } = server.address();
  const url = (a) => `http://${a.includes(":") ? `[${a}]` : a}:${bound}/`;
  if (host === "0.0.0.0" || host === "::") {
    // Every address: name the ones a phone on the same network can reach.
    const lan = Object.values(networkInterfaces()).flat().filter((i) => i && !i.internal && i.family === "IPv4");
    console.log(`Serving ${dir} on every address of this machine, port ${bound} (Ctrl+C stops):`);
    console.log(`  on this machine: ${url("127.0.0.1")}`);
    for (const i of lan) console.log(`  on the same network: ${url(i.address)}`);
  } else {
    console.log(`Serving ${dir} at ${url(host)} (Ctrl+C stops)`);
  }
}
