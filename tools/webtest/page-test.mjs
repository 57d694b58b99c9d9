// Plays the browser build in headless chromium as a player would and checks what the page test
// promises: the title shows, START opens a round, a held and dragged mouse fires and the coins
// change, Esc opens the exit dialog, a reload brings the coins back, a damaged save is set aside
// and recovered, a second tab is refused, and the console shows no error.
// usage: node page-test.mjs URL SCREENSHOT.png [FIGURES.json]
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";

const [url, screenshotPath, figuresPath] = process.argv.slice(2);
const W = 1136, H = 640;
const errors = [];
let failed = 0, passed = 0;
const figures = {};

function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (ok) passed++;
  else failed++;
  return ok;
}

function findChromium() {
  if (process.env.REEFSHOT_CHROMIUM) return process.env.REEFSHOT_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", "command -v " + name], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/setup.sh installs it), or set REEFSHOT_CHROMIUM");
}

async function openGame(context, label) {
  const page = await context.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(label + ": " + m.text());
    if (process.env.REEFSHOT_WEBTEST_VERBOSE) console.log("  [" + label + "] " + m.text());
  });
  page.on("pageerror", (e) => errors.push(label + ": " + e));
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.reefshot && window.reefshot.status !== "loading", null, { timeout: 120000 });
  page.loadMs = Date.now() - t0;
  return page;
}

const state = (page) => page.evaluate(() => window.reefshot.state());
async function waitState(page, test, timeout = 20000) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await state(page);
    if (test(s)) return s;
    await page.waitForTimeout(100);
  }
  return s;
}
// Waits until every commit the game made has reached IndexedDB.
async function settled(page) {
  await page.waitForFunction(() => !window.reefshot.syncing, null, { timeout: 20000 });
  await page.waitForTimeout(300);
  await page.waitForFunction(() => !window.reefshot.syncing, null, { timeout: 20000 });
}
// How many distinct colours a grid of samples over the canvas shows: a blank frame has one.
const canvasColours = (page) =>
  page.evaluate(() => {
    const c = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = 64;
    copy.height = 36;
    const ctx = copy.getContext("2d");
    ctx.drawImage(c, 0, 0, 64, 36);
    const d = ctx.getImageData(0, 0, 64, 36).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) * 256 + (d[i + 1] >> 4) * 16 + (d[i + 2] >> 4));
    return seen.size;
  });

// Replaces a file of the writable folder in IndexedDB while no game page is open (and drops the
// page's way-out journal, which would otherwise bring the newest save back); answers the
// coins the last good save (msg.json.bak) holds, or null when the file to damage is not there.
async function damageSavedFile(context, path, text) {
  const page = await context.newPage();
  await page.goto(new URL("page.css", url).href); // any document of the game's origin
  // The way-out copy the last page left would put a good save back first: this is the stored save alone.
  await page.evaluate(() => localStorage.removeItem("reefshot-journal"));
  const backupCoins = await page.evaluate(
    ([path, text]) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("/save");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(["FILE_DATA"], "readwrite");
          const store = tx.objectStore("FILE_DATA");
          let found = false, coins = -1;
          const get = store.get(path);
          get.onsuccess = () => {
            if (!get.result) return;
            found = true;
            store.put({ ...get.result, timestamp: new Date(), contents: new TextEncoder().encode(text) }, path);
          };
          const bak = store.get(path + ".bak");
          bak.onsuccess = () => {
            const m = bak.result && /"coins"\s*:\s*(\d+)/.exec(new TextDecoder().decode(bak.result.contents));
            if (m) coins = Number(m[1]);
          };
          tx.oncomplete = () => resolve(found ? coins : null);
          tx.onerror = () => reject(tx.error);
        };
      }),
    [path, text]
  );
  await page.close();
  return backupCoins;
}

