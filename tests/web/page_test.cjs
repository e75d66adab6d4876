// Plays the web page in headless Chromium as a phone would (an Android phone's
// user agent, touch, 3 device pixels to the CSS pixel), served as scripts/web.sh
// serves it:
// - what comes over the wire (brotli, or gzip where a browser takes no brotli, the
//   right types, within the budget either way) and how soon the first frame shows
//   on a slow phone's profile (a figure: median of 3);
// - held upright, the page asks to turn the phone; sideways, every control of every
//   scene is a thumb's size and every label readable, and so is the page's own
//   full-screen button;
// - a browser toolbar (a visual viewport smaller than the layout one) keeps the
//   game within what can be seen;
// - two vehicles picked, a level played with them, slow motion, two thumbs on two
//   rows at once, sound after the first tap (an analyser's level), back as the
//   game's back, the sound waiting while hidden;
// - after one visit the game plays with the network cut; a new build is taken on
//   the next visit; lost graphics offer a reload; the page logs no error.
//   node page_test.cjs SITE_DIR GARAGE OUT_DIR
// SITE_DIR holds the page as served (build/wasm/app/site), GARAGE is a garage command
// that can inspect the scenes (where the buttons are, what colour each vehicle is),
// and OUT_DIR gets the screenshots and figures.json.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [siteDir, garage, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node page_test.cjs SITE_DIR GARAGE OUT_DIR');
  process.exit(2);
}

const kAndroid = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36';
const phone = (width, height) => ({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3, isLandscape: width > height });
const kLandscape = phone(844, 390), kPortrait = phone(390, 844);
const screenWidth = 1280, screenHeight = 720;  // the game's own frame, letterboxed into the canvas
const kThumbCssPx = 44, kSmallestTextCssPx = 12;
// What a phone downloads for the first frame, as the server sends it.
const kPageBudgetBytes = 1.2 * 1024 * 1024;
// A slow phone on a fair mobile network.
const kSlowPhone = { latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 5e6 / 8, cpuSlowdown: 4 };
const kFirstFrameBudgetMs = 1500;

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

// Where the game's frame lies on the page: as large as fits in the canvas, centred.
function frameOn(canvasBox) {
  const scale = Math.min(canvasBox.width / screenWidth, canvasBox.height / screenHeight);
  return { scale, left: canvasBox.x + (canvasBox.width - screenWidth * scale) / 2,
           top: canvasBox.y + (canvasBox.height - screenHeight * scale) / 2 };
}

// The page's server, scripts/serve_page.py, on a free port (or the one given).
function serve(root, port = 0) {
  const server = childProcess.spawn('/usr/bin/python3', [path.join(__dirname, '../../scripts/serve_page.py'), root,
    '--port', String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/ on (\d+)\n/);
      if (found) resolve({ port: +found[1], stop: () => new Promise((done) => { server.once('exit', done); server.kill(); }) });
    });
    server.once('exit', (code) => reject(new Error(`the page's server stopped (${code})`)));
  });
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
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Every audio node that reaches the speakers also feeds an analyser, so that the
// test hears what the page plays: the loudest sample since the page opened. The
// analyser is read every 10 ms, which a busy page may not manage, and a click lasts
// some 60 ms: what a script processor (SDL's sound) hands over is read as well,
// every block of it.
function listenToTheSpeakers() {
  window.garagePeak = 0;
  const hear = (samples) => {
    for (const sample of samples) window.garagePeak = Math.max(window.garagePeak, Math.abs(sample));
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode && this instanceof ScriptProcessorNode && this.onaudioprocess) {
      const fill = this.onaudioprocess;
      this.onaudioprocess = function (event) {
        fill.call(this, event);
        for (let channel = 0; channel < event.outputBuffer.numberOfChannels; ++channel)
          hear(event.outputBuffer.getChannelData(channel));
      };
    }
    if (target instanceof AudioDestinationNode && !target.context.garageAnalyser) {
      const analyser = target.context.createAnalyser();
      target.context.garageAnalyser = analyser;
      const samples = new Float32Array(analyser.fftSize);
      setInterval(() => {
        analyser.getFloatTimeDomainData(samples);
        hear(samples);
      }, 10);
    }
    if (target instanceof AudioDestinationNode) connect.call(this, target.context.garageAnalyser);
    return connect.call(this, target, ...rest);
  };
}

