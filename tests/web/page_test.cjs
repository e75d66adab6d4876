// Plays the web page in headless Chromium as a phone in landscape would: taps two
// vehicles and a level, turns slow motion on, and checks the screenshots and that
// the page logs no error; also that the page stays within its download budget.
//   node page_test.cjs PAGE_DIR GARAGE OUT_DIR
// PAGE_DIR holds the built page, GARAGE is a garage command that can inspect the
// scenes (where the buttons are, what colour each vehicle is), and OUT_DIR gets the
// screenshots and figures.json.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [pageDir, garage, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node page_test.cjs PAGE_DIR GARAGE OUT_DIR');
  process.exit(2);
}

const viewport = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1, isLandscape: true };
const screenWidth = 1280, screenHeight = 720;  // the game's own frame, letterboxed into the canvas

// The objects of a scene as `garage inspect` prints them: path -> { Sprite: { x, y, ... } }.
function inspect(scene) {
  const text = childProcess.execFileSync(garage, ['inspect', scene], { encoding: 'utf8' });
  const objects = new Map();
  const parents = [];
  let object = null, component = null;
  for (const line of text.split('\n')) {
    const indent = line.length - line.trimStart().length;
    const named = line.match(/^\s*(\S+) \((active|inactive)\)$/);
    if (named) {
      const depth = indent / 2;
      parents.length = depth;
      parents.push(named[1]);
      object = { active: named[2] === 'active' };
      objects.set(parents.join('/'), object);
      continue;
    }
    const kind = line.match(/^\s*\[(\w+)\]$/);
    if (kind && object) {
      component = object[kind[1]] = {};
      continue;
    }
    const field = line.match(/^\s*(\w+) = (.*)$/);
    if (field && component) component[field[1]] = field[2];
  }
  return objects;
}

function sprite(objects, name) {
  for (const [objectPath, object] of objects)
    if ((objectPath === name || objectPath.endsWith('/' + name)) && object.Sprite) {
      const s = object.Sprite;
      return { x: +s.x, y: +s.y, w: +s.w, h: +s.h, color: s.color.split(' ').slice(0, 3).map((c) => Math.round(+c * 255)) };
    }
  throw new Error(`no object ${name} with a sprite in the scene`);
}

// Where a point of the game's frame is on the page: the frame as large as fits, centred.
const scale = Math.min(viewport.width / screenWidth, viewport.height / screenHeight);
const left = (viewport.width - screenWidth * scale) / 2, top = (viewport.height - screenHeight * scale) / 2;
const onPage = (x, y) => ({ x: left + x * scale, y: top + y * scale });
const centre = (s) => onPage(s.x + s.w / 2, s.y + s.h / 2);
const area = (s) => {
  const a = onPage(s.x, s.y), b = onPage(s.x + s.w, s.y + s.h);
  return { x: Math.floor(a.x), y: Math.floor(a.y), w: Math.ceil(b.x - a.x), h: Math.ceil(b.y - a.y) };
};

function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://page').pathname.replace(/^\/$/, '/index.html');
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium is not on PATH (Debian package chromium)');
}

const failures = [];
function check(good, what) {
  console.log(`${good ? 'ok' : 'FAILED'}: ${what}`);
  if (!good) failures.push(what);
}

// What a phone downloads, gzip-compressed as a web server sends it: the page, its
// script, the WebAssembly and the packed content.
const kPageBudgetBytes = 3 * 1024 * 1024;
function pageWeight(root) {
  return ['index.html', 'garage.js', 'garage.wasm', 'garage.data']
    .map((name) => zlib.gzipSync(fs.readFileSync(path.join(root, name)), { level: 9 }).length)
    .reduce((a, b) => a + b);
}

