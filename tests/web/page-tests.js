// The browser build in Debian's chromium (headless, software WebGL 2), driven
// through playwright-core: node page-tests.js PAGE_URL DESKTOP_KEEPFALL OUT_DIR ROOM_SERVER.
// Each case prints one line; the run fails if any case does. The figures (load
// to first frame, sizes) are printed as JSON lines for the docs.
'use strict';
const { chromium } = require('playwright-core');
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const [pageUrl, desktop, outDir, roomServer] = process.argv.slice(2);
const size = { width: 960, height: 540 };
const chromiumArgs = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// A page in a context of its own (so with empty storage), its console lines kept
// and its uncaught errors noted. The contexts are closed after each case.
const contexts = [];
async function openPage(browser, options = {}) {
  const context = await browser.newContext({ viewport: size, ...options });
  contexts.push(context);
  const page = await context.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

async function visit(page, query) {
  page.lines.length = 0;
  await page.goto(pageUrl + query);
}

// The first console line that is a JSON object with `key`, waited for.
async function jsonLine(page, key, timeoutMs = 120000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    for (const line of page.lines) {
      if (!line.startsWith('{')) continue;
      const value = JSON.parse(line);
      if (key in value) return value;
    }
    if (page.errors.length) throw new Error('the page failed: ' + page.errors.join('; '));
    if (Date.now() > end) throw new Error('no line with "' + key + '": ' + page.lines.slice(-5).join(' | '));
    await page.waitForTimeout(100);
  }
}

function desktopLine(args) {
  const store = fs.mkdtempSync(path.join(outDir, 'store-'));
  const out = execFileSync(desktop, [...args, '--store', store], { stdio: ['ignore', 'pipe', 'ignore'] });
  return JSON.parse(out.toString().trim().split('\n').pop());
}

// Pixels of two same-sized images that differ by more than a fifth of the range.
function differingPixels(a, b) {
  try {
    execFileSync('/usr/bin/compare', ['-metric', 'AE', '-fuzz', '20%', a, b, 'null:'], { stdio: 'pipe' });
    return 0;
  } catch (e) {
    return Number(e.stderr.toString().trim().split(' ')[0]);
  }
}

