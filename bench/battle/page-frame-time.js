// The 200-unit battle's frame time in the page (build-web/web/battle_frame_time.html,
// served by scripts/web), in Debian's headless chromium with software WebGL:
//   NODE_PATH=build-web/node/node_modules node bench/battle/page-frame-time.js http://127.0.0.1:8080/
// Prints the page's JSON line; build/bench/battle/battle_frame_time prints the desktop's.
'use strict';
const { chromium } = require('playwright-core');

(async () => {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const page = await browser.newPage();
  const line = new Promise((resolve) => page.on('console', (m) => m.text().includes('frameMs') && resolve(m.text())));
  await page.goto(new URL('battle_frame_time.html', process.argv[2] || 'http://127.0.0.1:8080/').href);
  console.log(await line);
  await browser.close();
})();
