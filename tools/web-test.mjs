// The browser test: the game's page in headless Chromium (SwiftShader's WebGL 2), driven over the
// DevTools protocol with node's own WebSocket, as a player's browser would run it:
//   1. the first-run script plays inside the page through the game's script driver and reports
//      "N passed, 0 failed" on the console;
//   2. the page opened again shows the garage with the coins that run earned (the store came
//      back from the browser's IndexedDB), its screenshot is not blank and shows the car at rest
//      on the turntable, where the desktop shows it; a second tab of the
//      game is refused; the sound runs after the first click;
//   3. fingers on the canvas (Input.dispatchTouchEvent) press the garage's and the menus' buttons
//      into a race, then hold the throttle and a steering pad at once, and the car drives; the
//      race's screenshot is not blank;
//   4. a reload in the middle of that race, and then the browser closed and started again on
//      the same profile: the garage, with the same coins each time.
// Every wait is bounded; a failure names the step and what the page showed.
//
//   node --experimental-websocket tools/web-test.mjs PAGE_DIR OUT_DIR
//
// WEB_TEST_SCRIPT_SECONDS bounds the first-run script (default 1200 s: it plays in real time).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

const [pageDir, outDir] = process.argv.slice(2);
const scriptSeconds = Number(process.env.WEB_TEST_SCRIPT_SECONDS || 1200);
const profile = mkdtempSync(join(tmpdir(), 'ramprush-web-test-'));
const children = [];
let browser = null;
let page = null;

async function finish(code) {
  const exits = children.filter((c) => c.exitCode === null && c.signalCode === null)
                        .map((c) => new Promise((r) => { c.once('exit', r); c.kill(); }));
  // Chromium writes its profile until it is gone.
  await Promise.race([Promise.all(exits), sleep(10000)]);
  rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  process.exit(code);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(text) {
  console.error(`web-test: FAILED: ${text}`);
  for (const child of children)
    if (child.exitCode === null && child.signalCode === null)
      child.kill('SIGKILL');
  try {
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  } catch (e) {
    console.error(`web-test: the browser's profile ${profile} is left (${e.code})`);
  }
  process.exit(1);
}

function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Waits until check() gives a value that is not false, null or undefined; bounded.
async function waitFor(what, seconds, check) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value !== false && value !== null && value !== undefined)
      return value;
    if (Date.now() > until)
      fail(`${what}: not within ${seconds} s`);
    await sleep(200);
  }
}