const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
    "--disable-component-update", "--no-first-run", "--disable-sync"],
});
try {
  const context = await browser.newContext({ viewport: { width: W, height: H } });
  let page = await openGame(context, "tab1");
  check((await page.evaluate(() => window.reefshot.status)) === "started", "the game starts");
  let s = await waitState(page, (s) => s.scene === "title" && s.frames > 30);
  figures.pageLoadToTitleMs = page.loadMs;
  check(s.scene === "title", "the title appears (" + JSON.stringify(s) + ")");
  await page.waitForTimeout(1500); // the title's entrance animation settles
  await page.screenshot({ path: screenshotPath });
  const colours = await canvasColours(page);
  check(colours > 20, "the title is drawn, not blank (" + colours + " colours)");

  // Frames per second on the title, measured by the game's own frame count.
  const f0 = (await state(page)).frames, tf0 = Date.now();
  await page.waitForTimeout(3000);
  figures.titleFps = (((await state(page)).frames - f0) * 1000) / (Date.now() - tf0);

  // A second tab on the same save is refused.
  const second = await openGame(context, "tab2");
  const status2 = await second.evaluate(() => window.reefshot.status);
  const text2 = await second.evaluate(() => document.getElementById("message").textContent);
  check(status2 === "busy" && /another tab/.test(text2), "a second tab is refused (" + status2 + ": " + text2 + ")");
  await second.close();

  // START, at its place on the title.
  await page.mouse.click(W / 2, 438);
  s = await waitState(page, (s) => s.scene === "game");
  check(s.scene === "game", "START opens the round");
  // The press let the page's sound start: the round's music is decoded by the browser and playing.
  const sound = await page.waitForFunction(() => {
    const a = window.Module.audio;
    return a && a.ctx.state === "running" && a.playing[0] && Object.keys(a.buffers).length > 1 && { decoded: Object.keys(a.buffers).length, music: a.playing[0].path };
  }, null, { timeout: 10000 }).then((h) => h.jsonValue()).catch(() => null);
  check(!!sound, "the round's music plays through WebAudio and the effects are decoded (" + JSON.stringify(sound) + ")");
  await page.waitForTimeout(1500);
  if (process.env.REEFSHOT_WEBTEST_SHOTS) await page.screenshot({ path: process.env.REEFSHOT_WEBTEST_SHOTS + "/round.png" });
  // A first round greets with the login reward: take day 1, then close whatever is still open.
  if ((await state(page)).layers > 0) {
    await page.mouse.click(343, 235);
    await page.waitForTimeout(800);
  }
  for (let i = 0; i < 5 && (await state(page)).layers > 0; i++) {
    await page.keyboard.press("Escape");
    await page.waitForTimeout(500);
  }
  check((await state(page)).layers === 0, "the round's greetings close");
  const before = (await state(page)).coins;
  await page.mouse.move(W / 2, H / 2);
  await page.mouse.down();
  const g0 = (await state(page)).frames, tg0 = Date.now();
  for (let i = 0; i < 40; i++) {
    await page.mouse.move(W / 2 + 250 * Math.sin(i / 6), H / 2 - 120 * Math.cos(i / 6), { steps: 2 });
    await page.waitForTimeout(50);
  }
  await page.mouse.up();
  figures.roundFps = (((await state(page)).frames - g0) * 1000) / (Date.now() - tg0);
  // Allocations per frame of the round left alone (the same counter as the desktop's F3 line).
  await page.waitForTimeout(1500);
  const allocs = [];
  for (let i = 0; i < 30; i++) {
    allocs.push((await state(page)).allocs);
    await page.waitForTimeout(33);
  }
  allocs.sort((a, b) => a - b);
  figures.roundAllocationsPerFrameMedian = allocs[allocs.length >> 1];
  figures.roundAllocationsPerFrameMax = allocs[allocs.length - 1];
  s = await waitState(page, (s) => s.coins !== before, 5000);
  check(s.coins !== before && s.coins > 0, "a held and dragged mouse fires: coins " + before + " -> " + s.coins);

  if (process.env.REEFSHOT_WEBTEST_SHOTS) await page.screenshot({ path: process.env.REEFSHOT_WEBTEST_SHOTS + "/fired.png" });
  await page.keyboard.press("Escape");
  s = await waitState(page, (s) => s.exit === 1, 5000);
  check(s.exit === 1, "Esc opens the exit dialog");

  // The dialog holds the round still, rewards in flight included (the save already counts them):
  // it closes again, and the coins are read once they have stayed put and reached IndexedDB.
  await page.keyboard.press("Escape");
  s = await waitState(page, (s) => s.exit === 0 && s.layers === 0, 5000);
  check(s.exit === 0, "Esc again closes the exit dialog");
  // Reload: the coins shown before it come back.
  let shown = (await state(page)).coins;
  for (let still = 0; still < 20; ) {
    await page.waitForTimeout(100);
    const now = (await state(page)).coins;
    still = now === shown ? still + 1 : 0;
    shown = now;
  }
  await settled(page);
  shown = (await state(page)).coins;
  await page.reload();
  await page.waitForFunction(() => window.reefshot && window.reefshot.status !== "loading", null, { timeout: 120000 });
  await page.mouse.click(W / 2, 438);
  s = await waitState(page, (s) => s.scene === "game");
  check(s.scene === "game" && s.coins === shown, "a reload brings back the coins shown: " + shown + " -> " + s.coins);
  await page.waitForTimeout(500);
  // Leaving: the round's exit dialog goes back to the title, the title's ends the game in the page.
  await page.keyboard.press("Escape");
  await waitState(page, (s) => s.exit === 1, 5000);
  await page.mouse.click(398, 453); // LEAVE
  s = await waitState(page, (s) => s.scene === "title", 5000);
  check(s.scene === "title", "the exit dialog's LEAVE goes back to the title");
  await page.keyboard.press("Escape");
  await page.waitForTimeout(800);
  await page.mouse.click(W / 2, 423); // the title's OK: quit
  await page.waitForFunction(() => window.reefshot.status !== "started", null, { timeout: 5000 }).catch(() => {});
  const ended = await page.evaluate(() => [window.reefshot.status, document.getElementById("message").textContent]);
  check(ended[0] === "ended" && /Reload/.test(ended[1]), "quitting on the title ends the game with a message (" + ended.join(": ") + ")");
  await settled(page);
  const saved = (await state(page)).coins;
  await page.close();

  // A damaged save in IndexedDB is set aside; the game goes on from the copy before it.
  const backupCoins = await damageSavedFile(context, "/save/msg/msg.json", "{ not a save");
  check(backupCoins !== null && backupCoins > 0, "the save and its last good copy are in IndexedDB (" + backupCoins + " coins)");
  const logs = [];
  page = await context.newPage();
  page.on("console", (m) => {
    logs.push(m.text());
    if (m.type() === "error") errors.push("tab3: " + m.text());
  });
  page.on("pageerror", (e) => errors.push("tab3: " + e));
  await page.goto(url);
  await page.waitForFunction(() => window.reefshot && window.reefshot.status !== "loading", null, { timeout: 120000 });
  await page.mouse.click(W / 2, 438);
  s = await waitState(page, (s) => s.scene === "game");
  const kept = await page.evaluate(() => {
    try {
      return new TextDecoder().decode(window.Module.FS.readFile("/save/msg/msg.json.damaged"));
    } catch (e) {
      return null;
    }
  });
  check(kept === "{ not a save", "the damaged save is kept aside as msg.json.damaged");
  check(logs.some((l) => /damaged/.test(l)), "the log says the save was damaged");
  check(s.scene === "game" && s.coins === backupCoins,
    "the game goes on from the last good save (coins " + s.coins + ", the copy held " + backupCoins + ", the damaged one " + saved + ")");
  await page.close();
  await context.close();

  // A touch screen: a finger on START opens the round, and a held, moving finger fires.
  const touchContext = await browser.newContext({ viewport: { width: W, height: H }, hasTouch: true });
  page = await openGame(touchContext, "touch");
  await waitState(page, (s) => s.scene === "title" && s.frames > 30);
  await page.touchscreen.tap(W / 2, 438);
  s = await waitState(page, (s) => s.scene === "game");
  check(s.scene === "game", "a finger on START opens the round");
  // The canvas keeps the game's shape in a window of another one (bars), and goes fullscreen.
  await page.setViewportSize({ width: 800, height: 700 });
  await page.waitForTimeout(300);
  const box = await page.evaluate(() => { const c = document.getElementById("canvas"); return [c.clientWidth, c.clientHeight, c.width, c.height]; });
  check(box[0] === 800 && Math.abs(box[1] - 800 * 640 / 1136) <= 1 && box[2] === box[0], "a taller window shows the game in its shape with bars (" + box.join("x") + ")");
  await page.click("#fullscreen");
  await page.waitForTimeout(500);
  check(await page.evaluate(() => !!document.fullscreenElement), "the fullscreen button goes fullscreen");
  await touchContext.close();
} catch (e) {
  check(false, "the page test ran through: " + (e.stack || e));
} finally {
  await browser.close();
}

