// Opens the game's page in a headless Chromium already running with --remote-debugging-port,
// waits until the game has drawn its first frame and a few more, and saves a screenshot. Talks
// the DevTools protocol over node's own WebSocket (node 20: --experimental-websocket), so no
// package is needed. The page's console goes to standard output, one line each.
//
//   node --experimental-websocket tools/web-shot.mjs PORT URL OUT.png [SECONDS [SCENE]]
//
// With SCENE (the garage is "Main") it also waits until the game shows that scene.
import { writeFileSync } from 'node:fs';

const [port, url, out, secondsText, scene] = process.argv.slice(2);
const limitMs = 1000 * Number(secondsText || 60);
const stuckMs = Number(process.env.WEB_SHOT_STUCK_SECONDS || 10) * 1000;
const started = Date.now();

function fail(text) {
  console.error(`web-shot: ${text}`);
  process.exit(1);
}

async function pageSocket() {
  // Chromium answers once it is up; bounded by the same limit as the rest.
  for (;;) {
    try {
      const targets = await (await fetch(`http://127.0.0.1:${port}/json`)).json();
      const page = targets.find((t) => t.type === 'page');
      if (page) return page.webSocketDebuggerUrl;
    } catch (e) { /* not up yet */ }
    if (Date.now() - started > limitMs) fail('Chromium did not answer on its debugging port');
    await new Promise((r) => setTimeout(r, 200));
  }
}

const socket = new WebSocket(await pageSocket());
await new Promise((resolve, reject) => {
  socket.onopen = resolve;
  socket.onerror = () => reject(new Error('cannot reach the page'));
});
let nextId = 1;
const waiting = new Map();
const consoleLines = [];
let exceptions = 0;
let onPaused = null;
socket.onmessage = (message) => {
  const data = JSON.parse(message.data);
  if (data.id && waiting.has(data.id)) {
    waiting.get(data.id)(data);
    waiting.delete(data.id);
  } else if (data.method === 'Debugger.paused') {
    if (onPaused) onPaused(data.params);
  } else if (data.method === 'Runtime.consoleAPICalled') {
    const line = data.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    consoleLines.push(line);
    console.log(`page: ${line}`);
  } else if (data.method === 'Runtime.exceptionThrown') {
    const line = data.params.exceptionDetails.exception?.description ?? data.params.exceptionDetails.text;
    exceptions += 1;
    console.log(`page exception: ${line}`);
  }
};
function send(method, params = {}) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params }));
  return new Promise((resolve) => waiting.set(id, resolve));
}
// Where a stuck page is: the debugger stops it and names the functions on its stack.
async function printStack() {
  const paused = new Promise((resolve) => { onPaused = resolve; setTimeout(resolve, 5000); });
  send('Debugger.pause');
  const event = await paused;
  for (const frame of (event?.callFrames ?? []).slice(0, 30))
    console.log(`  at ${frame.functionName || '(anonymous)'}`);
}

// A page whose game is stuck in a frame answers nothing: every question is bounded.
async function evaluate(expression) {
  const stuck = new Promise((r) => setTimeout(() => r('stuck'), stuckMs));
  const reply = await Promise.race([
    send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }), stuck]);
  if (reply === 'stuck') {
    await printStack();
    fail(`the page did not answer for ${stuckMs / 1000} s (busy in a frame?) asking: ${expression}`);
  }
  return reply.result?.result?.value;
}

await send('Runtime.enable');
await send('Page.enable');
// On from the start: a page stuck later may not answer the call that turns it on.
await send('Debugger.enable');
await send('Page.navigate', { url });

// The game says when its first frame is drawn (at --log-level info); the page says when it
// cannot start.
for (;;) {
  if (consoleLines.some((l) => l.includes('first frame drawn'))) break;
  if (exceptions > 0) fail('the page threw (above)');
  const problem = await evaluate(
    "(() => { const p = document.getElementById('problem'); return p && p.style.display === 'flex' ? p.textContent : ''; })()");
  if (problem) fail(`the page shows: ${problem}`);
  if (Date.now() - started > limitMs) fail('no first frame within the time limit');
  await new Promise((r) => setTimeout(r, 250));
}
console.log(`web-shot: first frame after ${Date.now() - started} ms`);

if (scene) {
  for (;;) {
    const shown = await evaluate('Module.UTF8ToString(Module._rr_active_scene())');
    if (shown === scene) break;
    if (exceptions > 0) fail('the page threw (above)');
    if (Date.now() - started > limitMs) fail(`the scene "${scene}" did not show in time (now "${shown}")`);
    await new Promise((r) => setTimeout(r, 250));
  }
  console.log(`web-shot: scene ${scene} after ${Date.now() - started} ms`);
}
// The garage's car slides in from the side as the garage opens: the picture waits for it to
// rest on the turntable.
for (;;) {
  const state = JSON.parse(await evaluate(
      "typeof Module !== 'undefined' && Module._rr_page_state ? " +
      'Module.UTF8ToString(Module._rr_page_state()) : "null"') ?? 'null');
  if (!state || !state.showroom || state.showroom.fromStand < 0.01) break;
  if (Date.now() - started > limitMs) fail(`the garage's car did not come to rest (${JSON.stringify(state.showroom)})`);
  await new Promise((r) => setTimeout(r, 100));
}
// A few more animation frames, so the fonts and the garage's first picture are in.
await evaluate('new Promise((done) => { let n = 30; const tick = () => (--n ? requestAnimationFrame(tick) : done(true)); requestAnimationFrame(tick); })');
const shot = await send('Page.captureScreenshot', { format: 'png' });
if (!shot.result?.data) fail('no screenshot came back');
writeFileSync(out, Buffer.from(shot.result.data, 'base64'));
console.log(`web-shot: wrote ${out}`);
socket.close();
process.exit(0);