// One DevTools connection to the page's tab.
class Page {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.waiting = new Map();
    this.console = [];
    this.exceptions = [];
    socket.onmessage = (message) => this.receive(JSON.parse(message.data));
  }

  static async open(debugPort) {
    const url = await waitFor('Chromium answers on its debugging port', 30, async () => {
      try {
        const targets = await (await fetch(`http://127.0.0.1:${debugPort}/json`)).json();
        return targets.find((t) => t.type === 'page')?.webSocketDebuggerUrl;
      } catch (e) {
        return null;
      }
    });
    const socket = new WebSocket(url);
    await new Promise((resolve, reject) => {
      socket.onopen = resolve;
      socket.onerror = () => reject(new Error('cannot reach the page'));
    });
    const opened = new Page(socket);
    await opened.send('Runtime.enable');
    await opened.send('Page.enable');
    return opened;
  }

  receive(data) {
    if (data.id && this.waiting.has(data.id)) {
      this.waiting.get(data.id)(data);
      this.waiting.delete(data.id);
    } else if (data.method === 'Runtime.consoleAPICalled') {
      const line = data.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      this.console.push(line);
      if (!/simulated answer|failed to load|No fill/.test(line))
        console.log(`  page: ${line}`);
    } else if (data.method === 'Runtime.exceptionThrown') {
      const details = data.params.exceptionDetails;
      const line = details.exception?.description ?? details.text;
      this.exceptions.push(line);
      console.log(`  page exception: ${line}`);
    }
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    const reply = new Promise((resolve) => this.waiting.set(id, resolve));
    const stuck = sleep(20000).then(() => ({ stuck: true }));
    return Promise.race([reply, stuck]).then((r) => {
      if (r.stuck)
        fail(`the page did not answer ${method} for 20 s (busy in a frame?)`);
      if (r.error)
        fail(`${method}: ${r.error.message}`);
      return r.result;
    });
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate',
                                   { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails)
      return undefined;
    return result.result?.value;
  }

  // The game's own answers (app/PageProbe.h); null before the game runs.
  async state() {
    const text = await this.evaluate(
        "typeof Module !== 'undefined' && Module._rr_page_state ? " +
        'Module.UTF8ToString(Module._rr_page_state()) : "null"');
    return text ? JSON.parse(text) : null;
  }

  // Where a button's middle is on the page, in CSS pixels: the game's reference frame
  // (1280x720) letterboxed into the canvas as the game draws it. Asked while no script plays
  // (ccall waits for a playing script to end).
  async buttonAt(name) {
    const answer = await this.evaluate(`(() => {
      const middle = JSON.parse(Module.ccall('rr_button_middle', 'string', ['string'],
                                             [${JSON.stringify(name)}]));
      if (!middle) return null;
      const box = Module.canvas.getBoundingClientRect();
      const scale = Math.min(box.width / 1280, box.height / 720);
      return { x: box.left + (box.width - 1280 * scale) / 2 + middle.x * scale,
               y: box.top + (box.height - 720 * scale) / 2 + middle.y * scale };
    })()`);
    return answer ?? null;
  }

  async sceneIs(name) {
    const state = await this.state();
    return state && state.scene === name ? state : null;
  }

  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i + 1, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  // A finger's tap on a button, as a player's: down, a few frames, up.
  async tap(name, seconds = 60) {
    const at = await waitFor(`the button ${name} can be touched`, seconds, () => this.buttonAt(name));
    await this.touch('touchStart', [at]);
    await this.frames(3);
    await this.touch('touchEnd', []);
    await this.frames(3);
  }

  frames(count) {
    return this.evaluate(`new Promise((done) => { let n = ${count}; ` +
                         'const tick = () => (--n > 0 ? requestAnimationFrame(tick) : done(true)); ' +
                         'requestAnimationFrame(tick); })');
  }

  async screenshot(file, what) {
    await this.frames(10);
    const shot = await this.send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(shot.data, 'base64');
    writeFileSync(file, png);
    const { share, colours } = pictureSpread(png);
    console.log(`web-test: ${what}: ${file} (${colours} colours, ${(100 * share).toFixed(1)}% ` +
                'off the commonest)');
    if (colours < 16 || share < 0.05)
      fail(`the screenshot of ${what} is blank (${file})`);
    return png;
  }
}