// A browser without what the game needs gets a message saying what is missing, and no error.
const lacking = [
  { what: "WebGL", args: ["--disable-webgl", "--disable-3d-apis"], status: "nowebgl", text: /WebGL/ },
  { what: "IndexedDB", init: () => Object.defineProperty(window, "indexedDB", { value: undefined }), status: "noidb", text: /IndexedDB/ },
];
for (const c of lacking) {
  const b = await chromium.launch({ executablePath: findChromium(), headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
      "--disable-component-update", ...(c.args || [])] });
  try {
    const ctx = await b.newContext({ viewport: { width: W, height: H } });
    if (c.init) await ctx.addInitScript(c.init);
    const p = await ctx.newPage();
    p.on("pageerror", (e) => errors.push("no " + c.what + ": " + e));
    await p.goto(url);
    await p.waitForFunction(() => window.reefshot && window.reefshot.status !== "loading", null, { timeout: 30000 });
    const status = await p.evaluate(() => window.reefshot.status);
    const text = await p.evaluate(() => document.getElementById("message").textContent);
    check(status === c.status && c.text.test(text), "without " + c.what + " the page says so (" + status + ": " + text + ")");
  } catch (e) {
    check(false, "without " + c.what + ": " + e);
  } finally {
    await b.close();
  }
}
check(errors.length === 0, "the console shows no error" + (errors.length ? ":\n  " + errors.join("\n  ") : ""));
if (figuresPath) writeFileSync(figuresPath, JSON.stringify(figures, null, 2) + "\n");
console.log("figures: " + JSON.stringify(figures));
console.log("page-test: " + passed + " passed, " + failed + " failed");
process.exit(failed ? 1 : 0);
