// Serves a folder on 127.0.0.1 the way a static web server would, compressed with gzip when the browser
// takes it (compressed once per file and kept), with the types a page's script, WebAssembly and data
// need. Usage: node serve.mjs FOLDER [PORT]; PORT 0 takes a free one. It prints the address it serves.
// The browser test starts it with startServer.
import {createServer} from "node:http";
import {fileURLToPath} from "node:url";
import {readFile, stat} from "node:fs/promises";
import {extname, join, normalize, sep} from "node:path";
import {gzipSync} from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".input": "text/plain; charset=utf-8",
};

const zipped = new Map(); // path -> {mtime, body}

async function body(path, gzip) {
  const info = await stat(path);
  if (!info.isFile()) return null;
  if (!gzip) return {bytes: await readFile(path)};
  const kept = zipped.get(path);
  if (kept && kept.mtime === info.mtimeMs) return {bytes: kept.body, gzip: true};
  const bytes = gzipSync(await readFile(path), {level: 9});
  zipped.set(path, {mtime: info.mtimeMs, body: bytes});
  return {bytes, gzip: true};
}

// Serves `folder` on 127.0.0.1:`port`; resolves to the listening server once it listens. Every request
// for a file is counted in `served` (path -> bytes sent), for measuring what a visit downloads.
export function startServer(folder, port, served = new Map()) {
  const root = normalize(folder + sep);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, "http://127.0.0.1");
      let path = normalize(join(root, decodeURIComponent(url.pathname)));
      if (!path.startsWith(root)) {
        response.writeHead(403).end();
        return;
      }
      if (path.endsWith(sep)) path = join(path, "index.html");
      const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] || "");
      const found = await body(path, gzip).catch(() => null);
      if (!found) {
        response.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
        return;
      }
      const headers = {
        "Content-Type": types[extname(path)] || "application/octet-stream",
        "Content-Length": found.bytes.length,
        "Cache-Control": "no-cache",
        "Vary": "Accept-Encoding",
      };
      if (found.gzip) headers["Content-Encoding"] = "gzip";
      served.set(url.pathname, (served.get(url.pathname) || 0) + found.bytes.length);
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : found.bytes);
    } catch (error) {
      response.writeHead(500).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, portText = "8000"] = process.argv.slice(2);
  if (!folder || !/^\d+$/.test(portText) || Number(portText) > 65535) {
    console.error("usage: node serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const server = await startServer(folder, Number(portText));
  console.log(`Serving ${normalize(folder + sep)} on http://127.0.0.1:${server.address().port}/`);
}