// A PNG screenshot's pixels (8-bit RGB or RGBA, not interlaced, as Chromium writes them).
function decodePng(png) {
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || ![2, 6].includes(body[9]))
        fail('the screenshot is not 8-bit RGB or RGBA');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = row[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = value & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How varied a PNG screenshot is: its count of distinct colours and the share of pixels that
// are not its commonest colour. A page that drew nothing is one colour.
function pictureSpread(png) {
  const { width, height, channels, pixels } = decodePng(png);
  const counts = new Map();
  for (let i = 0; i < pixels.length; i += channels) {
    const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const commonest = Math.max(...counts.values());
  return { colours: counts.size, share: 1 - commonest / (width * height) };
}

// The share of a screenshot's pixels that are strongly coloured in a box of the game's 1280x720
// frame (letterboxed into the page as the game draws it). The showroom is greys (floor,
// turntable, sky); the first run's car is painted.
function colourfulShare(png, box) {
  const { width, height, channels, pixels } = decodePng(png);
  const scale = Math.min(width / 1280, height / 720);
  const left = (width - 1280 * scale) / 2, top = (height - 720 * scale) / 2;
  let colourful = 0, all = 0;
  for (let y = Math.round(top + box.y0 * scale); y < Math.round(top + box.y1 * scale); ++y)
    for (let x = Math.round(left + box.x0 * scale); x < Math.round(left + box.x1 * scale); ++x) {
      const i = (y * width + x) * channels;
      const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      if (Math.max(r, g, b) - Math.min(r, g, b) > 60)
        ++colourful;
      ++all;
    }
  return all ? colourful / all : 0;
}

async function startBrowser(debugPort) {
  const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = spawn('chromium', ['--headless=new', ...sandbox, '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', `--remote-debugging-port=${debugPort}`,
    `--user-data-dir=${profile}`, '--window-size=1280,720', '--no-first-run',
    'about:blank'], { stdio: 'ignore' });
  children.push(browser);
  page = await Page.open(debugPort);
}

// Closes the browser as a player does (its storage is written out), and waits until it is gone.
async function closeBrowser() {
  const exited = new Promise((r) => browser.once('exit', r));
  page.socket.close();
  const version = await (await fetch(`http://127.0.0.1:${debugPort}/json/version`)).json();
  const socket = new WebSocket(version.webSocketDebuggerUrl);
  await new Promise((r) => { socket.onopen = r; });
  socket.send(JSON.stringify({ id: 1, method: 'Browser.close' }));
  await Promise.race([exited, sleep(30000)]);
  if (browser.exitCode === null && browser.signalCode === null)
    fail('Chromium did not close within 30 s');
}

async function open(url) {
  page.console.length = 0;
  await page.send('Page.navigate', { url });
}

// Until the page's copy of the store has reached IndexedDB.
function storeSynced() {
  return waitFor('the store copied to IndexedDB', 30,
                 () => page.evaluate("!!(Module.rrStoreIdle && Module.rrStoreIdle())"));
}

function noExceptions(step) {
  if (page.exceptions.length)
    fail(`${step}: the page threw: ${page.exceptions[0]}`);
}

// The coins the first-run script last expects: what the garage must show after it.
function coinsAfterFirstRun() {
  const text = readFileSync(new URL('../data/first-run.rrs', import.meta.url), 'utf8');
  const all = [...text.matchAll(/^expect-int earn (\d+)\s*$/gm)];
  if (!all.length)
    fail('data/first-run.rrs expects no coins');
  return Number(all[all.length - 1][1]);
}

const httpPort = await freePort();
const debugPort = await freePort();
const server = spawn('python3', [new URL('../web/serve.py', import.meta.url).pathname, pageDir,
                                 String(httpPort)], { stdio: 'ignore' });
children.push(server);
const base = `http://127.0.0.1:${httpPort}/index.html`;
await waitFor('the page server answers', 30, async () => {
  try {
    return (await fetch(base)).ok;
  } catch (e) {
    return false;
  }
});
await startBrowser(debugPort);

// 1. The first run, played by its script inside the page.
let started = Date.now();
await open(`${base}?script=first-run.rrs`);
const result = await waitFor('the first-run script reports', scriptSeconds, () => {
  noExceptions('the first-run script');
  const line = page.console.find((l) => /^\d+ passed, \d+ failed$/.test(l));
  return line ?? null;
});
const [, passed, failed] = result.match(/^(\d+) passed, (\d+) failed$/).map(Number);
const failures = page.console.filter((l) => /: expected /.test(l));
if (failed !== 0 || passed === 0)
  fail(`the first-run script in the page: ${result}\n${failures.join('\n')}`);
console.log(`web-test: the first-run script in the page: ${result} ` +
            `(${((Date.now() - started) / 1000).toFixed(0)} s)`);
await storeSynced();

// 2. The page opened again: the garage, with the coins of the first run.
const coins = coinsAfterFirstRun();
await open(base);
const garage = await waitFor('the garage when the page opens again', 60, () => page.sceneIs('Main'));
noExceptions('opening the page again');
if (garage.coins !== coins)
  fail(`the page opened again has ${garage.coins} coins, not the ${coins} of the first run`);
console.log(`web-test: the page opened again keeps the coins (${coins})`);
// The shown car slides in from the side onto the turntable as the garage opens (three quarters
// of a second): the picture is of the car at rest, where the desktop's garage shows it, and the
// car must still stand there once the picture is taken.
const onStand = (s) => s && s.showroom && s.showroom.fromStand < 0.01;
await waitFor('the garage\'s car resting on the turntable', 30,
              async () => onStand(await page.state()));
const garageShot = await page.screenshot(join(outDir, 'web-garage.png'), 'the garage');
const shown = await page.state();
if (!onStand(shown))
  fail(`the garage's screenshot shows its car off the turntable: ${JSON.stringify(shown?.showroom)}`);
// And drawn there: the car's body covers the turntable's middle, as on the desktop (an empty
// turntable there is all greys).
const carShare = colourfulShare(garageShot, { x0: 540, y0: 300, x1: 740, y1: 440 });
if (carShare < 0.15)
  fail(`the garage's screenshot shows no car in the middle of the turntable ` +
       `(${(100 * carShare).toFixed(0)}% of it coloured)`);

// A second tab of the game would write the same files: it is refused, and says so.
const second = await (await fetch(`http://127.0.0.1:${debugPort}/json/new?${encodeURIComponent(base)}`,
                                  { method: 'PUT' })).json();
const secondSocket = new WebSocket(second.webSocketDebuggerUrl);
await new Promise((r) => { secondSocket.onopen = r; });
const secondTab = new Page(secondSocket);
const refusal = await waitFor('a second tab refused', 30, () => secondTab.evaluate(
    "(() => { const p = document.getElementById('problem'); " +
    "return p && p.style.display === 'flex' ? p.textContent : null; })()"));
if (!/another tab/.test(refusal))
  fail(`a second tab shows: ${refusal}`);
await fetch(`http://127.0.0.1:${debugPort}/json/close/${second.id}`);
secondSocket.close();
// The new tab had the front: the game's tab, hidden meanwhile, draws no frames until it is back.
await page.send('Page.bringToFront');
await waitFor('the game\'s tab shown again', 20,
              () => page.evaluate("document.visibilityState === 'visible'"));
console.log('web-test: a second tab of the game is refused');

// The sound waits for the player's first gesture. A click on the garage's title (no control
// there) is one for this browser; the fingers dispatched later are not counted as one by
// headless Chromium, so the sound is judged here.
const title = await page.evaluate(`(() => { const b = Module.canvas.getBoundingClientRect();
  const s = Math.min(b.width / 1280, b.height / 720);
  return { x: b.left + (b.width - 1280 * s) / 2 + 640 * s, y: b.top + (b.height - 720 * s) / 2 + 172 * s }; })()`);
for (const type of ['mousePressed', 'mouseReleased'])
  await page.send('Input.dispatchMouseEvent', { type, x: title.x, y: title.y, button: 'left', clickCount: 1 });
await waitFor('the sound running after a click', 20, () => page.evaluate(
    "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'"));
if ((await page.state()).scene !== 'Main')
  fail('the click on the garage\'s title left the garage');
console.log('web-test: the sound runs after the first click');

// 3. Fingers: through the menus into a race, then throttle and steering at once.
await page.tap('Play');
await page.tap('nextbtn');
await waitFor('the mode selection after touching Play', 60, () => page.sceneIs('ModeSelection'));
await page.tap('LevelSelction');
await waitFor('the level selection', 60, () => page.sceneIs('LevelSelction'));
// The level list shows the newest levels first: the first a finger can reach.
const level = await waitFor('a level a finger can reach', 60, async () => {
  for (let n = 1; n <= 20; ++n)
    if (await page.buttonAt(`Level${n}`))
      return `Level${n}`;
  return null;
});
await page.tap(level);
await waitFor('the race', 60, () => page.sceneIs('LevelsScene'));
console.log('web-test: taps on the canvas took the garage into a race');
const throttle = await waitFor('the throttle pad can be touched', 60, () => page.buttonAt('Throttle'));
const left = await waitFor('the left pad can be touched', 10, () => page.buttonAt('SteerLeft'));
await page.touch('touchStart', [{ ...throttle, id: 1 }]);
await page.touch('touchStart', [{ ...throttle, id: 1 }, { ...left, id: 2 }]);
const driving = await waitFor('the car drives under two fingers', 30, async () => {
  const s = await page.state();
  const d = s && s.driving;
  return d && d.throttle > 0 && d.steer < 0 && d.speed > 10 ? d : null;
});
console.log(`web-test: two fingers drive: throttle ${driving.throttle}, steer ${driving.steer}, ` +
            `${driving.speed.toFixed(0)} km/h`);
await page.screenshot(join(outDir, 'web-race.png'), 'the race');
await page.touch('touchEnd', [{ ...left, id: 2 }]);
const released = await waitFor('the steering lets go with its finger', 10, async () => {
  const d = (await page.state())?.driving;
  return d && d.throttle > 0 && d.steer === 0 ? d : null;
});
void released;
await page.touch('touchEnd', []);
await waitFor('the throttle lets go with the last finger', 10, async () => {
  const d = (await page.state())?.driving;
  return d && d.throttle === 0 ? d : null;
});
noExceptions('the race');
const coinsNow = (await page.state()).coins;
await storeSynced();

// A reload in the middle of a race: the garage and the same coins.
page.console.length = 0;
await page.send('Page.reload');
const reloaded = await waitFor('the garage after a reload', 60, () => page.sceneIs('Main'));
if (reloaded.coins !== coinsNow)
  fail(`after a reload the garage has ${reloaded.coins} coins, not ${coinsNow}`);
noExceptions('the reload');
console.log(`web-test: a reload keeps the coins (${coinsNow})`);

// 4. The browser closed and started again: the same coins.
await closeBrowser();
await startBrowser(debugPort);
await open(base);
const again = await waitFor('the garage after the browser restarted', 60, () => page.sceneIs('Main'));
if (again.coins !== coinsNow)
  fail(`after a browser restart the garage has ${again.coins} coins, not ${coinsNow}`);
noExceptions('the restart');
console.log(`web-test: a browser restart keeps the coins (${coinsNow})`);
console.log('web-test: passed');
await finish(0);