// A program's output lines as they come, and its end.
function startProgram(file, args) {
  const child = spawn(file, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  child.lines = [];
  child.exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  for (const stream of [child.stdout, child.stderr]) {
    let rest = '';
    stream.on('data', (chunk) => {
      const parts = (rest + chunk.toString()).split('\n');
      rest = parts.pop();
      child.lines.push(...parts);
    });
  }
  return child;
}

// The first output line matching the pattern, waited for; its match.
async function programLine(child, pattern, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    for (const line of child.lines) {
      const match = pattern.exec(line);
      if (match) return match;
    }
    if (Date.now() > end) throw new Error('no line like ' + pattern + ': ' + child.lines.slice(-5).join(' | '));
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function withoutWallTime(report) {
  const { wallTime, ...rest } = report;
  return rest;
}

const cases = {
  // The menu's first frames in the page look like the desktop build's at the same size.
  async 'the page draws the menu as the desktop does'(browser) {
    const page = await openPage(browser);
    await visit(page, '?window=' + size.width + 'x' + size.height);
    await page.waitForFunction(() => Module.keepfallFirstFrame !== undefined, null, { timeout: 60000 });
    const firstFrameMs = await page.evaluate(() => Module.keepfallFirstFrame);
    await page.waitForTimeout(1500);  // the menu's opening settles, on the game clock
    const pageShot = path.join(outDir, 'menu-page.png');
    await page.locator('#canvas').screenshot({ path: pageShot });
    const desktopShot = path.join(outDir, 'menu-desktop.png');
    execFileSync(desktop, ['--screenshot', desktopShot, '--frames', '90', '--window', size.width + 'x' + size.height,
                           '--store', fs.mkdtempSync(path.join(outDir, 'store-'))],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, stdio: 'ignore' });
    // RMSE over the whole frame, 0 to 1; different rasterisers and sub-frame timing stay well under it.
    let metric = '';
    try {
      execFileSync('/usr/bin/compare', ['-metric', 'RMSE', pageShot, desktopShot, 'null:'], { stdio: 'pipe' });
    } catch (e) {
      metric = e.stderr.toString();
    }
    const rmse = metric ? Number(/\(([0-9.e-]+)\)/.exec(metric)[1]) : 0;
    console.log(JSON.stringify({ figure: 'load to first frame', ms: Math.round(firstFrameMs), menuRmse: rmse }));
    if (!(rmse < 0.08)) throw new Error('the page\'s menu differs from the desktop\'s: RMSE ' + rmse);
  },

  // A seeded level-1 battle by the built-in player ends as on the desktop, field for field.
  async 'a seeded autoplay reports what the desktop reports'(browser) {
    const page = await openPage(browser);
    await visit(page, '?headless&autoplay&level=1&seed=3');
    const inPage = withoutWallTime(await jsonLine(page, 'result'));
    const onDesktop = withoutWallTime(desktopLine(['--headless', '--autoplay', '--level', '1', '--seed', '3']));
    if (JSON.stringify(inPage) !== JSON.stringify(onDesktop))
      throw new Error('page ' + JSON.stringify(inPage) + ' but desktop ' + JSON.stringify(onDesktop));
  },

  // What the store keeps is in IndexedDB: a reload of the page reads it back.
  async 'progress survives a reload'(browser) {
    const page = await openPage(browser);
    await page.route('**/read-gems.txt', (route) => route.fulfill({ body: 'store int gems\n' }));
    await visit(page, '?headless&gems=4321&frames=3');
    await jsonLine(page, 'frames');
    await page.waitForFunction(() => Module.keepfallPersistence.done > 0 && !Module.keepfallPersistence.busy);
    await visit(page, '?headless&script=read-gems.txt');
    const answer = await jsonLine(page, 'key');
    if (answer.int !== 4321) throw new Error('after the reload the store holds ' + JSON.stringify(answer));
  },

  // On a touch screen a tap on the start button starts the battle, and a tap on the
  // field in front of the castle deploys: the count of the player's units goes up.
  async 'a touch tap on the field deploys'(browser) {
    const page = await openPage(browser, { hasTouch: true, isMobile: true });
    await visit(page, '?scene=scene1&level=1');
    await page.waitForFunction(() => Module.keepfallFirstFrame !== undefined, null, { timeout: 60000 });
    await page.waitForTimeout(1500);
    await page.touchscreen.tap(480, 300);  // "Start battle"
    await page.waitForTimeout(1500);
    const count = { x: 440, y: 12, width: 36, height: 24 };  // "Player Units : N"
    const before = path.join(outDir, 'units-before.png');
    const after = path.join(outDir, 'units-after.png');
    await page.screenshot({ path: before, clip: count });
    await page.touchscreen.tap(270, 300);  // the field just in front of the player's castle
    await page.waitForTimeout(1000);
    await page.screenshot({ path: after, clip: count });
    if (page.errors.length) throw new Error('the page failed: ' + page.errors.join('; '));
    const changed = differingPixels(before, after);
    if (changed < 20) throw new Error('the unit count did not change (' + changed + ' pixels)');
  },
};

// A duel between the page's built-in player and a desktop one through one room
// server: the page over WebSocket, the desktop over ENet. The page searches first
// and is master; both report the same duel, one winner.
cases['a duel between the page and a desktop bot ends with one result on both'] = async (browser) => {
  const server = startProgram(roomServer, ['--port', '0', '--ws-port', '0']);
  try {
    const enetPort = (await programLine(server, /listening on 127\.0\.0\.1:(\d+)/, 10000))[1];
    const webSocketPort = (await programLine(server, /listening for WebSockets on 127\.0\.0\.1:(\d+)/, 10000))[1];
    const page = await openPage(browser);
    await visit(page, '?headless&duel&bot&name=Page&seed=5&speed=8&server=127.0.0.1:' + webSocketPort);
    await programLine(server, /joined \S+ as actor 1/, 60000);
    const store = fs.mkdtempSync(path.join(outDir, 'store-'));
    const bot = startProgram(desktop, ['--headless', '--duel', '--bot', '--name', 'Desk', '--seed', '7924', '--speed', '8',
                                       '--server', '127.0.0.1:' + enetPort, '--store', store]);
    const inPage = await jsonLine(page, 'result', 180000);
    const botExit = await bot.exited;
    const onDesktop = JSON.parse(bot.lines.filter((line) => line.startsWith('{')).pop() || '{}');
    if (botExit !== 0) throw new Error('the desktop bot ended with ' + botExit + ': ' + bot.lines.slice(-5).join(' | '));
    if (inPage.role !== 'master' || onDesktop.role !== 'client')
      throw new Error('roles ' + inPage.role + ' and ' + onDesktop.role);
    const results = [inPage.result, onDesktop.result].sort().join(',');
    if (results !== 'defeat,victory') throw new Error('results ' + results);
    if (inPage.durationText !== onDesktop.durationText || inPage.ownKills !== onDesktop.opponentKills ||
        inPage.opponentKills !== onDesktop.ownKills)
      throw new Error('page ' + JSON.stringify(inPage) + ' but desktop ' + JSON.stringify(onDesktop));
    if (!(inPage.unitsDeployed > 0 && onDesktop.unitsDeployed > 0)) throw new Error('a side deployed nothing');
  } finally {
    server.kill('SIGTERM');
    await server.exited;
  }
};

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs });
  let failed = 0;
  for (const [name, run] of Object.entries(cases)) {
    try {
      await run(browser);
      console.log('ok   ' + name);
    } catch (e) {
      failed++;
      console.log('FAIL ' + name + ': ' + e.message);
    }
    while (contexts.length) await contexts.pop().close();
  }
  await browser.close();
  process.exit(failed ? 1 : 0);
})();
