// The browser build played with a finger in a real headless browser: a phone's viewport, pixel
// ratio and touch, driven over the browser's DevTools protocol on a pipe (no extra packages).
// On a first visit it opens the privacy policy from the consent screen (a new tab) and accepts;
// holds a touch to wind, with the game's sound heard through Web Audio once the touch unlocked it;
// hides the tab while the finger is down (the game pauses and lets go) and shows it again; touches
// the finish button, and checks the game's own state report (the same one the desktop harness
// writes): the rings grew and the level is in its colour stage. Then it turns the phone on its
// side, downloads through the game's HTTPS client from a server of its own (each failure rule),
// and reloads the page with services configured, which must find what the first visit stored,
// fetch its remote values and post its analytics. Last it plays a level to its end, takes the
// reward and shares the spool from the gallery twice: two downloads of a whole 1024 x 1024 PNG
// under the game's file name, the toast saying so. Fails on any error in the page's console but
// the failed loads the download cases ask for. Run by scripts/test-web.
//
import { spawn } from 'node:child_process';
import { createHash, X509Certificate } from 'node:crypto';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { readPng } from './png_check.mjs';
import { BIG_BYTES, REMOTE_VALUES, SLOW_MS, startServices } from './service_server.mjs';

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
const services = await startServices(profile);
// The browser takes the test server's certificate, and only that one, by its public key.
const spki = createHash('sha256')
  .update(new X509Certificate(readFileSync(join(profile, 'service-cert.pem'))).publicKey.export({ type: 'spki', format: 'der' }))
  .digest('base64');
