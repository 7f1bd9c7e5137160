// The browser build's figures, measured in Debian's headless Chromium: the time from page load to
// the first menu frame, the bytes the page downloads (as sent, compressed), the frame times of
// the benchmarks' 1000- and 2000-drop level, and screenshots of the menu, level 1 before and
// after the pull and the complete page at a phone's and a desktop's size.
//   node measure.mjs [BUILD_DIR] [SHOTS_DIR]     (defaults: ../../build/web, no screenshots)
// Prints the figures as Markdown.
import fs from "node:fs";
import path from "node:path";
import { serve } from "./serve.mjs";
import { launch, openGame, settledPlace } from "./browser.mjs";

const webDir = path.resolve(process.argv[2] || "../../build/web");
const shotsDir = process.argv[3] && path.resolve(process.argv[3]);
const budget = { polling: "raf", timeout: 120000 };
const server = await serve(webDir);
const address = `http://127.0.0.1:${server.address().port}/`;

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] : NaN;
};
const summary = (ms) => ({
  frames: ms.length,
  mean: ms.reduce((a, b) => a + b, 0) / Math.max(ms.length, 1),
  median: percentile(ms, 50),
  p99: percentile(ms, 99),
});
const row = (label, s) =>
  `| ${label} | ${s.frames} | ${s.mean.toFixed(2)} | ${s.median.toFixed(2)} | ${s.p99.toFixed(2)} |`;

const press = async (page, phone, objectPath) => {
  const at = await settledPlace(page, objectPath);
  if (phone) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
};
const gameSecondsLater = async (page, seconds) => {
  const now = await page.evaluate(() => window.pinflow.time());
  await page.waitForFunction((t) => window.pinflow.time() > t, budget, now + seconds);
};

const lines = [];

// Load time and bytes, on a fresh profile at a phone's size.
{
  const { browser, close } = await launch();
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  let sent = 0;
  cdp.on("Network.loadingFinished", (e) => { sent += e.encodedDataLength; });
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await page.goto(address, { waitUntil: "load" });
  await page.waitForFunction(() => window.pinflow && window.pinflow.frames() > 0 && window.pinflow.shown("Canvas/MenuPage/MenuObj"), budget);
  const firstMenuMs = await page.evaluate(() => performance.now());
  const files = ["pinflow.html", "pinflow.js", "pinflow.wasm", "pinflow.data"];
  const raw = files.reduce((sum, f) => sum + fs.statSync(path.join(webDir, f)).size, 0);
  lines.push("## Loading", "", "| figure | value |", "|---|---|",
             `| page load to the first menu frame | ${(firstMenuMs / 1000).toFixed(2)} s |`,
             `| bytes downloaded (gzip, as sent) | ${(sent / 1e6).toFixed(2)} MB |`,
             `| the same files uncompressed | ${(raw / 1e6).toFixed(2)} MB (${files.map((f) => `${f} ${(fs.statSync(path.join(webDir, f)).size / 1e6).toFixed(2)}`).join(", ")}) |`, "");
  await close();
}

// Screenshots at a phone's and a desktop's size.
if (shotsDir) {
  fs.mkdirSync(shotsDir, { recursive: true });
  for (const [name, size] of [["phone", { width: 390, height: 844, phone: true }], ["desktop", { width: 1280, height: 800, phone: false }]]) {
    const { browser, close } = await launch();
    const { page } = await openGame(browser, address, size);
    const shot = (what) => page.screenshot({ path: path.join(shotsDir, `${name}-${what}.png`) });
    await settledPlace(page, "AdManager/Rewards/WelcomeGiftCanvas/WelcomeGiftPage/PopUp/ClaimBtn");
    await shot("welcome-gift");
    await press(page, size.phone, "AdManager/Rewards/WelcomeGiftCanvas/WelcomeGiftPage/PopUp/ClaimBtn");
    await page.waitForFunction(() => !window.pinflow.shown("AdManager/Rewards/WelcomeGiftCanvas/WelcomeGiftPage/PopUp"), budget);
    await settledPlace(page, "Canvas/MenuPage/MenuObj/TapToContinue");
    await shot("menu");
    await press(page, size.phone, "Canvas/MenuPage/MenuObj/TapToContinue");
    await page.waitForFunction(() => window.pinflow.locate("Levels/Level1/Pin/Body"), budget);
    await gameSecondsLater(page, 2.5);
    await shot("level1-before-pull");
    await press(page, size.phone, "Levels/Level1/Pin/Body");
    await gameSecondsLater(page, 0.8);
    await shot("level1-after-pull");
    await page.waitForFunction(() => window.pinflow.shown("Canvas/LevelCompletePage/LCObj"), budget);
    await settledPlace(page, "Canvas/LevelCompletePage/LCObj/PopUp/NextButton");
    await shot("complete");
    await close();
  }
}

// Frame times of the benchmarks' level: the work of one frame (game, physics, drawing), as the
// page's clock measures it, and the intervals between the browser's frames.
lines.push("## Frame times of the bench level (540 x 960)", "",
           "Work of one frame in milliseconds (the goal: 1000 drops at 60 fps, p99 under 16.6 ms).", "",
           "| level, phase | frames | mean | median | p99 |", "|---|---|---|---|---|");
for (const drops of [1000, 2000]) {
  const { browser, close } = await launch();
  const { page } = await openGame(browser, `${address}?bench=${drops}`, { width: 540, height: 960, phone: false });
  await page.evaluate(() => {
    window.benchIntervals = [];
    let last = performance.now();
    const tick = (now) => { window.benchIntervals.push(now - last); last = now; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const take = async () => {
    const work = await page.evaluate(() => window.pinflow.frameTimes());
    const intervals = await page.evaluate(() => window.benchIntervals.splice(0));
    return { work: summary(work), intervals: summary(intervals) };
  };
  await take();
  // The batch appears at four drops a frame; then it settles.
  await gameSecondsLater(page, drops / 240 + 1.0);
  const settling = await take();
  await page.waitForFunction((n) => window.pinflow.frames() > n + 180, budget, await page.evaluate(() => window.pinflow.frames()));
  const resting = await take();
  const pin = await page.evaluate(() => window.pinflow.locate("Level/Pin/Body"));
  await page.mouse.click(pin.x, pin.y);
  await page.waitForFunction((n) => window.pinflow.frames() > n + 180, budget, await page.evaluate(() => window.pinflow.frames()));
  const pouring = await take();
  for (const [phase, f] of [["settling", settling], ["resting", resting], ["pouring", pouring]]) {
    lines.push(row(`${drops}, ${phase}`, f.work));
    lines.push(row(`${drops}, ${phase} (between frames)`, f.intervals));
  }
  await close();
}
server.close();
console.log(lines.join("\n"));
