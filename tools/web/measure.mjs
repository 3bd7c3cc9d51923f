// Measures the web build in headless Chromium and writes what it saw:
//   - the page's files, raw and as served with gzip, and what a first visit downloads before the main
//     menu's first frame;
//   - the time from navigation to the first frame and to the main menu's first frame;
//   - frames a second and the game's own milliseconds per frame (performance.now() around each frame)
//     through Level 1-1 in real time, at the display's 60 frames a second;
//   - the reports of four levels' shipped solutions, the browser's beside the desktop's headless run;
//   - the main menu and Level 1-1 at 10 s beside the desktop's headless screenshots, as the share of
//     pixels that differ, drawn by WebGL and by SDL's software renderer (?renderer=software);
//   - screenshots: the main menu, the map, a level, a phone held upright and sideways.
//
//   node tools/web/measure.mjs --site build/web --desktop build/release/seasons-run \
//        --solutions content/levels/solutions --modules build/web-test/node_modules --out /tmp/shots
import {execFileSync} from "node:child_process";
import {mkdirSync, mkdtempSync, readFileSync, readdirSync, statSync} from "node:fs";
import {tmpdir} from "node:os";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";
import {gzipSync} from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const {startServer} = await import(join(here, "serve.mjs"));
const {ONE_SIXTIETH, desktopReport, launchBrowser, levelRunPath, pathOption, runDifferences} =
    await import(join(here, "browser.mjs"));

const site = pathOption("site", "measure");
const desktop = pathOption("desktop", "measure");
const solutions = pathOption("solutions", "measure");
const modules = pathOption("modules", "measure");
const out = pathOption("out", "measure");
mkdirSync(out, {recursive: true});

const kb = (bytes) => (bytes / 1024).toFixed(0).padStart(7) + " KiB";
const waitOpts = {timeout: 300000, polling: 50};

// ---- Sizes of the page's files.
console.log("\n## The page's files\n\n| file | raw | gzip -9 |\n|---|---|---|");
let rawTotal = 0;
let gzipTotal = 0;
for (const name of readdirSync(site).filter((n) => statSync(join(site, n)).isFile()).sort()) {
  const bytes = readFileSync(join(site, name));
  const zipped = gzipSync(bytes, {level: 9}).length;
  rawTotal += bytes.length;
  gzipTotal += zipped;
  console.log(`| ${name} | ${kb(bytes.length)} | ${kb(zipped)} |`);
}
console.log(`| all | ${kb(rawTotal)} | ${kb(gzipTotal)} |`);

const served = new Map();
const server = await startServer(site, 0, served);
const origin = `http://127.0.0.1:${server.address().port}`;

async function newPage(browser, viewport = {width: 1280, height: 720, hasTouch: true}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("pageerror", (e) => console.log("page error:", e.message));
  return page;
}

// ---- A first visit: what it downloads before the main menu shows, and when the frames come.
{
  const browser = await launchBrowser(modules);
  const page = await newPage(browser);
  served.clear();
  await page.goto(origin + "/");
  await page.waitForFunction(() => window.seasonsRun.sceneAt.MainMenuScene !== undefined, waitOpts);
  const bytes = [...served.values()].reduce((a, b) => a + b, 0);
  const t = await page.evaluate(() => ({first: window.seasonsRun.firstFrameAt, menu: window.seasonsRun.sceneAt}));
  console.log(`\n## A first visit\n\nDownloaded before the main menu's first frame (gzip as served): ${kb(bytes)}`);
  for (const [path, n] of served) console.log(`  ${path}: ${kb(n)}`);
  console.log(`From navigation: first frame (the splash) at ${t.first.toFixed(0)} ms, ` +
              Object.entries(t.menu).map(([s, ms]) => `${s} at ${ms.toFixed(0)} ms`).join(", "));
  // The menu once its fade is over.
  const shown = await page.evaluate(() => window.seasonsRun.report().frames);
  await page.waitForFunction((f) => window.seasonsRun.report().frames > f + 90, waitOpts, shown);
  await page.screenshot({path: join(out, "menu.png")});
  await browser.close();
}

