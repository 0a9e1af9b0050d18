// The browser build's benchmark figures, for tools/bench-run: a headless Chromium (SwiftShader's
// WebGL 2), started by the caller on one core with --remote-debugging-port, opens the page
//   - RUNS times on an empty profile: from the navigation to the game's "first frame drawn"
//     console line (the page's download from loopback, compiling the code, unpacking the data,
//     opening the store and drawing);
//   - once with a script given as text (the desktop's window race script): every animation
//     frame's interval while that race scene shows, up to FRAMES of them.
// Prints one JSON line: {"first_frame_ms": [...], "race_frame_ms": [...]}.
//
//   node --experimental-websocket tools/web-bench.mjs PORT URL SCRIPT_FILE SCENE RUNS FRAMES
import { readFileSync } from 'node:fs';

const [port, url, scriptFile, scene, runsText, framesText] = process.argv.slice(2);
const runs = Number(runsText);
const frames = Number(framesText);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(text) {
  console.error(`web-bench: ${text}`);
  process.exit(1);
}

async function connect() {
  for (let i = 0; i < 300; ++i) {
    try {
      const targets = await (await fetch(`http://127.0.0.1:${port}/json`)).json();
      const page = targets.find((t) => t.type === 'page');
      if (page)
        return page.webSocketDebuggerUrl;
    } catch (e) { /* not up yet */ }
    await sleep(100);
  }
  fail('Chromium did not answer on its debugging port');
}

const socket = new WebSocket(await connect());
await new Promise((r) => { socket.onopen = r; });
let nextId = 1;
const waiting = new Map();
let firstFrameAt = 0;
let scriptDone = false;
socket.onmessage = (message) => {
  const data = JSON.parse(message.data);
  if (data.id && waiting.has(data.id)) {
    waiting.get(data.id)(data);
    waiting.delete(data.id);
  } else if (data.method === 'Runtime.consoleAPICalled') {
    const line = data.params.args.map((a) => a.value ?? '').join(' ');
    if (line.includes('first frame drawn') && !firstFrameAt)
      firstFrameAt = Date.now();
    if (/^\d+ passed, \d+ failed$/.test(line))
      scriptDone = true;
  }
};
function send(method, params = {}) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params }));
  return new Promise((resolve) => waiting.set(id, resolve));
}
async function evaluate(expression) {
  const reply = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
  return reply.result?.result?.value;
}
await send('Runtime.enable');
await send('Page.enable');
await send('Network.enable');

async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  while (!check()) {
    if (Date.now() > end)
      fail(`${what} not within ${seconds} s`);
    await sleep(20);
  }
}

const firstFrames = [];
for (let run = 0; run < runs; ++run) {
  // An empty start each time: no cached download, no stored progress.
  await send('Network.clearBrowserCache');
  await send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'all' });
  await send('Page.navigate', { url: 'about:blank' });
  await sleep(300);
  firstFrameAt = 0;
  const began = Date.now();
  await send('Page.navigate', { url: `${url}?arg=--log-level&arg=info` });
  await until('the first frame', 60, () => firstFrameAt);
  firstFrames.push(firstFrameAt - began);
}

// The race: the frames' intervals, measured in the page while the scene shows.
await send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'all' });
await send('Page.navigate', { url: 'about:blank' });
await sleep(300);
scriptDone = false;
const script = readFileSync(scriptFile, 'utf8');
await send('Page.navigate', { url: `${url}?script-text=${encodeURIComponent(script)}` });
await sleep(500);
await evaluate(`(() => {
  window.rrBench = [];
  let last = 0;
  const tick = (now) => {
    const shown = typeof Module !== 'undefined' && Module._rr_active_scene
        ? Module.UTF8ToString(Module._rr_active_scene()) : '';
    if (shown === ${JSON.stringify(scene)} && last)
      window.rrBench.push(now - last);
    last = shown === ${JSON.stringify(scene)} ? now : 0;
    if (window.rrBench.length < ${frames})
      requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
})()`);
const end = Date.now() + 900 * 1000;
let race = [];
for (;;) {
  race = (await evaluate('window.rrBench')) || [];
  if (race.length >= frames || scriptDone || Date.now() > end)
    break;
  await sleep(1000);
}
// The scene's first frames load and compile what it draws: the running race is what counts.
race = race.slice(30);
if (race.length < 10)
  fail(`only ${race.length} race frames were seen`);
console.log(JSON.stringify({ first_frame_ms: firstFrames, race_frame_ms: race }));
process.exit(0);
