// The browser build played with a finger in a real headless browser: a phone's viewport, pixel
// ratio and touch, driven over the browser's DevTools protocol on a pipe (no extra packages).
// Holds a touch to wind, lifts, touches the finish button, and checks the game's own state report
// (the same one the desktop harness writes): the rings grew and the level is in its colour stage.
// Then it turns the phone on its side, and reloads the page, which must find what the first visit
// stored. Fails on any error in the
// page's console. Run by scripts/test-web.
//
//   node tests/web/touch_play.mjs --url URL --browser PATH --screenshot FILE.png
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const URL_ = args.url, BROWSER = args.browser || '/usr/bin/chromium', SHOT = args.screenshot;
if (!URL_ || !SHOT) {
  console.error('usage: touch_play.mjs --url URL --screenshot FILE.png [--browser PATH]');
  process.exit(2);
}

// A mid-size phone held upright.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const LOAD_LIMIT_MS = 120000;

const profile = mkdtempSync(join(tmpdir(), 'spoolwright-browser-'));
const browser = spawn(BROWSER, [
  '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
  '--no-default-browser-check', '--disable-extensions', '--disable-background-networking',
  // No GPU here: WebGL 2 runs on the browser's own software renderer.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  // Frames keep coming in a headless, never-focused window.
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
  'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog += d; });

// The protocol on the pipe: JSON messages ended by a NUL byte, fd 3 into the browser, fd 4 out.
const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];
let nextId = 1;
const waiting = new Map();
const listeners = [];
let pending = Buffer.alloc(0);
fromBrowser.on('data', (chunk) => {
  pending = Buffer.concat([pending, chunk]);
  for (let end = pending.indexOf(0); end >= 0; end = pending.indexOf(0)) {
    const message = JSON.parse(pending.subarray(0, end).toString('utf8'));
    pending = pending.subarray(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject, method } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    } else if (message.method) {
      for (const l of listeners) l(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  toBrowser.write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + '\0');
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const consoleErrors = [];
let failed = false;
function fail(why) {
  console.error(`test-web: FAILED: ${why}`);
  failed = true;
}

async function main() {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      if (m.params.type === 'error' || m.params.type === 'assert') consoleErrors.push(text);
      if (process.env.SW_WEB_VERBOSE) console.log(`page ${m.params.type}: ${text}`);
    } else if (m.method === 'Runtime.exceptionThrown') {
      consoleErrors.push(m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text);
    } else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') {
      consoleErrors.push(`${m.params.entry.source}: ${m.params.entry.text} ${m.params.entry.url ?? ''}`);
    }
  });
  await page('Runtime.enable');
  await page('Log.enable');
  await page('Page.enable');
  await page('Emulation.setDeviceMetricsOverride', PHONE);
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page('Emulation.setFocusEmulationEnabled', { enabled: true });

  const evaluate = async (expression) => {
    const r = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  };
  const report = async () => JSON.parse(await evaluate("Module.ccall('sw_report', 'string', [], [])"));
  const waitFor = async (what, test, limitMs) => {
    const until = Date.now() + limitMs;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > until) throw new Error(`gave up waiting for ${what}`);
      await sleep(100);
    }
  };
  // Where the canvas sits on the page, in CSS pixels; game pixels are counted from its bottom left.
  const canvasBox = () => evaluate(
    "(() => { const r = Module.canvas.getBoundingClientRect(); return {x: r.left, y: r.top, width: r.width, height: r.height}; })()");
  const touch = (type, x, y) => page('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }],
  });

  const started = Date.now();
  await page('Page.navigate', { url: URL_ });
  const firstFrameMs = await waitFor('the first frame', () => evaluate('window.swFirstFrameMs'), LOAD_LIMIT_MS);
  console.log(`test-web: first frame drawn ${Math.round(firstFrameMs)} ms after the page started loading` +
              ` (${Date.now() - started} ms wall, software WebGL)`);
  await waitFor('the game screen', async () => (await report()).screen === 'Game', 30000);

  const box = await canvasBox();
  if (box.width >= box.height) fail(`the canvas is not portrait: ${box.width}x${box.height}`);
  const before = await report();
  const grown = (r) => (r.coil?.rings ?? []).reduce((s, ring) => s + Math.max(0, ring.height - ring.start), 0);

  // Hold a finger in the middle of the coil's area and wind.
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  await touch('touchStart', cx, cy);
  const holdUntil = Date.now() + 2500;
  while (Date.now() < holdUntil) {
    await sleep(250);
    await touch('touchMove', cx, cy);
  }
  await touch('touchEnd', cx, cy);
  await sleep(300);
  const wound = await report();
  if (!(grown(wound) > grown(before))) fail(`holding the touch wound nothing: rings ${JSON.stringify(wound.coil?.rings)}`);
  if (wound.level?.state !== 'Twist') fail(`the level left the twist stage by itself: ${wound.level?.state}`);

  // The finish button, touched where it is drawn.
  const button = await waitFor('the finish button', async () =>
    JSON.parse(await evaluate("Module.ccall('sw_button', 'string', ['string'], ['FinishButton'])")), 10000);
  const bx = box.x + (button.x / button.width) * box.width;
  const by = box.y + (1 - button.y / button.height) * box.height;
  await touch('touchStart', bx, by);
  await sleep(100);
  await touch('touchEnd', bx, by);
  const coloured = await waitFor('the colour stage', async () => {
    const r = await report();
    return r.level?.state === 'Color' ? r : null;
  }, 10000).catch((e) => { fail(`${e.message}: the level is in ${JSON.stringify((wound.level ?? {}).state)}`); return null; });
  if (coloured && !(grown(coloured) > 0)) fail('the rings are back to their start in the colour stage');

  await sleep(500);
  const shot = await page('Page.captureScreenshot', { format: 'png' });
  writeFileSync(SHOT, Buffer.from(shot.data, 'base64'));
  console.log(`test-web: screenshot ${SHOT}`);

  // The phone turned on its side: the canvas stays a portrait column as tall as the page, and the
  // game's window and its pixels follow the canvas's new size at the page's pixel ratio.
  await page('Emulation.setDeviceMetricsOverride', { ...PHONE, width: PHONE.height, height: PHONE.width });
  const turned = await waitFor('the game to follow the turned page', async () => {
    const b = await canvasBox();
    const w = (await report()).window?.frame;
    const pixels = JSON.parse(await evaluate("Module.ccall('sw_button', 'string', ['string'], ['FinishButton'])"));
    return w && pixels && Math.round(b.width) === w.width && Math.round(b.height) === w.height &&
      pixels.width === Math.floor(w.width * PHONE.deviceScaleFactor) ? b : null;
  }, 10000).catch((e) => { fail(e.message); return null; });
  if (turned && !(turned.width < turned.height && Math.round(turned.height) === PHONE.width))
    fail(`the turned page's canvas is ${turned.width}x${turned.height}, not a portrait column ${PHONE.width} high`);
  await page('Emulation.setDeviceMetricsOverride', PHONE);

  // What the first visit stored must be there on the next: the page's files live in the browser's
  // storage. The first start's date is written once, on the first start only.
  const firstRun = coloured?.prefs?.FIRST_RUN_DATE_KEY;
  if (!firstRun) fail('the report has no first-start date');
  await sleep(500);
  await evaluate('window.swBeforeReload = true');
  await page('Page.reload', {});
  await waitFor('the first frame after a reload',
    () => evaluate('!window.swBeforeReload && window.swFirstFrameMs'), LOAD_LIMIT_MS);
  const again = await waitFor('the report after a reload', async () => {
    const r = await report();
    return r.screen ? r : null;
  }, 30000);
  if (again.prefs?.FIRST_RUN_DATE_KEY !== firstRun)
    fail(`the second visit did not find what the first one stored: first start ${firstRun}, now ${again.prefs?.FIRST_RUN_DATE_KEY}`);

  await sleep(200);
  for (const e of consoleErrors) fail(`console error: ${e}`);
  if (!failed) {
    console.log(`test-web: ok: wound ${grown(wound).toFixed(3)} of ring height with a held touch; the finish button` +
                ' took the level to Color');
  }
}

const watchdog = setTimeout(() => { fail('the test did not end in time'); finish(); }, 240000);
function finish() {
  clearTimeout(watchdog);
  // The profile goes once the browser has stopped writing into it.
  browser.once('exit', () => {
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    process.exit(failed ? 1 : 0);
  });
  browser.kill('SIGKILL');
}
main().catch((e) => {
  fail(e.message);
  if (process.env.SW_WEB_VERBOSE) console.error(browserLog);
}).finally(finish);
