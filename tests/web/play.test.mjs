// The browser build played in Debian's headless Chromium: a first visit claims the welcome gift,
// plays level 1 by touch to its complete page, and a reload finds level 2 open and the coins
// kept; the browser's back button and Escape are the game's Back; a frame of level 1 matches
// the desktop's off-screen frame of the same moment.
//
// PINFLOW_WEB_DIR: the browser build (build/web); PINFLOW_SCREENSHOT_DIR: the desktop tests'
// pictures (the desktop test that draws level1_before_pull.png runs first).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { serve } from "./serve.mjs";
import { launch, openGame, settledPlace } from "./browser.mjs";

const webDir = process.env.PINFLOW_WEB_DIR || path.resolve("../../build/web");
const shotsDir = process.env.PINFLOW_SCREENSHOT_DIR || path.resolve("../../build/release/screenshots");

const claimButton = "AdManager/Rewards/WelcomeGiftCanvas/WelcomeGiftPage/PopUp/ClaimBtn";
const tapToPlay = "Canvas/MenuPage/MenuObj/TapToContinue";
const levelOnePin = "Levels/Level1/Pin/Body";
const completePage = "Canvas/LevelCompletePage/LCObj";
const exitQuestion = "AdManager/CrossPromotion/ExitPopUp/PopUp_NoAd";
const budget = { polling: "raf", timeout: 60000 };

let server;
let address;
before(async () => {
  for (const file of ["pinflow.html", "pinflow.js", "pinflow.wasm", "pinflow.data"])
    assert.ok(fs.existsSync(path.join(webDir, file)), `${webDir}/${file} is missing: ./scripts/web.sh --build-only builds it`);
  server = await serve(webDir);
  address = `http://127.0.0.1:${server.address().port}/`;
});
after(() => server && server.close());

// Taps the middle of a shown object with a finger.
async function tap(page, objectPath) {
  const at = await settledPlace(page, objectPath);
  await page.touchscreen.tap(at.x, at.y);
}

async function click(page, objectPath) {
  const at = await settledPlace(page, objectPath);
  await page.mouse.click(at.x, at.y);
}

const storedInt = (page, key) => page.evaluate((k) => window.pinflow.storedInt(k, -1), key);

test("a first visit claims the gift, wins level 1 by touch, and a reload keeps the progress", async (t) => {
  const { browser, userDataDir, close } = await launch();
  let pageLines = [];
  try {
    const { page, problems, lines } = await openGame(browser, address);
    pageLines = lines;
    await tap(page, claimButton);
    await page.waitForFunction((p) => !window.pinflow.shown(p), budget, claimButton);
    assert.equal(await storedInt(page, "WelcomeGiftClaimed"), 1);
    const giftCoins = await storedInt(page, "STORECOINS");
    assert.ok(giftCoins > 0, `the gift paid ${giftCoins} coins`);

    await tap(page, tapToPlay);
    await page.waitForFunction((p) => window.pinflow.locate(p), budget, levelOnePin);
    // The liquid lands in its vessel before the pin is pulled, as a player would wait for it.
    const shownAt = await page.evaluate(() => window.pinflow.time());
    await page.waitForFunction((t) => window.pinflow.time() > t + 2.5, budget, shownAt);
    await tap(page, levelOnePin);
    await page.waitForFunction((p) => window.pinflow.shown(p), budget, completePage);
    const coins = await storedInt(page, "STORECOINS");
    assert.ok(coins > giftCoins, `the win paid: ${giftCoins} -> ${coins} coins`);
    // Next opens level 2.
    await tap(page, `${completePage}/PopUp/NextButton`);
    await page.waitForFunction(() => window.pinflow.storedInt("UnlockedLevel", 1) === 2, budget);

    // Every write goes to the page's storage as it is committed; once that is done a reload
    // starts from the store alone.
    await page.waitForFunction(() => !window.pinflow.saving(), budget);
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.pinflow && window.pinflow.frames() > 0, budget);
    await page.waitForFunction((p) => window.pinflow.shown(p), budget, tapToPlay);
    assert.equal(await storedInt(page, "UnlockedLevel"), 2, "level 2 is open after the reload");
    assert.equal(await storedInt(page, "STORECOINS"), coins, "the coins are kept");
    assert.equal(await page.evaluate((p) => window.pinflow.shown(p), claimButton), false, "the gift is not offered again");

    // The phone's back button (the browser's back) is the game's Back: on the menu it asks
    // whether to leave, and a second press takes the question away again. The page stays.
    for (const shown of [true, false]) {
      await page.goBack();
      await page.waitForFunction((p, want) => window.pinflow.shown(p) === want, budget, exitQuestion, shown);
    }
    assert.equal(new URL(page.url()).pathname, "/");
    assert.deepEqual(problems, []);
    fs.rmSync(userDataDir, { recursive: true, force: true });
  } catch (error) {
    t.diagnostic("the page's last lines:\n" + pageLines.join("\n"));
    throw error;
  } finally {
    await close();
  }
});