// A phone browser's toolbar, shown, covers the bottom of the page: the visual
// viewport (what can be seen) loses that height while the layout viewport (what
// `100vh` and innerHeight measure) keeps it. Headless Chromium shows no toolbar
// and honours no pinch on a page that forbids zooming, so the page meets this one:
// the browser's visual viewport less `garageShowToolbar(height)`, with its events.
function emulateBrowserToolbar() {
  const real = window.visualViewport;
  const seen = new EventTarget();
  let toolbar = 0;
  for (const name of ['width', 'offsetLeft', 'offsetTop', 'pageLeft', 'pageTop', 'scale'])
    Object.defineProperty(seen, name, { get: () => real[name] });
  Object.defineProperty(seen, 'height', { get: () => real.height - toolbar });
  for (const kind of ['resize', 'scroll']) real.addEventListener(kind, () => seen.dispatchEvent(new Event(kind)));
  Object.defineProperty(window, 'visualViewport', { get: () => seen });
  window.garageShowToolbar = (height) => {
    toolbar = height;
    seen.dispatchEvent(new Event('resize'));
  };
}

// A page of `context` at `url`, with its errors gathered; resolves once the game's
// first frame is on the screen. `bytes` counts what came over the wire until then.
async function open(context, url, viewport, { slow = false, toolbar = false, errors = [] } = {}) {
  const page = await context.newPage();
  await page.bringToFront();
  page.on('console', (message) => { if (message.type() === 'error') errors.push('console: ' + message.text()); });
  page.on('pageerror', (error) => errors.push('page: ' + error.message));
  page.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
  page.on('response', (response) => { if (response.status() >= 400) errors.push(`HTTP ${response.status()}: ${response.url()}`); });
  await page.setUserAgent(kAndroid);
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(listenToTheSpeakers);
  if (toolbar) await page.evaluateOnNewDocument(emulateBrowserToolbar);
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  const visit = { page, client, bytes: 0, responses: new Map(), urls: new Map(), loaded: [] };
  client.on('Network.loadingFinished', (event) => {
    visit.bytes += event.encodedDataLength;
    if (visit.urls.has(event.requestId)) visit.loaded.push(visit.urls.get(event.requestId));
  });
  client.on('Network.responseReceived', (event) => {
    visit.urls.set(event.requestId, event.response.url);
    const headers = {};
    for (const [name, value] of Object.entries(event.response.headers)) headers[name.toLowerCase()] = value;
    visit.responses.set(new URL(event.response.url).pathname, headers);
  });
  if (slow) {
    await client.send('Network.emulateNetworkConditions', { offline: false, latency: kSlowPhone.latency,
      downloadThroughput: kSlowPhone.downloadThroughput, uploadThroughput: kSlowPhone.uploadThroughput });
    await client.send('Emulation.setCPUThrottlingRate', { rate: kSlowPhone.cpuSlowdown });
  }
  await page.goto(url, { waitUntil: 'load' });
  await waitForFirstFrame(page, errors);
  visit.firstFrameMs = await page.evaluate(() => window.garageFirstFrameAt);
  visit.bytesAtFirstFrame = visit.bytes;
  visit.loadedAtFirstFrame = visit.loaded.slice();
  if (slow) await client.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  return visit;
}

async function waitForFirstFrame(page, errors) {
  await page.waitForFunction(() => window.garageFirstFrameAt !== undefined, { timeout: 30000 }).catch((error) => {
    throw new Error(`no first frame: ${error.message}; the page said:\n  ${errors.join('\n  ')}`);
  });
}