async function main() {
  const root = path.resolve(pageDir);
  fs.mkdirSync(outDir, { recursive: true });
  const weight = pageWeight(root);
  check(weight <= kPageBudgetBytes, `the page weighs ${(weight / 1048576).toFixed(2)} MB compressed (budget 3 MB)`);
  const garageScene = inspect('m');
  const level = inspect('level2');

  const server = await serve(root);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'garage-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox cannot start as root.
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), ignoreDefaultArgs: true, args, pipe: true });
  try {
    // A page of its own reads the screenshots' pixels. It opens first: the page in
    // front is the one that is shown, and a hidden game page runs no frames.
    const reader = await browser.newPage();
    const page = await browser.newPage();
    await page.bringToFront();
    const errors = [];
    const consoleLog = fs.createWriteStream(path.join(outDir, 'console.log'));
    page.on('console', (message) => {
      consoleLog.write(`${message.type()}: ${message.text()}\n`);
      if (message.type() === 'error') errors.push('console: ' + message.text());
    });
    page.on('pageerror', (error) => errors.push('page: ' + error.message));
    page.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
    page.on('response', (response) => { if (response.status() >= 400) errors.push(`HTTP ${response.status()}: ${response.url()}`); });
    await page.setViewport(viewport);

    const url = `http://127.0.0.1:${server.address().port}/`;
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.garageFirstFrameAt !== undefined, { timeout: 30000 }).catch((error) => {
      throw new Error(`no first frame: ${error.message}; the page said:\n  ${errors.join('\n  ')}`);
    });
    const firstFrameMs = await page.evaluate(
      () => window.garageFirstFrameAt - performance.getEntriesByType('navigation')[0].loadEventEnd);
    // A figure, not a check: a loaded machine must not fail the test.
    console.log(`first frame ${firstFrameMs.toFixed(0)} ms after the page's load event`);

    const shots = {};
    async function shoot(name) {
      const png = await page.screenshot({ encoding: 'base64' });
      fs.writeFileSync(path.join(outDir, name + '.png'), Buffer.from(png, 'base64'));
      shots[name] = png;
      return png;
    }
    // Pixels of `png` within `area` (the whole picture if none) near `color`.
    const countNear = (png, color, region) => reader.evaluate(async (data, rgb, box) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const r = box || { x: 0, y: 0, w: bitmap.width, h: bitmap.height };
      const pixels = context.getImageData(r.x, r.y, r.w, r.h).data;
      let count = 0;
      for (let i = 0; i < pixels.length; i += 4)
        if (Math.abs(pixels[i] - rgb[0]) <= 10 && Math.abs(pixels[i + 1] - rgb[1]) <= 10 && Math.abs(pixels[i + 2] - rgb[2]) <= 10) ++count;
      return count;
    }, png, color, region);
    const tap = async (name, scene) => {
      const at = centre(sprite(scene, name));
      await page.touchscreen.tap(at.x, at.y);
      await new Promise((resolve) => setTimeout(resolve, 120));
    };

    // Two vehicles whose colours tell them apart on a screenshot: from the first of
    // each row, the nearest up in row 1 and down in row 2 whose colour differs
    // clearly from that of everything shown at first in either scene (the first
    // vehicles among it) and from each other.
    const far = (a, b) => Math.max(...a.map((c, i) => Math.abs(c - b[i]))) > 60;
    const shownColors = [];
    for (const scene of [garageScene, level])
      for (const [objectPath, object] of scene)
        if (object.active && object.Sprite && object.Sprite.color) shownColors.push(sprite(scene, objectPath).color);
    const pick = (prefix, order, avoid) => {
      for (const [steps, number] of order.entries()) {
        const vehicle = sprite(garageScene, prefix + number);
        if (avoid.every((color) => far(vehicle.color, color))) return { steps: steps + 1, number, vehicle };
      }
      throw new Error(`no vehicle of ${prefix} stands out by its colour`);
    };
    const numbers = Array.from({ length: 39 }, (_, i) => i + 2);
    const one = pick('araba', numbers, shownColors);
    const two = pick('caraba', numbers.slice().reverse(), [...shownColors, one.vehicle.color]);
    console.log(`choosing vehicle ${one.number} of row 1 and ${two.number} of row 2`);
    const rows = [area(sprite(garageScene, 'Row1')), area(sprite(garageScene, 'Row2'))];
    const start = await shoot('garage-start');
    const shown = async (png) => [await countNear(png, one.vehicle.color, rows[0]), await countNear(png, two.vehicle.color, rows[1])];
    const before = await shown(start);

    for (let i = 0; i < one.steps; ++i) await tap('Row1Up', garageScene);
    for (let i = 0; i < two.steps; ++i) await tap('Row2Down', garageScene);
    const after = await shown(await shoot('garage-chosen'));
    console.log(`pixels of the chosen vehicles' colours in their rows, before and after: ${before} / ${after}`);
    check(before[0] < 20 && after[0] > 200, `the garage shows vehicle ${one.number} of row 1 once chosen`);
    check(before[1] < 20 && after[1] > 200, `the garage shows vehicle ${two.number} of row 2 once chosen`);

    await tap('Level2', garageScene);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const racing = await shoot('level-chosen');
    // The race keeps both cars in view between the pedals, where nothing else has their colours.
    const raceArea = area({ x: 380, y: 100, w: 520, h: 520 });
    const carsShown = async (png) => [await countNear(png, one.vehicle.color, raceArea), await countNear(png, two.vehicle.color, raceArea)];
    const pixels = await carsShown(racing);
    console.log(`pixels of the chosen vehicles' colours in the race: ${pixels}`);
    check(pixels[0] > 100, `the level's race has vehicle ${one.number} of row 1`);
    check(pixels[1] > 100, `the level's race has vehicle ${two.number} of row 2`);

    // Two thumbs, one on each player's gas, pressed and held together once the
    // countdown is over: both cars drive, row 2's now by player 2, whose tag takes
    // player 2's colour in place of the computer's grey.
    await new Promise((resolve) => setTimeout(resolve, 2500));
    const gas1 = centre(sprite(level, 'Pedal1Gas')), gas2 = centre(sprite(level, 'Pedal2Gas'));
    // A second finger comes down while the first stays, each a touch of its own.
    const thumbs = [await page.touchscreen.touchStart(gas1.x, gas1.y), await page.touchscreen.touchStart(gas2.x, gas2.y)];
    const held = await shoot('two-thumbs-pressed');
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const driven = await shoot('two-thumbs-driven');
    for (const thumb of thumbs) await thumb.end();
    const playerTag = [41, 87, 168], secondPlayerTag = [168, 51, 51];
    const tags = [await countNear(driven, playerTag), await countNear(driven, secondPlayerTag)];
    const stillShown = await carsShown(driven);
    console.log(`two thumbs on both gas pedals: the players' tags ${tags} px, the cars ${stillShown} px`);
    check(tags[1] > 100, 'the second thumb reached row 2\'s gas: player 2 drives it, not the computer');
    check(tags[0] > 100 && stillShown[0] > 50 && stillShown[1] > 50, 'both cars are in the race as they drive');
    check(held !== driven, 'two seconds on both gas pedals move the race');

    const slow = sprite(level, 'slowBtn'), fast = sprite(level, 'fastBtn');
    await tap('slowBtn', level);
    const slowly = await shoot('level-slow-motion');
    await new Promise((resolve) => setTimeout(resolve, 400));
    const later = await shoot('level-slow-motion-later');
    const button = area(slow);
    check(await countNear(later, fast.color, button) > await countNear(later, slow.color, button),
      'slow motion is on: its button offers normal speed');
    check(slowly !== later, 'the level moves in slow motion');

    // Out of sight the sound waits, and comes back with the page.
    const sound = () => page.evaluate(() => ({ hidden: document.hidden, audio: Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state }));
    const playing = await sound();
    await reader.bringToFront();
    await new Promise((resolve) => setTimeout(resolve, 300));
    const hidden = await sound();
    await page.bringToFront();
    await new Promise((resolve) => setTimeout(resolve, 300));
    const back = await sound();
    console.log(`sound: ${JSON.stringify({ playing, hidden, back })}`);
    check(playing.audio === 'running' && hidden.hidden && hidden.audio === 'suspended' && back.audio === 'running',
      'the sound plays after a tap, waits while the page is hidden and comes back with it');

    check(errors.length === 0, 'the page logs no error' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
    fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify({ firstFrameMs: Math.round(firstFrameMs), pageBytesCompressed: weight }, null, 2) + '\n');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length) {
    console.error(`${failures.length} check(s) failed; screenshots in ${outDir}`);
    process.exit(1);
  }
  console.log(`all checks passed; screenshots in ${outDir}`);
}

// Bounded in time: a page or browser that hangs fails the test instead of holding CI.
const kTestSeconds = 180;
setTimeout(() => {
  console.error(`the browser test did not finish in ${kTestSeconds} s; screenshots so far in ${outDir}`);
  process.exit(1);
}, kTestSeconds * 1000).unref();

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