// ---- Frames through Level 1-1 in real time.
{
  const browser = await launchBrowser(modules);
  const page = await newPage(browser);
  await page.goto(origin + `/?scene=Level11&input=solutions/Level11.input&fixed-dt=${ONE_SIXTIETH}`);
  await page.waitForFunction(() => window.Module && window.Module.loopStarted && window.seasonsRun.report().time > 2,
                             waitOpts);
  const start = await page.evaluate(() => ({frames: window.seasonsRun.frameTimes.length, at: performance.now()}));
  await page.waitForFunction(() => window.seasonsRun.report().time > 32, waitOpts);
  const end = await page.evaluate((from) => ({times: window.seasonsRun.frameTimes.slice(from),
                                              at: performance.now()}), start.frames);
  const times = end.times.slice().sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(2);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  console.log(`\n## Frames through Level 1-1 (2 s to 32 s, display at 60 Hz)\n\n` +
              `${(times.length / ((end.at - start.at) / 1000)).toFixed(1)} frames a second; game's work per ` +
              `frame: mean ${mean.toFixed(2)} ms, median ${at(0.5)}, 95th ${at(0.95)}, 99th ${at(0.99)}, ` +
              `most ${times[times.length - 1].toFixed(2)} ms over ${times.length} frames`);
  await page.screenshot({path: join(out, "level.png")});
  await browser.close();
}

// ---- The reports of four levels, one of each act, and the screenshots beside the desktop's.
{
  const browser = await launchBrowser(modules, {fast: true});
  console.log("\n## Reports: browser | desktop (headless)\n\n" +
              "| level | finished | coins | stars | health | player x | frames | same |\n|---|---|---|---|---|---|---|---|");
  for (const level of ["Level11", "Level22", "Level33", "Level44"]) {
    const expected = desktopReport(desktop, solutions, level, 62);
    const page = await newPage(browser);
    await page.goto(origin + levelRunPath(level, 62));
    await page.waitForFunction(() => window.seasonsRun.finalReport !== null, waitOpts);
    const got = await page.evaluate(() => window.seasonsRun.finalReport);
    const both = (f) => `${f(got)} \\| ${f(expected)}`;
    const problems = runDifferences(got, expected);
    console.log(`| ${level} | ${both((r) => r.level.finished)} | ${both((r) => r.level.coins)} | ` +
                `${both((r) => r.level.stars)} | ${both((r) => r.level.health)} | ` +
                `${both((r) => r.player.x)} | ${both((r) => r.frames)} | ${problems.length ? problems.join("; ") : "yes"} |`);
    await page.close();
  }

  // Screenshots of the same frame: the run stops there and the canvas keeps it.
  // The comparing is done in a blank page: a page running the game would take the machine's time.
  const compare = await newPage(browser);
  await compare.goto("about:blank");
  console.log("\n## Screenshots beside the desktop's headless ones\n");
  const shots = [["menu", "", 6], ["level11", "scene=Level11&input=solutions/Level11.input&", 10]];
  for (const [name, args, at] of shots.flatMap((s) => [s, [s[0] + "_software", s[1] + "renderer=software&", s[2]]])) {
    const dir = mkdtempSync(join(tmpdir(), "seasons-shot-"));
    const desktopShot = join(dir, "desktop.png");
    const desktopArgs = ["--headless", "--data-dir", dir, "--quit-after", String(at), "--screenshot", desktopShot];
    if (args.includes("scene")) desktopArgs.push("--scene", "Level11", "--input", join(solutions, "Level11.input"));
    execFileSync(desktop, desktopArgs, {stdio: "ignore", env: {...process.env, ASAN_OPTIONS: "detect_leaks=0"}});
    const page = await newPage(browser);
    await page.goto(origin + `/?${args}fixed-dt=${ONE_SIXTIETH}&quit-after=${at}&mute=1`);
    await page.waitForFunction(() => window.seasonsRun.finalReport !== null, waitOpts);
    const browserShot = join(out, `${name}_browser_at_${at}s.png`);
    // The game's picture alone: the page's full-screen button is not the game's.
    await page.addStyleTag({content: "#fullscreen { display: none !important; }"});
    await page.screenshot({path: browserShot});
    await page.close();
    execFileSync("cp", [desktopShot, join(out, `${name.replace("_software", "")}_desktop_at_${at}s.png`)]);
    const diff = await compare.evaluate(async (a, b) => {
      const load = (data) => new Promise((ok) => {
        const image = new Image();
        image.onload = () => ok(image);
        image.src = "data:image/png;base64," + data;
      });
      const pixels = (image) => {
        const canvas = document.createElement("canvas");
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, image.width, image.height).data;
      };
      const [x, y] = await Promise.all([load(a), load(b)]);
      const p = pixels(x);
      const q = pixels(y);
      let any = 0;
      let visible = 0;
      for (let i = 0; i < p.length; i += 4) {
        const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
        if (d > 0) any++;
        if (d > 16) visible++;
      }
      const n = p.length / 4;
      return {size: [x.width, x.height, y.width, y.height], any: (100 * any) / n, visible: (100 * visible) / n};
    }, readFileSync(browserShot).toString("base64"), readFileSync(desktopShot).toString("base64"));
    console.log(`${name} at ${at} s: ${diff.any.toFixed(2)} % of pixels differ at all, ` +
                `${diff.visible.toFixed(2)} % by more than 16 of 255 (sizes ${diff.size.join("x")})`);
  }
  await browser.close();
}