const browser = spawn(BROWSER, [
  '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
  '--no-default-browser-check', '--disable-extensions', '--disable-background-networking',
  `--ignore-certificate-errors-spki-list=${spki}`,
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
// Addresses the download cases expect the browser to fail to load (and to say so in its console).
const expectedLoadFailures = new Set();
// Error lines the game must write for a case the test makes (a damaged save), and those it wrote.
const expectedErrorLines = [];
const expectedErrorsSeen = [];
let failed = false;
function fail(why) {
  console.error(`test-web: FAILED: ${why}`);
  failed = true;
}

async function main() {
  await send('Target.setDiscoverTargets', { discover: true });
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  // Tabs the page opens, by address.
  const openedTabs = [];
  listeners.push((m) => {
    if (m.method === 'Target.targetCreated' && m.params.targetInfo.type === 'page' &&
        m.params.targetInfo.targetId !== targetId) {
      openedTabs.push(m.params.targetInfo);
    }
    if (m.method === 'Target.targetInfoChanged') {
      const tab = openedTabs.find((t) => t.targetId === m.params.targetInfo.targetId);
      if (tab) Object.assign(tab, m.params.targetInfo);
    }
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      if (m.params.type === 'error' && expectedErrorLines.some((line) => line.test(text))) expectedErrorsSeen.push(text);
      else if (m.params.type === 'error' || m.params.type === 'assert') consoleErrors.push(text);
      if (process.env.SW_WEB_VERBOSE) console.log(`page ${m.params.type}: ${text}`);
    } else if (m.method === 'Runtime.exceptionThrown') {
      consoleErrors.push(m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text);
    } else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') {
      const { source, text, url } = m.params.entry;
      // The download cases that must fail make the browser say so; nothing else may.
      if (source === 'network' && expectedLoadFailures.has(url)) return;
      consoleErrors.push(`${source}: ${text} ${url ?? ''}`);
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
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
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
  const button = async (name) => JSON.parse(await evaluate(`Module.ccall('sw_button', 'string', ['string'], ['${name}'])`));
  // A short touch where the named button is drawn, as a player's finger would give it.
  const tapButton = async (name) => {
    const b = await waitFor(`the button ${name}`, () => button(name), 10000);
    const box = await canvasBox();
    const x = box.x + (b.x / b.width) * box.width, y = box.y + (1 - b.y / b.height) * box.height;
    await touch('touchStart', x, y);
    await sleep(100);
    await touch('touchEnd', x, y);
  };
  // The tab's visibility as the page sees it, changed as a phone's browser changes it when the
  // player switches away; the game hears of it through the page's visibility event.
  const setHidden = (hidden) => evaluate(`(() => {
    for (const [name, value] of [['hidden', ${hidden}], ['visibilityState', '${hidden ? 'hidden' : 'visible'}']])
      Object.defineProperty(document, name, { configurable: true, get: () => value });
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
  const grown = (r) => (r.coil?.rings ?? []).reduce((s, ring) => s + Math.max(0, ring.height - ring.start), 0);

  const started = Date.now();
  await page('Page.navigate', { url: URL_ });
  const firstFrameMs = await waitFor('the first frame', () => evaluate('window.swFirstFrameMs'), LOAD_LIMIT_MS);
  console.log(`test-web: first frame drawn ${Math.round(firstFrameMs)} ms after the page started loading` +
              ` (${Date.now() - started} ms wall, software WebGL)`);

  // --- The first visit's consent screen: the privacy policy opens in a tab of its own. ----------
  await waitFor('the consent screen', async () => (await report()).buttons?.includes('AcceptButton'), 30000).catch(async (e) => {
    const r = await report();
    throw new Error(`${e.message}: the screen is ${r.screen}, buttons ${JSON.stringify(r.buttons)}`);
  });
  await tapButton('PrivacyPolicyButton');
  const policyTab = await waitFor('the privacy policy tab', async () =>
    openedTabs.find((t) => t.url.endsWith('/legal/privacy_policy.html')), 10000)
    .catch((e) => { fail(`${e.message}; tabs opened: ${JSON.stringify(openedTabs.map((t) => t.url))}`); return null; });
  if (policyTab) {
    const served = await fetch(policyTab.url);
    if (!served.ok || !(await served.text()).includes('<html')) fail(`the privacy policy tab's page is not served: ${served.status}`);
    if (!policyTab.url.startsWith(new URL(URL_).origin)) fail(`the privacy policy opened off the site: ${policyTab.url}`);
    await send('Target.closeTarget', { targetId: policyTab.targetId });
  }
  if ((await report()).consent?.privacyPolicyOpened !== 1) fail('the consent screen did not count the policy as opened');
  await tapButton('AcceptButton');
  await waitFor('the game screen', async () => (await report()).screen === 'Game', 30000);

  // --- Sound: the page's first touches resumed Web Audio; the game's output is listened to. -----
  const audio = await evaluate(`(() => {
    const sdl = Module.SDL2, context = sdl && sdl.audioContext, output = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
    if (!context || !output) return { context: context ? context.state : null, output: false };
    const listener = context.createAnalyser();
    listener.fftSize = 2048;
    output.connect(listener);
    const samples = new Float32Array(listener.fftSize);
    window.swLoudest = 0;
    setInterval(() => {
      listener.getFloatTimeDomainData(samples);
      for (const v of samples) window.swLoudest = Math.max(window.swLoudest, Math.abs(v));
    }, 10);
    return { context: context.state, output: true, unlocked: !!Module.swAudioUnlocked };
  })()`);
  if (audio.context !== 'running' || !audio.output || !audio.unlocked)
    fail(`the touches did not start the page's sound: ${JSON.stringify(audio)}`);

  const box = await canvasBox();
  if (box.width >= box.height) fail(`the canvas is not portrait: ${box.width}x${box.height}`);
  const before = await report();
  if (before.settings?.audio?.device !== 'emscripten') fail(`the game plays through ${before.settings?.audio?.device}, not Web Audio`);

  // --- Hold a finger in the middle of the coil's area and wind. ---------------------------------
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  const hold = async (ms) => {
    const until = Date.now() + ms;
    while (Date.now() < until) {
      await sleep(250);
      await touch('touchMove', cx, cy);
    }
  };
  await touch('touchStart', cx, cy);
  await hold(2500);
  const holding = await report();
  if (!(grown(holding) > grown(before))) fail(`holding the touch wound nothing: rings ${JSON.stringify(holding.coil?.rings)}`);
  if (!(holding.settings?.audio?.humVolume > 0)) fail(`winding has no hum: ${JSON.stringify(holding.settings?.audio)}`);
  const loudest = await evaluate('window.swLoudest');
  if (!(loudest > 0.001)) fail(`the game's sound output stayed silent while winding (loudest sample ${loudest})`);

  // --- The tab hidden with the finger still down: the game pauses and lets go; shown, it resumes.
  const attributionBefore = holding.analytics?.attributionStarts;
  await setHidden(true);
  const paused = await report();
  if (paused.page?.paused !== true) fail('the hidden tab did not pause the game');
  // The thread runs down for a moment after a finger lets go; then nothing moves while hidden.
  await hold(800);
  const settled = await report();
  await hold(1200);
  const whileHidden = await report();
  if (grown(whileHidden) - grown(settled) > 1e-4)
    fail(`the coil went on winding in a hidden tab: ${grown(paused)} -> ${grown(settled)} -> ${grown(whileHidden)}`);
  await setHidden(false);
  const resumed = await report();
  if (resumed.page?.paused !== false) fail('the shown tab did not resume the game');
  if (!(resumed.analytics?.attributionStarts > attributionBefore))
    fail(`coming back did not start attribution again: ${attributionBefore} -> ${resumed.analytics?.attributionStarts}`);
  await touch('touchEnd', cx, cy);
  await sleep(300);
  const wound = await report();
  if (wound.level?.state !== 'Twist') fail(`the level left the twist stage by itself: ${wound.level?.state}`);

  // --- The finish button, touched where it is drawn. --------------------------------------------
  await tapButton('FinishButton');
  const coloured = await waitFor('the colour stage', async () => {
    const r = await report();
    return r.level?.state === 'Color' ? r : null;
  }, 10000).catch((e) => { fail(`${e.message}: the level is in ${JSON.stringify((wound.level ?? {}).state)}`); return null; });
  if (coloured && !(grown(coloured) > 0)) fail('the rings are back to their start in the colour stage');

  await sleep(500);
  const shot = await page('Page.captureScreenshot', { format: 'png' });
  writeFileSync(SHOT, Buffer.from(shot.data, 'base64'));
  console.log(`test-web: screenshot ${SHOT}`);

  // --- The phone turned on its side: the canvas stays a portrait column as tall as the page, and
  // the game's window and its pixels follow the canvas's new size at the page's pixel ratio. -----
  await page('Emulation.setDeviceMetricsOverride', { ...PHONE, width: PHONE.height, height: PHONE.width });
  const turned = await waitFor('the game to follow the turned page', async () => {
    const b = await canvasBox();
    const w = (await report()).window?.frame;
    const pixels = await button('FinishButton');
    return w && pixels && Math.round(b.width) === w.width && Math.round(b.height) === w.height &&
      pixels.width === Math.floor(w.width * PHONE.deviceScaleFactor) ? b : null;
  }, 10000).catch((e) => { fail(e.message); return null; });
  if (turned && !(turned.width < turned.height && Math.round(turned.height) === PHONE.width))
    fail(`the turned page's canvas is ${turned.width}x${turned.height}, not a portrait column ${PHONE.width} high`);
  await page('Emulation.setDeviceMetricsOverride', PHONE);

  // --- Downloads through the game's own HTTPS client: what arrives, and each way one fails. ------
  const o = services.origin;
  const DOWNLOADS = [
    { what: 'a plain http address', url: `${services.plainOrigin}/text?never`, want: { error: 'BadAddress', status: 0, body: '' } },
    { what: 'a small answer', url: `${o}/text`, want: { error: 'None', status: 200, body: 'a small answer' } },
    { what: 'a POST answered with its body', url: `${o}/echo`, body: '{"events":[1,2]}',
      want: { error: 'None', status: 200, body: '{"events":[1,2]}' } },
    { what: 'a redirect that stays on https', url: `${o}/to-text`, want: { error: 'None', status: 200, body: 'a small answer' } },
    { what: 'an answer exactly at the cap', url: `${o}/streamed-big?at-cap`, maxBytes: BIG_BYTES,
      want: { error: 'None', status: 200, body: 'y'.repeat(BIG_BYTES) } },
    { what: 'a status outside 2xx', url: `${o}/missing`, want: { error: 'Status', status: 404, body: '' }, loadFails: true },
    { what: 'an announced answer over the cap', url: `${o}/declared-big`, maxBytes: BIG_BYTES - 1,
      want: { error: 'TooLarge', status: 200, body: '' } },
    { what: 'a streamed answer over the cap', url: `${o}/streamed-big`, maxBytes: BIG_BYTES - 1,
      want: { error: 'TooLarge', status: 200, body: '' } },
    { what: 'no answer within the time-out', url: `${o}/slow`, timeoutMs: 500, want: { error: 'Timeout', status: 0, body: '' } },
    { what: 'a redirect to plain http', url: `${o}/to-plain`, want: { error: 'Redirect', body: '' } },
    { what: 'nothing listening', url: `${services.closedOrigin}/text`, want: { error: 'Connection', status: 0, body: '' },
      loadFails: true },
  ];
  for (const d of DOWNLOADS) if (d.loadFails) expectedLoadFailures.add(d.url);
  const startedAt = Date.now();
  const ids = [];
  for (const d of DOWNLOADS) {
    ids.push(await evaluate(`Module.ccall('sw_download', 'number', ['string', 'string', 'number', 'number'],
      [${JSON.stringify(d.url)}, ${JSON.stringify(d.body ?? '')}, ${d.timeoutMs ?? 5000}, ${d.maxBytes ?? 1024}])`));
  }
  const results = await waitFor('every download to end', async () => {
    const all = [];
    for (const id of ids) {
      const r = JSON.parse(await evaluate(`Module.ccall('sw_download_result', 'string', ['number'], [${id}])`));
      if (!r) return null;
      all.push(r);
    }
    return all;
  }, 20000).catch((e) => { fail(e.message); return []; });
  results.forEach((r, i) => {
    const d = DOWNLOADS[i];
    for (const [key, value] of Object.entries(d.want))
      if (r[key] !== value) fail(`download of ${d.what}: ${key} is ${JSON.stringify(r[key])}, not ${JSON.stringify(value)} (${r.message})`);
  });
  if (Date.now() - startedAt >= SLOW_MS) fail('the time-out did not end the slow download before its answer came');
  if (services.requests.some((q) => q.url === '/text?never')) fail('a plain http address was sent to');
  const echoed = services.requests.find((q) => q.path === '/echo' && q.method === 'POST');
  if (echoed?.type !== 'application/json') fail(`the POST went out as ${echoed?.type}`);
  // A dropped download is taken off the wire at once, and the client forgets it.
  const dropped = await evaluate(`Module.ccall('sw_download', 'number', ['string', 'string', 'number', 'number'],
    ['${o}/slow?dropped', '', 60000, 1024])`);
  await sleep(300);
  await evaluate(`Module.ccall('sw_download_drop', null, ['number'], [${dropped}])`);
  for (const id of ids) await evaluate(`Module.ccall('sw_download_drop', null, ['number'], [${id}])`);
  await waitFor('the server to see the dropped download go', async () =>
    services.abandoned.filter((p) => p === '/slow').length >= 2, 2000).catch((e) => fail(e.message));
  const left = await evaluate('Object.keys(Module.swFetch.all).length');
  if (left !== 0) fail(`${left} downloads are still kept after every handle was dropped`);

  // --- The next visit: what the first one stored is there, and the configured services run. -----
  const firstRun = coloured?.prefs?.FIRST_RUN_DATE_KEY;
  if (!firstRun) fail('the report has no first-start date');
  const storedBefore = await evaluate('Module.swStoredCount || 0');
  await evaluate(`(() => {
    Module.FS.writeFile('/data/services.json', ${JSON.stringify(JSON.stringify({
      remoteValuesUrl: `${o}/remote_values.json`, collectorUrl: `${o}/collect` }))});
    Module.swPersist();
  })()`);
  // A copy that was already running when the file was written may not have it: the one after it does.
  await waitFor('the services file to be stored', async () =>
    (await evaluate('Module.swStoredCount || 0')) > storedBefore && !(await evaluate('Module.swStorageBusy()')), 5000)
    .catch((e) => fail(e.message));
  await evaluate('window.swBeforeReload = true');
  await page('Page.reload', {});
  // While the old page goes, asking it anything may fail; that is not an answer yet.
  await waitFor('the first frame after a reload',
    () => evaluate('!window.swBeforeReload && window.swFirstFrameMs').catch(() => null), LOAD_LIMIT_MS);
  const again = await waitFor('the report after a reload', async () => {
    const r = await report();
    return r.screen ? r : null;
  }, 30000);
  if (again.prefs?.FIRST_RUN_DATE_KEY !== firstRun)
    fail(`the second visit did not find what the first one stored: first start ${firstRun}, now ${again.prefs?.FIRST_RUN_DATE_KEY}`);
  if (again.screen === 'GDPR') fail('the second visit asked for consent again');
  const fetched = await waitFor('the remote values', async () => {
    const r = await report();
    return r.remoteValues?.source === 'Server' ? r.remoteValues : null;
  }, 10000).catch((e) => { fail(e.message); return null; });
  if (fetched && fetched.values?.decoration_group !== REMOTE_VALUES.decoration_group)
    fail(`the remote values read ${JSON.stringify(fetched.values)}`);
  // A touch starts the level (an event for the collector); a hidden tab sends what waits.
  await touch('touchStart', cx, cy);
  await sleep(200);
  await touch('touchEnd', cx, cy);
  await sleep(200);
  await setHidden(true);
  const batch = await waitFor('an analytics batch at the collector', async () =>
    services.requests.find((q) => q.path === '/collect' && q.method === 'POST'), 10000)
    .catch((e) => { fail(e.message); return null; });
  if (batch && !batch.body.includes('Level_start')) fail(`the collector's batch has no level start: ${batch.body.slice(0, 300)}`);
  await setHidden(false);

  // --- A damaged save: the game sets it aside and starts without it, as on the desktop; the page
  // goes on (a thrown error that nothing caught would end it). --------------------------------
  const storedBeforeDamage = await evaluate('Module.swStoredCount || 0');
  await evaluate(`(() => {
    Module.FS.writeFile('/data/reward_claim.dat', 'not a record at all');
    Module.swPersist();
  })()`);
  await waitFor('the damaged file to be stored', async () =>
    (await evaluate('Module.swStoredCount || 0')) > storedBeforeDamage && !(await evaluate('Module.swStorageBusy()')), 5000)
    .catch((e) => fail(e.message));
  expectedErrorLines.push(/^error Save file \/data\/reward_claim\.dat cannot be used .*moved it to /);
  await evaluate('window.swBeforeReload = true');
  await page('Page.reload', {});
  await waitFor('the first frame after the damaged save',
    () => evaluate('!window.swBeforeReload && window.swFirstFrameMs').catch(() => null), LOAD_LIMIT_MS)
    .catch((e) => fail(e.message));
  const afterDamage = await waitFor('the game after the damaged save', async () => {
    const r = await report().catch(() => null);
    return r?.screen === 'Game' ? r : null;
  }, 30000).catch((e) => { fail(e.message); return null; });
  if (afterDamage) {
    await sleep(300);
    const later = await report();
    if (!(later.frame > afterDamage.frame)) fail('the page stopped after the damaged save');
    if (later.prefs?.FIRST_RUN_DATE_KEY !== firstRun) fail('a damaged save took the other stored values with it');
    const files = await evaluate("Module.FS.readdir('/data')");
    if (!files.some((f) => f.startsWith('reward_claim.dat') && f !== 'reward_claim.dat'))
      fail(`the damaged save was not set aside: ${JSON.stringify(files)}`);
  }
  if (expectedErrorsSeen.length !== 1) fail(`the damaged save was reported ${expectedErrorsSeen.length} times, not once`);

  // --- A finished spool shared from the gallery: the browser downloads its picture. -------------
  await shareFromGallery({ report, evaluate, button, tapButton, touch, hold, cx, cy, waitFor });

  await sleep(200);
  for (const e of consoleErrors) fail(`console error: ${e}`);
  if (!failed) {
    console.log(`test-web: ok: wound ${grown(wound).toFixed(3)} of ring height with a held touch, heard at ${loudest.toFixed(3)};` +
                ` the finish button took the level to Color; ${DOWNLOADS.length} downloads; remote values and a batch of events; a damaged save set aside`);
  }
}

// The level played to its end, its reward taken, and its spool shared from the gallery: the page
// hands the picture to the browser as a download, which must be a whole 1024 x 1024 PNG of the
// spool under the game's own file name, and the toast must say where it went. A second share of the
// same spool is a second file: the first one stays as it was.
async function shareFromGallery({ report, tapButton, touch, hold, cx, cy, waitFor }) {
  const where = async () => {
    const r = await report();
    return `the screen is ${r.screen}, the level ${r.level?.state}, buttons ${JSON.stringify(r.buttons)}`;
  };
  const until = async (what, test, limitMs = 10000) => {
    try {
      return await waitFor(what, async () => test(await report()), limitMs);
    } catch (e) {
      throw new Error(`${e.message}: ${await where()}`);
    }
  };
  await until('a level to play', (r) => r.screen === 'Game' && r.level?.state === 'Twist');
  await touch('touchStart', cx, cy);
  await hold(2500);
  await touch('touchEnd', cx, cy);
  for (const state of ['Color', 'Decoration', 'Result']) {
    await tapButton('FinishButton');
    await until(`the ${state} stage`, (r) => r.level?.state === state);
  }
  await until('the result counted up', (r) => r.resultScreen?.shown && !r.resultScreen.counting && r.buttons?.includes('ClaimButton'));
  await tapButton('ClaimButton');
  await until('the gift screen', (r) => r.screen === 'Gift' && r.buttons?.includes('ContinueButton'));
  await tapButton('ContinueButton');
  await until('the main screen', (r) => r.screen === 'Main' && r.buttons?.includes('GalleryButton'));
  await tapButton('GalleryButton');
  const gallery = await until('the gallery with the spool', (r) =>
    r.screen === 'Gallery' && r.gallery?.labels?.length === 1 && r.buttons?.includes('Share_spool_0') ? r : null);
  if (gallery.gallery.labels[0].name !== 'Label_spool_0') fail(`the gallery shows ${JSON.stringify(gallery.gallery.labels)}`);

  // Downloads go to a folder of the test's own, each file under the browser's number for it (a
  // test browser would otherwise write a second file of one name over the first, which no
  // player's browser does), and the browser says when each begins and ends.
  const folder = join(profile, 'downloads');
  mkdirSync(folder, { recursive: true });
  const downloads = [];
  listeners.push((m) => {
    if (m.method === 'Browser.downloadWillBegin') downloads.push({ guid: m.params.guid, name: m.params.suggestedFilename, state: 'starting' });
    const d = m.method === 'Browser.downloadProgress' && downloads.find((d) => d.guid === m.params.guid);
    if (d) Object.assign(d, { state: m.params.state, bytes: m.params.receivedBytes });
  });
  await send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });

  // The game names the picture by the level and the player's date; a test run across midnight
  // may see either day.
  const day = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  const names = [`level_1_${day(new Date())}.png`];
  const share = async (n) => {
    await tapButton('Share_spool_0');
    const done = await waitFor(`download ${n} to finish`, async () =>
      downloads.filter((d) => d.state === 'completed').length >= n, 15000)
      .then(() => true, (e) => { fail(`${e.message}: downloads ${JSON.stringify(downloads)}`); return false; });
    // The save answers in a frame after the tap; the toast comes with the answer.
    const r = await until(`share ${n}'s answer in the report`, (r) => (r.share?.count === n && r.share.pending === 0 ? r : null));
    names.push(`level_1_${day(new Date())}.png`);
    return { done, r, download: downloads[n - 1] };
  };
  const check = ({ done, r, download }, n) => {
    if (downloads.length !== n) fail(`after share ${n} the browser saw ${downloads.length} downloads`);
    if (!download) return null;
    if (!names.includes(download.name)) fail(`the picture was offered as ${JSON.stringify(download.name)}, not ${names[0]}`);
    const last = r.share.last;
    if (!last?.ok || last.width !== 1024 || last.height !== 1024 || last.spool !== 'spool_0')
      fail(`share ${n}'s report: ${JSON.stringify(last)}`);
    const toast = `Picture saved to your downloads (${download.name})`;
    if (r.popup?.text !== toast || r.popup?.visible !== true) fail(`the toast reads ${JSON.stringify(r.popup)}, not ${JSON.stringify(toast)}`);
    if (r.screen !== 'Gallery') fail(`sharing left the gallery for ${r.screen}`);
    if (!done) return null;
    const saved = readFileSync(join(folder, download.guid));
    if (saved.length !== download.bytes) fail(`the browser counted ${download.bytes} bytes, the file has ${saved.length}`);
    checkSharedPicture(saved, download.name);
    return saved;
  };

  const framesBefore = (await report()).frameTimes?.frames ?? 0;
  const first = check(await share(1), 1);
  // What the page's frames cost the game (printed for docs/PERFORMANCE.md, not judged here): the
  // share's frame draws, reads back and encodes the picture, and is the run's slowest by far.
  const times = (await report()).frameTimes;
  const shareFrame = times?.slowest?.find((f) => f.index >= framesBefore);
  if (times) {
    console.log(`test-web: frames after the reload: ${times.frames}, median ${times.wallMs.median.toFixed(1)} ms,` +
                ` p99 ${times.wallMs.p99.toFixed(1)} ms; the share's frame ${shareFrame ? shareFrame.wallMs.toFixed(0) : '?'} ms`);
  }
  // The same spool again: a second download, and the first file left as it was.
  check(await share(2), 2);
  const files = readdirSync(folder).sort();
  const want = downloads.map((d) => d.guid).sort();
  if (JSON.stringify(files) !== JSON.stringify(want)) fail(`the downloads folder holds ${JSON.stringify(files)}, not ${JSON.stringify(want)}`);
  if (first && !readFileSync(join(folder, downloads[0].guid)).equals(first)) fail('the second share changed the first picture');
  if (first && !failed) console.log(`test-web: shared the spool from the gallery twice: ${downloads[0].name}, ${first.length} bytes`);
}

// The shared picture as a player would see it: whole, 1024 x 1024, opaque, the right way up (the
// game's dark name at the top, the red level band at the bottom), and a spool in its middle, not
// the bare backdrop.
function checkSharedPicture(bytes, name) {
  let png;
  try {
    png = readPng(bytes);
  } catch (e) {
    fail(`${name} is not a valid PNG: ${e.message}`);
    return;
  }
  const { width, height, channels, pixels } = png;
  if (width !== 1024 || height !== 1024) fail(`${name} is ${width}x${height}, not 1024x1024`);
  const at = (x, y) => pixels.subarray((y * width + x) * channels, (y * width + x + 1) * channels);
  let transparent = 0;
  if (channels === 4) for (let i = 3; i < pixels.length; i += 4) if (pixels[i] !== 255) transparent++;
  if (transparent) fail(`${name} has ${transparent} pixels that are not opaque`);
  const count = (y0, y1, test) => {
    let n = 0;
    for (let y = y0; y < y1; y += 2) for (let x = 0; x < width; x += 2) if (test(at(x, y))) n++;
    return n;
  };
  const red = ([r, g, b]) => r > 200 && g < 130 && b < 130;
  const dark = ([r, g, b]) => r < 90 && g < 90 && b < 120;
  // The name stands in the top eighth, the level band in the bottom sixth; the spool, however
  // tall, stays between them.
  const top = [0, Math.floor(height / 8)], bottom = [height - Math.floor(height / 6), height];
  const sides = { redTop: count(...top, red), redBottom: count(...bottom, red), darkTop: count(...top, dark), darkBottom: count(...bottom, dark) };
  if (!(sides.redBottom > 1000 && sides.redTop === 0 && sides.darkTop > 500 && sides.darkBottom === 0))
    fail(`${name} is not the right way up (the name at the top, the level band at the bottom): ${JSON.stringify(sides)}`);
  // The spool: in the picture's middle, pixels far from the backdrop beside them on their row (the
  // backdrop is a soft glow, lighter towards the middle, so a fixed colour would not do).
  let inMiddle = 0, offBackdrop = 0;
  for (let y = Math.floor(height * 0.15); y < height * 0.7; y += 4) {
    const backdrop = at(Math.floor(width * 0.1), y);
    for (let x = Math.floor(width * 0.2); x < width * 0.8; x += 4) {
      const p = at(x, y);
      inMiddle++;
      if (Math.abs(p[0] - backdrop[0]) + Math.abs(p[1] - backdrop[1]) + Math.abs(p[2] - backdrop[2]) > 80) offBackdrop++;
    }
  }
  if (offBackdrop < inMiddle * 0.03) fail(`${name} shows no spool: ${offBackdrop} of ${inMiddle} pixels in its middle stand out of the backdrop`);
  // The check itself turns a damaged file down: one byte of the image data changed.
  const damaged = Buffer.from(bytes);
  damaged[damaged.length - 20] ^= 0x5a;
  let refused = false;
  try {
    readPng(damaged);
  } catch {
    refused = true;
  }
  if (!refused) fail('the PNG check took a damaged file');
}

const watchdog = setTimeout(() => { fail('the test did not end in time'); finish(); }, 360000);
function finish() {
  clearTimeout(watchdog);
  // The profile goes once the browser has stopped writing into it.
  services.stop();
  browser.once('exit', () => {
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    process.exit(failed ? 1 : 0);
  });
  browser.kill('SIGKILL');
}
main().catch((e) => {
  fail(e.message);
  // What the page said may be why.
  for (const c of consoleErrors) fail(`console error: ${c}`);
  if (process.env.SW_WEB_VERBOSE) console.error(browserLog);
}).finally(finish);
