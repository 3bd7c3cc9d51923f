// The web build in a real browser: headless Chromium, driven by puppeteer-core, loads the page from a
// local server and plays it as a player would. Every wait is on the page's own signals (window.seasonsRun)
// under one generous time limit; nothing sleeps on the clock.
//
//   node browser_test.mjs --site build/web --desktop build/dev/seasons-run --solutions content/levels/solutions
//                         --modules build/web-test/node_modules
//
// Checks, each printed as it passes: the splash leads to the main menu; the language follows the
// browser's, and a browser that keeps nothing plays on and says so; a tap sent as a touch event
// jumps the runner; Level 1-1's shipped solution finishes with the report the desktop gives headless;
// after it, a reload shows level 1-2 unlocked on the map (the progress came back from IndexedDB), reached
// by pausing a level with Escape and tapping its way out; an address that names a file outside the page
// or an unknown scene starts nothing; the pages log no error.
import {existsSync} from "node:fs";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const {startServer} = await import(join(here, "..", "..", "tools", "web", "serve.mjs"));
const {ONE_SIXTIETH, desktopReport, launchBrowser, levelRunPath, pathOption, runDifferences} =
    await import(join(here, "..", "..", "tools", "web", "browser.mjs"));

const site = pathOption("site", "browser_test");
const desktop = pathOption("desktop", "browser_test");
const solutions = pathOption("solutions", "browser_test");
const modules = pathOption("modules", "browser_test");
// Without the page or the driver there is nothing to test: skipped (77), with what to run. scripts/test
// makes both, and fails itself when it cannot.
if (!existsSync(join(site, "seasons-run.wasm")) || !existsSync(join(modules, "puppeteer-core"))) {
  console.error(`browser_test: no web build in ${site} or no puppeteer-core in ${modules}: ` +
                "run scripts/test, which builds and installs both");
  process.exit(77);
}
const TIME_LIMIT_MS = 420000; // generous: the machine may be busy with other work
const failures = [];
const started = Date.now();
function check(ok, what, detail = "") {
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(`${ok ? "ok" : "FAILED"}: ${what} (${seconds} s)${!ok && detail ? "\n    " + detail : ""}`);
  if (!ok) failures.push(what);
}

function uiElement(report, path) {
  return (report.ui || []).find((e) => e.path === path);
}

const server = await startServer(site, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser(modules, {fast: true});
const deadline = setTimeout(() => {
  console.error(`browser_test: not done after ${TIME_LIMIT_MS / 1000} s`);
  process.exit(1);
}, TIME_LIMIT_MS);

// Every page's log: any error counts (the pages meant to refuse their address are opened apart).
const pageErrors = [];
async function openPage(path) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720, hasTouch: true});
  page.on("console", (m) => {
    if (m.type() === "error") pageErrors.push(`${path}: ${m.text()}`);
  });
  page.on("pageerror", (e) => pageErrors.push(`${path}: ${e.message}`));
  await page.goto(origin + path);
  return page;
}
const report = (page) => page.evaluate(() => window.seasonsRun.report());
const waitFor = (page, fn, arg) => page.waitForFunction(fn, {timeout: TIME_LIMIT_MS, polling: 50}, arg);
// Waits until the run's game time has passed `seconds`.
const waitForTime = (page, seconds) =>
  waitFor(page, (s) => window.Module && window.Module.loopStarted && window.seasonsRun.report().time >= s, seconds);

// Touches go through the browser's input pipeline, as a finger's would (one DevTools session a page,
// which follows the finger from its start to its end).
const sessions = new WeakMap();
async function touch(page, type, x, y) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send("Input.dispatchTouchEvent",
                                {type, touchPoints: type === "touchEnd" ? [] : [{x, y, id: 1}]});
}
// A finger's tap on the middle of a UI rectangle: down for six frames (the game's time may stand still
// behind a menu, its frames go on).
async function tapAt(page, rect) {
  const [x, y, w, h] = rect;
  const frames = (await report(page)).frames;
  await touch(page, "touchStart", x + w / 2, y + h / 2);
  await waitFor(page, (f) => window.seasonsRun.report().frames >= f, frames + 6);
  await touch(page, "touchEnd", x + w / 2, y + h / 2);
}