// ---- More screenshots: the map, and a phone held upright and sideways.
{
  const browser = await launchBrowser(modules, {fast: true});
  const page = await newPage(browser);
  await page.goto(origin + levelRunPath("Level11", 62).replace("&report=1", ""));
  await page.waitForFunction(() => window.seasonsRun.finalReport !== null && !window.seasonsRun.saving, waitOpts);
  await page.goto(origin + `/?scene=Level12&fixed-dt=${ONE_SIXTIETH}`);
  await page.waitForFunction(() => window.Module && window.Module.loopStarted && window.seasonsRun.report().time > 1.5,
                             waitOpts);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.seasonsRun.report().ui.some((e) => e.path.endsWith("PauseMenu") && e.active),
                             waitOpts);
  // The pause menu's exit button, clicked with the mouse, leaves for the map.
  const exit = (await page.evaluate(() => window.seasonsRun.report())).ui.find((e) => e.path.endsWith("ExitButton"));
  await page.mouse.click(exit.rect[0] + exit.rect[2] / 2, exit.rect[1] + exit.rect[3] / 2);
  await page.waitForFunction(() => window.seasonsRun.report().ui.some(
      (e) => e.path === "Canvas/LevelSelectionMenu" && e.active), waitOpts);
  const frames = await page.evaluate(() => window.seasonsRun.report().frames);
  await page.waitForFunction((f) => window.seasonsRun.report().frames > f + 120, waitOpts, frames);
  await page.screenshot({path: join(out, "map.png")});
  await page.close();

  for (const [name, viewport] of [["phone_upright", {width: 390, height: 844}], ["phone_sideways", {width: 844, height: 390}]]) {
    const phone = await newPage(browser, {...viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 2});
    await phone.goto(origin + "/");
    await phone.waitForFunction(() => window.seasonsRun.sceneAt.MainMenuScene !== undefined, waitOpts);
    const f = await phone.evaluate(() => window.seasonsRun.report().frames);
    await phone.waitForFunction((n) => window.seasonsRun.report().frames > n + 90, waitOpts, f);
    await phone.screenshot({path: join(out, `${name}.png`)});
    await phone.close();
  }
  await browser.close();
}
server.close();
console.log(`\nScreenshots in ${out}`);
