// Serves the browser build's folder over HTTP, compressed when the browser takes gzip, as a web
// host would. Only the files of the folder are answered; nothing outside it can be named.
//   node serve.mjs FOLDER [--host ADDRESS] [--port N]
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".xml": "text/xml",
};

// Starts the server; resolves to it once it listens (port 0 picks a free one).
export function serve(folder, { host = "127.0.0.1", port = 0 } = {}) {
  const root = fs.realpathSync(folder);
  const compressed = new Map();  // file -> gzip bytes, made once
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = path.join(root, name === "/" ? "pinflow.html" : path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      const stamp = fs.statSync(file).mtimeMs;
      const kept = compressed.get(file);
      if (!kept || kept.stamp !== stamp) compressed.set(file, { stamp, bytes: zlib.gzipSync(body, { level: 9 }) });
      body = compressed.get(file).bytes;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : fallback;
  };
  const folder = args[0];
  const host = option("--host", "127.0.0.1");
  const server = await serve(folder, { host, port: Number(option("--port", "8080")) });
  const { port } = server.address();
  console.log(`Pinflow is served at http://${host}:${port}/ (Ctrl+C stops it)`);
  if (host !== "127.0.0.1" && host !== "localhost")
    console.log("Open that address on a phone on the same network; anyone on that network can reach it too.");
}