try {
  // 1. A first visit: the splash, then the main menu with its play button.
  {
    const page = await openPage("/");
    await waitFor(page, () => window.seasonsRun.scenes.includes("MainMenuScene"));
    await waitFor(page, () => {
      const play = (window.seasonsRun.report().ui || []).find((e) => e.path === "Canvas/MainMenu/Play");
      return play && play.active && play.interactable;
    });
    const scenes = await page.evaluate(() => window.seasonsRun.scenes);
    check(scenes[0] !== "MainMenuScene" && scenes[scenes.length - 1] === "MainMenuScene",
          "the splash leads to the main menu", JSON.stringify(scenes));
    await page.close();
  }

  // 1b. A Turkish browser that keeps nothing (a private window): the game speaks Turkish, as the desktop
  //     does for a Turkish locale, plays on, and says once that progress cannot be saved.
  {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 720, hasTouch: true});
    page.on("pageerror", (e) => pageErrors.push(`private window: ${e.message}`));
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, "languages", {get: () => ["tr-TR", "en-US"]});
      indexedDB.open = () => {
        throw new DOMException("The user denied permission to access the database.", "SecurityError");
      };
    });
    await page.goto(origin + "/");
    await waitFor(page, () => window.seasonsRun.scenes.includes("MainMenuScene"));
    const r = await report(page);
    const notice = await page.evaluate(() => ({problem: window.seasonsRun.saveProblem,
                                               shown: !document.getElementById("message").hidden,
                                               text: document.getElementById("message").textContent}));
    check(r.log.includes("Language: Turkish"), "the language comes from the browser's list",
          JSON.stringify(r.log));
    check(notice.problem !== null && notice.shown && /cannot be saved/.test(notice.text),
          "a browser that cannot keep the progress plays on and says so", JSON.stringify(notice));
    await page.close();
  }

  // 2. A tap sent as a touch event jumps the runner.
  {
    const page = await openPage(`/?scene=Level11&fixed-dt=${ONE_SIXTIETH}`);
    await waitForTime(page, 1.5);
    const before = await report(page);
    await touch(page, "touchStart", 640, 360);
    const rose = await waitFor(page, (y) => window.seasonsRun.report().player.y > y + 0.5, before.player.y)
                     .then(() => true, () => false);
    await touch(page, "touchEnd", 640, 360);
    const after = await report(page);
    check(before.player.state === "Run", "the runner is running on the ground before the touch",
          JSON.stringify(before.player));
    check(rose, "a touch event jumps the runner",
          `y before ${before.player.y}, after ${after.player.y} (${after.player.state})`);
    await page.close();
  }

  // 3. Level 1-1's shipped solution: the desktop's report, to the frame.
  {
    const expected = desktopReport(desktop, solutions, "Level11", 62);
    const page = await openPage(levelRunPath("Level11", 62));
    await waitFor(page, () => window.seasonsRun.finalReport !== null);
    const got = await page.evaluate(() => window.seasonsRun.finalReport);
    const problems = runDifferences(got, expected);
    check(problems.length === 0 && got.level.finished, "Level 1-1's solution gives the desktop's report",
          problems.join("; "));
    check(got.prefs.level_12_unlocked === 1, "finishing Level 1-1 unlocks level 1-2",
          JSON.stringify(got.prefs));
    // The progress is in IndexedDB before the page goes.
    await waitFor(page, () => window.seasonsRun.savesSynced > 0 && !window.seasonsRun.saving);
    check(await page.evaluate(() => window.seasonsRun.saveProblem === null), "the progress is saved",
          await page.evaluate(() => window.seasonsRun.saveProblem));

    // 4. The same browser comes back to a level, pauses it with the keyboard and leaves it with a tap for
    //    the map, which shows level 1-2 open: the progress came back from IndexedDB.
    await page.goto(origin + `/?scene=Level11&fixed-dt=${ONE_SIXTIETH}`);
    await waitForTime(page, 1.5);
    const level = await report(page);
    check(level.prefs.level_12_unlocked === 1, "after a reload the saved progress is there",
          JSON.stringify(level.prefs));
    await page.keyboard.press("Escape");
    await waitFor(page, () => {
      const e = (window.seasonsRun.report().ui || []).find((u) => u.path === "Canvas/PauseMenu/Panel/ExitButton");
      return e && e.active && e.interactable;
    });
    await tapAt(page, uiElement(await report(page), "Canvas/PauseMenu/Panel/ExitButton").rect);
    await waitFor(page, () => {
      const e = (window.seasonsRun.report().ui || []).find((u) => u.path === "Canvas/LevelSelectionMenu/Level12");
      return e && e.active;
    });
    const map = await report(page);
    const level12 = uiElement(map, "Canvas/LevelSelectionMenu/Level12");
    const level13 = uiElement(map, "Canvas/LevelSelectionMenu/Level13");
    check(level12.interactable === true && level13 && level13.interactable === false,
          "after a reload the map shows level 1-2 unlocked (and 1-3 still locked)",
          JSON.stringify({level12, level13}));
    await page.close();
  }

  // 5. The address is outside input: a script from outside the page, or a scene that is not the game's,
  //    starts nothing and says why.
  //    Nothing is even fetched from elsewhere.
  for (const [path, says] of [["/?input=../../etc/passwd", "is not a file below this page"],
                              ["/?input=http://example.com/x.input", "is not a file below this page"],
                              ["/?input=//example.com/x.input", "is not a file below this page"],
                              ["/?input=%2e%2e/secret.input", "is not a file below this page"],
                              ["/?scene=../../../etc/passwd", "unknown scene"]]) {
    const page = await browser.newPage();
    const elsewhere = [];
    page.on("request", (r) => { if (!r.url().startsWith(origin + "/")) elsewhere.push(r.url()); });
    await page.goto(origin + path);
    await waitFor(page, () => window.seasonsRun.exitCode !== null);
    const refused = await page.evaluate(() => ({code: window.seasonsRun.exitCode,
                                                started: !!(window.Module && window.Module.loopStarted),
                                                message: document.getElementById("message").textContent}));
    check(refused.code === 2 && !refused.started && refused.message.includes(says) && elsewhere.length === 0,
          `${path} starts nothing and says why`, JSON.stringify({...refused, elsewhere}));
    await page.close();
  }

  check(pageErrors.length === 0, "the pages logged no error", pageErrors.join("\n    "));
} catch (error) {
  check(false, "the browser test ran to its end", error.stack || String(error));
} finally {
  clearTimeout(deadline);
  await browser.close();
  server.close();
}

const passed = failures.length === 0;
console.log(passed ? "browser test: all checks passed" : `browser test: ${failures.length} check(s) failed`);
process.exit(passed ? 0 : 1);
