// Debian's Chromium, headless, driven through puppeteer-core: the browser found on PATH, a fresh
// profile each launch, and no network of its own (no updates, sync or QUIC).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

export function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/web/install-tools.sh installs Debian's)");
}

// A browser with a profile folder of its own; closing it removes the folder. The same profile
// can be handed back to keep the page's storage across two launches.
export async function launch({ profile } = {}) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), "pinflow-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${userDataDir}`,
    // Software WebGL 2 where there is no GPU.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  ];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
                                           ignoreDefaultArgs: ["--enable-automation"] });
  const close = async () => {
    await browser.close();
    if (!profile) fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, userDataDir, close };
}

// Opens the game on a page of this size (a phone: touch, portrait) and waits for the first
// frame of the game's start-up.
export async function openGame(browser, address, { width = 390, height = 844, phone = true } = {}) {
  const page = await browser.newPage();
  const problems = [];
  const lines = [];  // the page's last lines, for a failure's report
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
    lines.push(message.text());
    if (lines.length > 40) lines.shift();
  });
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: phone, hasTouch: phone });
  await page.goto(address, { waitUntil: "load" });
  await page.waitForFunction(() => window.pinflow && window.pinflow.frames() > 0, { polling: "raf", timeout: 60000 });
  return { page, problems, lines };
}

// Where a shown object of the game has stood still on the page for half a second of frames
// (pop-ups open with a tween), in CSS pixels.
export async function settledPlace(page, objectPath, timeout = 60000) {
  const handle = await page.waitForFunction((p) => {
    const at = window.pinflow.locate(p);
    const seen = (window.pinflowStill ||= {});
    const last = seen[p];
    seen[p] = at && last && last.x === at.x && last.y === at.y ? { ...at, frames: last.frames + 1 } : at && { ...at, frames: 0 };
    return seen[p] && seen[p].frames >= 30 ? at : false;
  }, { polling: "raf", timeout }, objectPath);
  return handle.jsonValue();
}
