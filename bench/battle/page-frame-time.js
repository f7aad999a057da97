// The 200-unit battle's frame time in the page (build-web/web/battle_frame_time.html,
// served by scripts/web), in Debian's headless chromium with software WebGL:
//   NODE_PATH=build-web/node/node_modules node bench/battle/page-frame-time.js http://127.0.0.1:8080/ [PAGE]
// PAGE is battle_frame_time (the update alone, the default) or battle_drawn_frame_time
// (the update and the drawing). Prints the page's JSON line; the program of that name in
// build/bench/battle/ prints the desktop's.
'use strict';
const { chromium } = require('playwright-core');

(async () => {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const page = await browser.newPage({ viewport: { width: 960, height: 540 } });
  const line = new Promise((resolve) => page.on('console', (m) => m.text().includes('frameMs') && resolve(m.text())));
  page.on('pageerror', (e) => console.error(e.message));
  const name = process.argv[3] || 'battle_frame_time';
  await page.goto(new URL(name + '.html', process.argv[2] || 'http://127.0.0.1:8080/').href);
  console.log(await line);
  await browser.close();
})();
