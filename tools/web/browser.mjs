// What the browser test and the measuring script share: Debian's headless Chromium started for the page,
// with puppeteer-core from the given node_modules folder, and the desktop program's own run of a level to
// compare with.
import {execFileSync} from "node:child_process";
import {mkdtempSync, readFileSync, rmSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";

// The path given on the command line as `--name PATH`, made absolute; the tool stops when it is missing.
export function pathOption(name, tool) {
  const at = process.argv.indexOf("--" + name);
  if (at < 0 || at + 1 >= process.argv.length) {
    console.error(`${tool}: --${name} is needed`);
    process.exit(2);
  }
  return resolve(process.argv[at + 1]);
}

export const ONE_SIXTIETH = "0.016666666666666666"; // the desktop's headless frame time, 1/60, to the last bit

// The browser: $CHROMIUM, else Debian's headless shell or chromium on the PATH.
function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium-headless-shell", "chromium"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error("no Chromium found: install chromium-headless-shell or set CHROMIUM");
}

// Starts the browser with a profile of its own (removed by close()). WebGL is drawn in software. With
// `fast`, frames come as fast as the machine draws them instead of with the display's 60 a second, for
// scripted runs that take game time, not wall time.
export async function launchBrowser(modules, {fast = false} = {}) {
  const puppeteer = createRequire(join(modules, "noop.js"))("puppeteer-core");
  const userDataDir = mkdtempSync(join(tmpdir(), "seasons-chromium-"));
  const args = [
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    `--user-data-dir=${userDataDir}`, "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  ];
  if (fast) args.push("--disable-frame-rate-limit", "--disable-gpu-vsync");
  // Chromium's sandbox cannot start as root; a user's runs keep it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({executablePath: browserPath(), headless: "shell", args});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(userDataDir, {recursive: true, force: true});
  };
  return browser;
}

// The desktop program's headless run of a level's shipped solution, as its report.
export function desktopReport(desktop, solutions, level, quitAfter, extra = []) {
  const data = mkdtempSync(join(tmpdir(), "seasons-desktop-"));
  const report = join(data, "report.json");
  try {
    execFileSync(desktop, ["--headless", "--data-dir", data, "--scene", level, "--quit-after", String(quitAfter),
                           "--input", join(solutions, level + ".input"), "--report", report, ...extra],
                 {stdio: ["ignore", "ignore", "pipe"], env: {...process.env, ASAN_OPTIONS: "detect_leaks=0"}});
    return JSON.parse(readFileSync(report, "utf8"));
  } finally {
    rmSync(data, {recursive: true, force: true});
  }
}

// The address of the page's run of the same: the same options as URL parameters.
export function levelRunPath(level, quitAfter) {
  return `/?scene=${level}&input=solutions/${level}.input&fixed-dt=${ONE_SIXTIETH}&quit-after=${quitAfter}&report=1`;
}

// What must agree between two runs of a level: the outcome, where the runner ended up, the frames.
export function runDifferences(browser, desktop) {
  const problems = [];
  for (const key of ["finished", "coins", "stars", "health"]) {
    if (browser.level[key] !== desktop.level[key]) {
      problems.push(`level.${key}: browser ${browser.level[key]}, desktop ${desktop.level[key]}`);
    }
  }
  if (!(Math.abs(browser.player.x - desktop.player.x) <= 1e-4)) {
    problems.push(`player.x: browser ${browser.player.x}, desktop ${desktop.player.x}`);
  }
  if (browser.frames !== desktop.frames) problems.push(`frames: browser ${browser.frames}, desktop ${desktop.frames}`);
  return problems;
}