// What the files at `urls` weigh over the wire for a browser that takes gzip and not
// brotli (as a phone does over plain http from another machine): each answer's
// bytes, its headers' included.
async function gzipWeight(urls) {
  let bytes = 0;
  const plain = [];
  for (const url of urls) {
    const response = await new Promise((resolve, reject) => {
      http.get(url, { headers: { 'Accept-Encoding': 'gzip, deflate' } }, (answer) => {
        let length = 0;
        answer.on('data', (chunk) => { length += chunk.length; });
        answer.on('end', () => resolve({ length, answer }));
      }).on('error', reject);
    });
    const { answer } = response;
    const headerBytes = answer.rawHeaders.reduce((sum, text) => sum + text.length + 2, 0) + 17;
    bytes += response.length + headerBytes;
    if (answer.headers['content-encoding'] !== 'gzip' && !/^image\//.test(answer.headers['content-type'])) plain.push(url);
  }
  return { bytes, plain };
}

// The licences of what the page holds, linked from it and served beside it, name
// every library and font compiled or packed into it.
async function licences(url) {
  const answer = await fetch(new URL('licenses.txt', url));
  const text = await answer.text();
  const missing = ['garage', 'Box2D', 'CLI11', 'libsdl2', 'libsdl2-ttf', 'freetype', 'DejaVu']
    .filter((name) => !text.includes(name));
  check(answer.ok && (answer.headers.get('content-type') || '').startsWith('text/plain') && missing.length === 0,
    `the page's licences are served as text${missing.length ? ' (they lack: ' + missing.join(', ') + ')' : ''}`);
}

// What a phone downloads and how soon it plays: fresh visits with nothing cached.
async function weightAndFirstFrame(browser, url) {
  const visits = [];
  for (let i = 0; i < 3; ++i) {
    const context = await browser.createBrowserContext();
    const errors = [];
    visits.push(await open(context, url, kLandscape, { slow: true, errors }));
    if (i === 0) {
      const headers = visits[0].responses;
      const wasm = headers.get('/garage.wasm') || {}, page = headers.get('/') || {};
      check(wasm['content-encoding'] === 'br' && wasm['content-type'] === 'application/wasm',
        `garage.wasm comes as application/wasm, brotli-compressed (${wasm['content-type']}, ${wasm['content-encoding']})`);
      check((page['content-type'] || '').startsWith('text/html') && page['content-encoding'] === 'br',
        `the page comes as text/html, brotli-compressed (${page['content-type']}, ${page['content-encoding']})`);
    }
    check(errors.length === 0, `a fresh visit logs no error${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);
    await context.close();
  }
  const bytes = visits[0].bytesAtFirstFrame;
  check(bytes <= kPageBudgetBytes, `the first frame takes ${(bytes / 1048576).toFixed(3)} MB over the wire (budget 1.2 MB)`);
  const gzip = await gzipWeight(visits[0].loadedAtFirstFrame);
  check(gzip.bytes <= kPageBudgetBytes && gzip.plain.length === 0, `with gzip alone it takes ` +
    `${(gzip.bytes / 1048576).toFixed(3)} MB (budget 1.2 MB)${gzip.plain.length ? '; sent unpacked: ' + gzip.plain.join(' ') : ''}`);
  const times = visits.map((visit) => visit.firstFrameMs);
  const firstFrameMs = median(times);
  // A figure, not a check: a loaded machine must not fail the test.
  console.log(`first frame at 20 Mbit/s, 40 ms, CPU x4: median ${firstFrameMs.toFixed(0)} ms of ` +
    `${times.map((t) => t.toFixed(0)).join(', ')} (budget ${kFirstFrameBudgetMs} ms)`);
  return { bytes, gzipBytes: gzip.bytes, firstFrameMs };
}

// Held upright, the page asks to turn the phone; turned, the prompt goes.
async function portraitPrompt(browser, url, shoot) {
  const context = await browser.createBrowserContext();
  const visit = await open(context, url, kPortrait);
  const prompt = () => visit.page.evaluate(() => {
    const turn = document.getElementById('turn');
    const box = turn.querySelector('button').getBoundingClientRect();
    return { shown: !turn.hidden && getComputedStyle(turn).display !== 'none', text: turn.textContent.trim(),
             button: { w: box.width, h: box.height } };
  });
  const upright = await prompt();
  await shoot(visit.page, 'portrait-prompt');
  check(upright.shown && /Turn/.test(upright.text), `held upright, the page asks to turn the phone ("${upright.text}")`);
  check(upright.button.w >= kThumbCssPx && upright.button.h >= kThumbCssPx, 'the prompt\'s full-screen button is a thumb\'s size');
  await visit.page.setViewport(kLandscape);
  await pause(200);
  check(!(await prompt()).shown, 'turned sideways, the prompt goes');
  await context.close();
}

// The scene's layout at the size the canvas shows it: every control a thumb's
// size, every label readable.
function layoutSizes(scenes, scale) {
  const small = [];
  let controls = 0;
  for (const [name, objects] of scenes)
    for (const [objectPath, object] of objects) {
      if (object.Sprite && (object.Button || object.Slider)) {
        ++controls;
        const w = +object.Sprite.w * scale, h = +object.Sprite.h * scale;
        if (w < kThumbCssPx || h < kThumbCssPx) small.push(`${name}: ${objectPath} ${w.toFixed(1)} x ${h.toFixed(1)} CSS px`);
      }
      if (object.Label && +object.Label.size * scale < kSmallestTextCssPx)
        small.push(`${name}: ${objectPath}'s label ${(+object.Label.size * scale).toFixed(1)} CSS px`);
    }
  return { controls, small };
}

async function main() {
  const root = path.resolve(siteDir);
  fs.mkdirSync(outDir, { recursive: true });
  const garageScene = inspect('m');
  const level = inspect('level2');
  const scenes = new Map([['m', garageScene], ['level1', inspect('level1')], ['level2', level], ['level3', inspect('level3')]]);

  let server = await serve(root);
  const url = `http://127.0.0.1:${server.port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'garage-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox cannot start as root.
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), ignoreDefaultArgs: true, args, pipe: true });
  const figures = {};
  const cleanUp = [];
  try {
    // A page of its own reads the screenshots' pixels.
    const reader = await browser.newPage();
    const shots = {};
    async function shoot(page, name) {
      const png = await page.screenshot({ encoding: 'base64' });
      fs.writeFileSync(path.join(outDir, name + '.png'), Buffer.from(png, 'base64'));
      shots[name] = png;
      return png;
    }
    // Pixels of `png` within `area` (CSS px; the whole picture if none) near `color`.
    const countNear = (png, color, region) => reader.evaluate(async (data, rgb, box, density) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const r = box ? { x: box.x * density, y: box.y * density, w: box.w * density, h: box.h * density }
                    : { x: 0, y: 0, w: bitmap.width, h: bitmap.height };
      const pixels = context.getImageData(r.x, r.y, r.w, r.h).data;
      let count = 0;
      for (let i = 0; i < pixels.length; i += 4)
        if (Math.abs(pixels[i] - rgb[0]) <= 10 && Math.abs(pixels[i + 1] - rgb[1]) <= 10 && Math.abs(pixels[i + 2] - rgb[2]) <= 10) ++count;
      return count / (density * density);
    }, png, color, region, kLandscape.deviceScaleFactor);

    Object.assign(figures, await weightAndFirstFrame(browser, url));
    await licences(url);
    await portraitPrompt(browser, url, shoot);

    // The visit that plays, in a context of its own that keeps what it cached.
    const context = await browser.createBrowserContext();
    const errors = [];
    const { page } = await open(context, url, kLandscape, { toolbar: true, errors });
    const canvasBox = await page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return { x: box.x, y: box.y, width: box.width, height: box.height };
    });
    const frame = frameOn(canvasBox);
    const onPage = (x, y) => ({ x: frame.left + x * frame.scale, y: frame.top + y * frame.scale });
    const centre = (s) => onPage(s.x + s.w / 2, s.y + s.h / 2);
    const area = (s) => {
      const a = onPage(s.x, s.y), b = onPage(s.x + s.w, s.y + s.h);
      return { x: Math.floor(a.x), y: Math.floor(a.y), w: Math.ceil(b.x - a.x), h: Math.ceil(b.y - a.y) };
    };
    const tap = async (name, scene) => {
      const at = centre(sprite(scene, name));
      await page.touchscreen.tap(at.x, at.y);
      await pause(120);
    };

    const sizes = layoutSizes(scenes, frame.scale);
    check(sizes.controls > 10 && sizes.small.length === 0, `at 844 x 390 every one of the ${sizes.controls} controls is ` +
      `at least ${kThumbCssPx} CSS px and every label ${kSmallestTextCssPx}` + (sizes.small.length ? ':\n  ' + sizes.small.join('\n  ') : ''));
    const fullscreenButton = await page.evaluate(() => {
      const button = document.getElementById('fullscreen');
      const box = button.getBoundingClientRect();
      return { shown: !button.hidden, w: box.width, h: box.height };
    });
    check(fullscreenButton.shown && fullscreenButton.w >= kThumbCssPx && fullscreenButton.h >= kThumbCssPx,
      `a touch player has a full-screen button, ${fullscreenButton.w} x ${fullscreenButton.h} CSS px`);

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
    const start = await shoot(page, 'garage-start');
    const shown = async (png) => [await countNear(png, one.vehicle.color, rows[0]), await countNear(png, two.vehicle.color, rows[1])];
    const before = await shown(start);

    for (let i = 0; i < one.steps; ++i) await tap('Row1Up', garageScene);
    for (let i = 0; i < two.steps; ++i) await tap('Row2Down', garageScene);
    const after = await shown(await shoot(page, 'garage-chosen'));
    console.log(`pixels of the chosen vehicles' colours in their rows, before and after: ${before} / ${after}`);
    check(before[0] < 20 && after[0] > 200, `the garage shows vehicle ${one.number} of row 1 once chosen`);
    check(before[1] < 20 && after[1] > 200, `the garage shows vehicle ${two.number} of row 2 once chosen`);
    // Each step of a row clicks, from the very first tap (the one that lets the page
    // play sound); the garage plays nothing else.
    const clickPeak = await page.evaluate(() => window.garagePeak);
    check(clickPeak > 0.01, `the garage's click reaches the speakers (peak ${clickPeak.toFixed(3)})`);

    // Two thumbs: A on row 1's ">", B on row 2's ">", A lifts, then B: both rows move.
    const a = centre(sprite(garageScene, 'Row1Up')), b = centre(sprite(garageScene, 'Row2Up'));
    const point = (at, id) => ({ x: at.x, y: at.y, id, radiusX: 8, radiusY: 8, force: 1 });
    const thumbs = await page.createCDPSession();
    await thumbs.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(a, 1)] });
    await thumbs.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(a, 1), point(b, 2)] });
    await pause(60);
    await thumbs.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [point(b, 2)] });
    await thumbs.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await pause(200);
    const both = await shown(await shoot(page, 'garage-two-thumbs'));
    check(both[0] < after[0] / 2 && both[1] < after[1] / 2,
      `two thumbs at once move both rows on (chosen vehicles' pixels ${after} -> ${both})`);
    // Back to the chosen pair.
    await tap('Row1Down', garageScene);
    await tap('Row2Down', garageScene);

    // What the level plays is heard on its own.
    await page.evaluate(() => { window.garagePeak = 0; });
    await tap('Level2', garageScene);
    await pause(1500);
    const racing = await shoot(page, 'level-chosen');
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
    await pause(2500);
    const gas1 = centre(sprite(level, 'Pedal1Gas')), gas2 = centre(sprite(level, 'Pedal2Gas'));
    // A second finger comes down while the first stays, each a touch of its own.
    const pedalThumbs = [await page.touchscreen.touchStart(gas1.x, gas1.y), await page.touchscreen.touchStart(gas2.x, gas2.y)];
    const held = await shoot(page, 'two-thumbs-pressed');
    await pause(2000);
    const driven = await shoot(page, 'two-thumbs-driven');
    for (const thumb of pedalThumbs) await thumb.end();
    const playerTag = [41, 87, 168], secondPlayerTag = [168, 51, 51];
    const tags = [await countNear(driven, playerTag), await countNear(driven, secondPlayerTag)];
    console.log(`two thumbs on both gas pedals: the players' tags ${tags} px`);
    check(tags[1] > 100, 'the second thumb reached row 2\'s gas: player 2 drives it, not the computer');
    check(tags[0] > 100, 'the camera keeps both cars in view as they drive (each under its driver\'s tag)');
    check(held !== driven, 'two seconds on both gas pedals move the race');

    // The sound the first tap started is heard, not only a running audio context:
    // the level's tune, after its delayed start (in game time, so before slow motion).
    const heard = await page.waitForFunction(() => window.garagePeak > 0.01, { timeout: 12000 }).then(() => true, () => false);
    check(heard, `the level's sound reaches the speakers (peak ${(await page.evaluate(() => window.garagePeak)).toFixed(3)})`);

    const slow = sprite(level, 'slowBtn'), fast = sprite(level, 'fastBtn');
    await tap('slowBtn', level);
    const slowly = await shoot(page, 'level-slow-motion');
    await pause(400);
    const later = await shoot(page, 'level-slow-motion-later');
    const button = area(slow);
    check(await countNear(later, fast.color, button) > await countNear(later, slow.color, button),
      'slow motion is on: its button offers normal speed');
    check(slowly !== later, 'the level moves in slow motion');

    // A browser's toolbar takes height from what can be seen (844 x 334 of 844 x 390)
    // and none from the layout: the game stays within what can be seen, its bottom
    // row on the screen.
    await page.evaluate(() => window.garageShowToolbar(56));
    await pause(400);
    const toolbar = await page.evaluate(() => {
      const view = window.visualViewport, box = document.getElementById('stage').getBoundingClientRect();
      return { view: { top: view.offsetTop, height: view.height, width: view.width }, layoutHeight: window.innerHeight,
               stage: { top: box.top, bottom: box.bottom, width: box.width } };
    });
    await shoot(page, 'level-toolbar');
    const menu = sprite(level, 'menuBtn');
    const shrunk = frameOn({ x: 0, y: toolbar.stage.top, width: toolbar.stage.width, height: toolbar.stage.bottom - toolbar.stage.top });
    const menuBottom = shrunk.top + (menu.y + menu.h) * shrunk.scale;
    const seenBottom = toolbar.view.top + toolbar.view.height;
    check(toolbar.layoutHeight === 390 && toolbar.view.height === 334 && menuBottom <= seenBottom &&
      Math.abs(toolbar.stage.bottom - seenBottom) < 1.5 && Math.abs(toolbar.stage.width - toolbar.view.width) < 1.5,
      `with ${toolbar.view.height} of ${toolbar.layoutHeight} CSS px visible the game fits what can be seen, its menu ` +
      `button's bottom at ${menuBottom.toFixed(1)} (${JSON.stringify(toolbar)})`);
    await page.evaluate(() => window.garageShowToolbar(0));
    await pause(300);

    // Android's back button: through the page's history, the game's back, which in
    // a level goes to the garage.
    const landColor = sprite(level, 'RaceTrack').color;
    await page.evaluate(() => history.back());
    await pause(800);
    const backInGarage = await shoot(page, 'back-to-garage');
    check(await countNear(backInGarage, landColor, raceArea) < 100 && (await page.evaluate(() => history.length)) >= 2,
      'back in a level is the game\'s back: the garage shows, and the page is still there');

    // Out of sight the sound waits, and comes back with the page.
    const sound = () => page.evaluate(() => ({ hidden: document.hidden, audio: Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state }));
    const playing = await sound();
    const other = await context.newPage();
    await other.bringToFront();
    await pause(300);
    const hidden = await sound();
    await page.bringToFront();
    await pause(300);
    const back = await sound();
    await other.close();
    console.log(`sound: ${JSON.stringify({ playing, hidden, back })}`);
    check(playing.audio === 'running' && hidden.hidden && hidden.audio === 'suspended' && back.audio === 'running',
      'the sound plays after a tap, waits while the page is hidden and comes back with it');

    // After this one visit the game loads and plays with the network cut.
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise((resolve) => setTimeout(resolve, 50));
      return caches.keys();
    });
    // What the browser would need to offer installing the page as an app: nothing but
    // leaving the test's own throwaway profile (an incognito one, where nothing installs).
    const installability = await (await page.createCDPSession()).send('Page.getInstallabilityErrors');
    const missing = installability.installabilityErrors.map((error) => error.errorId).filter((id) => id !== 'in-incognito');
    check(missing.length === 0, `the browser can install the page as an app${missing.length ? ' (it lacks: ' + missing.join(', ') + ')' : ''}`);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await waitForFirstFrame(page, errors);
    await tap('Level1', garageScene);
    await pause(800);
    const offline = await shoot(page, 'offline-level');
    check(await countNear(offline, sprite(scenes.get('level1'), 'RaceTrack').color, raceArea) > 1000,
      `with the network cut the game loads from its cache (${cached}) and plays`);
    await page.setOfflineMode(false);
    // What the offline reload could not fetch is no error of the page's.
    errors.length = 0;

    // A new build: the next visit plays it, and the old build's cache is gone.
    await server.stop();
    const newer = fs.mkdtempSync(path.join(os.tmpdir(), 'garage-site-'));
    fs.cpSync(root, newer, { recursive: true });
    const version = fs.readFileSync(path.join(root, 'sw.js'), 'utf8').match(/const VERSION = '(\w+)'/)[1];
    for (const name of ['index.html', 'sw.js']) {
      const file = path.join(newer, name);
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replaceAll(version, 'nextbuild'));
      for (const packed of ['.br', '.gz']) fs.rmSync(file + packed);
    }
    server = await serve(newer, server.port);
    cleanUp.push(() => fs.rmSync(newer, { recursive: true, force: true }));
    await page.reload({ waitUntil: 'load' });
    await waitForFirstFrame(page, errors);
    const taken = await page.evaluate(async () => {
      for (let i = 0; i < 100; ++i) {
        const names = await caches.keys();
        if (names.length === 1 && names[0] === 'garage-nextbuild') break;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      return { names: await caches.keys(), script: [...document.scripts].map((script) => script.src).join(' ') };
    });
    check(taken.script.includes('v=nextbuild') && taken.names.join() === 'garage-nextbuild',
      `the next visit after a new build plays it and drops the old cache (${JSON.stringify(taken)})`);

    // Lost graphics: the page says so and offers a reload, which plays again.
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const gl = window.GLctx || canvas.getContext('webgl2') || canvas.getContext('webgl');
      gl.getExtension('WEBGL_lose_context').loseContext();
    });
    await pause(300);
    const lost = await page.evaluate(() => {
      const problem = document.getElementById('problem');
      return { shown: !problem.hidden, text: problem.textContent.trim() };
    });
    await shoot(page, 'graphics-lost');
    check(lost.shown && /Reload/.test(lost.text), `lost graphics offer a reload ("${lost.text}")`);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#problem button')]);
    await waitForFirstFrame(page, errors);
    check(true, 'the reload plays again');

    check(errors.length === 0, 'the page logs no error' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
    await context.close();
    fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify({
      firstFrameMs: Math.round(figures.firstFrameMs), bytesOverTheWire: figures.bytes, bytesWithGzip: figures.gzipBytes }, null, 2) + '\n');
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
    for (const step of cleanUp) step();
  }
  if (failures.length) {
    console.error(`${failures.length} check(s) failed; screenshots in ${outDir}`);
    process.exit(1);
  }
  console.log(`all checks passed; screenshots in ${outDir}`);
}

// Bounded in time: a page or browser that hangs fails the test instead of holding CI.
const kTestSeconds = 240;
setTimeout(() => {
  console.error(`the browser test did not finish in ${kTestSeconds} s; screenshots so far in ${outDir}`);
  process.exit(1);
}, kTestSeconds * 1000).unref();

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