// Mean difference per colour channel (0-255) between the page's frame and a PNG, both decoded
// by the page itself, over cells of 12 x 12 pixels so that single drops a pixel apart count
// little while a missing vessel, wrong colours or a blank frame count a lot.
async function frameDifference(page, pngFile) {
  const shot = await page.screenshot({ encoding: "base64" });
  const desktop = fs.readFileSync(pngFile).toString("base64");
  return page.evaluate(async (a, b) => {
    const pixels = async (base64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
    const cell = 12;
    let total = 0, cells = 0;
    for (let cy = 0; cy + cell <= x.height; cy += cell)
      for (let cx = 0; cx + cell <= x.width; cx += cell) {
        for (let c = 0; c < 3; ++c) {
          let sx = 0, sy = 0;
          for (let j = cy; j < cy + cell; ++j)
            for (let i = cx; i < cx + cell; ++i) {
              const at = (j * x.width + i) * 4 + c;
              sx += x.data[at];
              sy += y.data[at];
            }
          total += Math.abs(sx - sy) / (cell * cell);
        }
        ++cells;
      }
    return { mean: total / (cells * 3) };
  }, shot, desktop);
}

test("on a desktop page Escape is Back, and a frame of level 1 matches the desktop's frame of the same moment", async (t) => {
  const reference = path.join(shotsDir, "level1_before_pull.png");
  assert.ok(fs.existsSync(reference), `${reference} is drawn by the desktop tests`);
  const { browser, close } = await launch();
  try {
    // The desktop's picture size, on a desktop page.
    const { page } = await openGame(browser, address, { width: 540, height: 960, phone: false });
    await click(page, claimButton);
    await page.waitForFunction((p) => !window.pinflow.shown(p), budget, claimButton);
    // On a desktop page Escape is the Back key: it asks whether to leave, and again takes the
    // question away.
    await settledPlace(page, tapToPlay);
    for (const shown of [true, false]) {
      await page.keyboard.press("Escape");
      await page.waitForFunction((p, want) => window.pinflow.shown(p) === want, budget, exitQuestion, shown);
    }
    await click(page, tapToPlay);
    await page.waitForFunction((p) => window.pinflow.locate(p), budget, levelOnePin);
    const shownAt = await page.evaluate(() => window.pinflow.time());
    await page.waitForFunction((t) => window.pinflow.time() > t + 2.5, budget, shownAt);
    const difference = await frameDifference(page, reference);
    assert.equal(difference.size, undefined, `frame sizes differ: ${difference.size}`);
    t.diagnostic(`mean difference ${difference.mean.toFixed(2)} per channel`);
    // Measured here: 0.2 (drops settle a little differently at the browser's frame times); the
    // same level 0.7 s into its pour is 1.3 away;
    // a blank frame or a missing level is far above this.
    assert.ok(difference.mean < 2, `mean difference ${difference.mean.toFixed(2)} per channel`);
  } finally {
    await close();
  }
});

// The browser's fetch under the game's rules, against a local stand-in for the document hosts
// (which must let the game's page read them: Access-Control-Allow-Origin).
test("the browser's downloads keep the desktop's limits and content checks", async () => {
  const big = "<a>" + "x".repeat(1100 * 1024) + "</a>";
  const routes = {
    "/doc.xml": [200, "text/xml", "<config/>"],
    "/login.html": [200, "text/html", "<html>sign in</html>"],
    "/big.xml": [200, "text/xml", big],
    "/image.png": [200, "image/png", Buffer.from([0x89, 0x50, 0x4e, 0x47])],
    "/gone.xml": [404, "text/plain", "no"],
  };
  const hosts = http.createServer((request, response) => {
    const cors = { "Access-Control-Allow-Origin": "*" };
    if (request.url === "/moved.xml") return response.writeHead(302, { ...cors, Location: "/doc.xml" }).end();
    const [status, type, body] = routes[request.url] || [404, "text/plain", ""];
    response.writeHead(status, { ...cors, "Content-Type": type }).end(body);
  });
  await new Promise((resolve) => hosts.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${hosts.address().port}`;
  const { browser, close } = await launch();
  try {
    const { page } = await openGame(browser, address);
    const cases = [
      // address, as an image, outcome, what else must hold
      ["/doc.xml", false, "ok", (r) => r.bytes === 9],
      ["/moved.xml", false, "ok", (r) => r.bytes === 9],
      ["/image.png", true, "ok", (r) => r.bytes === 4],
      ["/login.html", false, "refused", (r) => /content type 'text\/html'/.test(r.error) && r.bytes === 0],
      ["/image.png", false, "refused", (r) => /image\/png/.test(r.error)],
      ["/big.xml", false, "refused", (r) => /larger than 1048576 bytes/.test(r.error)],
      ["/gone.xml", false, "HTTP error", (r) => r.status === 404],
    ];
    for (const [where, image, outcome, holds] of cases) {
      const result = await page.evaluate((url, asImage) => window.pinflow.download(url, asImage), base + where, image);
      assert.equal(result.outcome, outcome, `${where}: ${JSON.stringify(result)}`);
      assert.ok(holds(result), `${where}: ${JSON.stringify(result)}`);
    }
    const closedPort = await page.evaluate(() => window.pinflow.download("http://127.0.0.1:9/doc.xml"));
    assert.equal(closedPort.outcome, "network error");
    const otherScheme = await page.evaluate(() => window.pinflow.download("ftp://127.0.0.1/doc.xml"));
    assert.equal(otherScheme.outcome, "refused");
  } finally {
    await close();
    hosts.close();
  }
});
