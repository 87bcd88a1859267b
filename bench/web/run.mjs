#!/usr/bin/env node
// The browser version against a peer, side by side in one run: headless
// Chromium, a fresh profile (cold cache) for every load, the pages served by
// the tests' static server on 127.0.0.1, the candidates taken in turn so
// that a busy moment hurts all of them alike; medians of --runs loads.
//
//   node bench/web/run.mjs [--site build/web/site] [--peer DIR] [--compare LABEL=DIR] [--runs 9] [--json FILE]
//
// For each page:
//   move ms   navigation start to the moment a click on a tile has counted
//             as a move (ours: Escape on the info window, Ctrl+N for Neu,
//             then a swap of two tiles of different colours: two keys and
//             two clicks; the peer: one click on a cell of another colour),
//             each input sent as soon as the page can take it
//   1st input the page's time of the first input it got (a mouse press or
//             a key), i.e. when it first could take one: the rest of
//             "move ms" is the driver's further inputs (none for the peer,
//             three for ours) and the page's answer to them
//   inputs    how many inputs the page got until then
//   bytes     bytes received up to that moment (navigation and resources
//             that ended by then, as Resource Timing counts them), 1x screen;
//             beside it the same from a host that gzips text
//   code gz   the JavaScript and wasm the page fetched, gzip -9 together
//   ÷ peer    move ms over the peer's in the same round: the rounds'
//             median and quartiles
//   frames    requestAnimationFrame deltas over 3 s while a picked tile
//             blinks (ours only): median, worst, and how many missed a
//             60 Hz frame (over 16.7 ms by more than 4 ms of timer jitter)
//
// --peer names a folder holding a puzzle page built with emscripten -O3
// (flood.html, flood.js, flood.wasm); without it the peer is left out. The
// floor is always measured: a bare page that loads one 700 x 525 picture and
// counts a click on it.
import { copyFile, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, newContext } from '../../web/tests/support/browser.mjs';
import { siteRoot } from '../../web/tests/support/server.mjs';
import { serveInThread } from './server-thread.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const runs = Number(option('runs', '9'));
const site = resolve(option('site', siteRoot));
const peer = option('peer', null);
// --compare LABEL=DIR: another build of the site (the one before a change),
// driven as ours is, in the same rounds.
const compare = option('compare', null);
const jsonOut = option('json', null);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Installed before any page script: the time of every change of the moves
// counter (ours) or the status bar (the peer), on the page's own clock; the
// candidate's `moved` looks at them after each change and, once it finds the
// move, tells the driver through a binding. Nothing polls the page, and no
// script of the driver's own is evaluated in it before that moment.
function recorder(moved) {
  window.__marks = [];
  window.__inputs = [];
  addEventListener('mousedown', () => window.__inputs.push(performance.now()), true);
  addEventListener('keydown', () => window.__inputs.push(performance.now()), true);
  const seen = new Map();
  const look = () => {
    for (const el of document.querySelectorAll('[aria-label^="Züge:"], #statusbar')) {
      const text = el.id === 'statusbar' ? el.textContent : el.getAttribute('aria-label');
      if (seen.get(el) !== text) {
        seen.set(el, text);
        window.__marks.push({ t: performance.now(), text });
        const t = window.__moved === undefined && moved();
        if (t !== false) {
          window.__moved = t;
          window.__report(String(t));
        }
      }
    }
  };
  new MutationObserver(look).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
}

// What had arrived by page time t: address, bytes on the wire, body bytes.
function arrivedBy(t) {
  return [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')]
    .filter((r) => r.responseEnd <= t)
    .map((r) => ({ url: r.name, wire: r.transferSize, body: r.encodedBodySize }));
}

// The same bytes from a host that compresses text (as common static hosts
// do; the test server, like Python's, does not): headers kept, each text
// body replaced by its gzip -9 size.
const TEXT = /\.(html|m?js|css|json|wasm|webmanifest|svg)$/;
async function gzippedBytes(arrived, root) {
  let sum = 0;
  for (const r of arrived) {
    let path = decodeURIComponent(new URL(r.url).pathname);
    if (path.endsWith('/'))
      path += 'index.html';
    if (!TEXT.test(path)) {
      sum += r.wire;
      continue;
    }
    const body = await readFile(join(root, path)).catch(() => null);
    sum += r.wire - r.body + (body ? gzipSync(body, { level: 9 }).length : r.body);
  }
  return sum;
}

// The JavaScript and wasm the page fetched, up to now, gzip -9 together:
// read from the served folder, so that nothing is copied out of the browser
// while it loads.
async function codeGzipped(page, root) {
  const urls = await page.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name));
  const bodies = [];
  for (const url of new Set(urls)) {
    const path = decodeURIComponent(new URL(url).pathname);
    if (/\.(m?js|wasm)$/.test(path))
      bodies.push(await readFile(join(root, path)));
  }
  return gzipSync(Buffer.concat(bodies), { level: 9 }).length;
}

async function frameTimes(page, ms) {
  return page.evaluate((span) => new Promise((ok) => {
    const deltas = [];
    let last = null;
    const end = performance.now() + span;
    const step = (now) => {
      if (last !== null)
        deltas.push(now - last);
      last = now;
      if (now < end)
        requestAnimationFrame(step);
      else
        ok(deltas);
    };
    requestAnimationFrame(step);
  }), ms);
}

// Every page is driven alike, by a plan of steps that runs inside the page
// from its first moment: each step waits (looking after every change of the
// document and every millisecond) until what it wants is there, for a click until the
// point at the centre of its element hits that element and no window covers
// it, then hands the input to the driver through a binding, and the driver
// sends it at once as raw input through the DevTools protocol. No locator,
// no actionability wait, no round trip per step: the driver's own time is
// the same one-way hop for every page.
function autopilot(plan) {
  const clickable = (selector, label) => {
    const el = [...document.querySelectorAll(selector)]
      .find((e) => !label || (e.getAttribute('aria-label') ?? '').startsWith(label));
    if (!el)
      return null;
    const box = el.getBoundingClientRect();
    if (box.width === 0 || box.height === 0)
      return null;
    const x = box.left + box.width / 2;
    const y = box.top + box.height / 2;
    const hit = document.elementFromPoint(x, y);
    return hit && (hit === el || el.contains(hit)) && !hit.closest('[inert]') ? { x, y } : null;
  };
  // The peer's board is a canvas: a cell beside the top-left one in another
  // colour, once the status bar says the game is on.
  const floodCell = () => {
    if (!/\d+ \/ \d+/.test(document.getElementById('statusbar')?.textContent ?? ''))
      return null;
    const c = document.getElementById('puzzlecanvas');
    const g = c.getContext('2d', { willReadFrequently: true });
    const box = c.getBoundingClientRect();
    const cells = 12;
    const border = c.width / (cells + 1) / 2;
    const size = (c.width - 2 * border) / cells;
    const px = (i, j) => [...g.getImageData(border + (i + 0.5) * size, border + (j + 0.5) * size, 1, 1).data].join();
    const home = px(0, 0);
    for (let k = 1; k < cells; ++k)
      for (const [i, j] of [[k, 0], [0, k]])
        if (px(i, j) !== home)
          return { x: box.left + (border + (i + 0.5) * size) * box.width / c.width, y: box.top + (border + (j + 0.5) * size) * box.height / c.height };
    return null;
  };
  // A swap: field tile 1 and the first field tile of another colour (two
  // of one colour would change nothing), clicked one after the other.
  const colour = (e) => (e.getAttribute('aria-label') ?? '').split(': ')[1];
  const swap = (step) => {
    const tiles = [...document.querySelectorAll(step.selector)];
    const first = tiles.find((e) => (e.getAttribute('aria-label') ?? '').startsWith(step.label));
    const other = first && tiles.find((e) => colour(e) && colour(e) !== colour(first));
    const a = first && clickable(step.selector, step.label);
    const b = other && clickable(step.selector, other.getAttribute('aria-label'));
    return a && b ? [a, b] : null;
  };
  const ready = {
    click: (step) => clickable(step.selector, step.label),
    swap,
    key: (step) => (document.querySelector(step.when) && !(step.unless && document.querySelector(step.unless)) ? {} : null),
    flood: floodCell,
    image: () => (document.querySelector('img')?.complete ? clickable('img') : null),
    dealt: () => (window.__marks.some((m) => /: [1-9]/.test(m.text)) ? {} : null),
  };
  let next = 0;
  const run = () => {
    while (next < plan.length) {
      const step = plan[next];
      const at = document.documentElement && ready[step.kind](step);
      if (!at)
        return;
      window.__step = ++next;
      if (step.kind !== 'dealt')
        for (const point of Array.isArray(at) ? at : [at])
          window.__drive(JSON.stringify({ ...point, key: step.key, ctrl: step.ctrl }));
    }
    observer.disconnect();
    clearInterval(timer);
  };
  // A change of the document is looked at as soon as the script that made
  // it is through (the observer's callback comes once per batch of changes,
  // after the script), the way a player's next key would be taken; a key
  // step needs no layout, a click step lays the page out to find its point,
  // which the page's next frame would have done anyway. The timer catches
  // what changes without a change of the document (a picture arriving).
  const observer = new MutationObserver(() => run());
  observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  const timer = setInterval(run, 1);
}

const PRESS = { button: 'left', clickCount: 1 };
const KEYS = { Escape: [27, 'Escape'], n: [78, 'KeyN'] };
function driver(cdp, onReport) {
  cdp.on('Runtime.bindingCalled', ({ name, payload }) => {
    if (name === '__report')
      onReport(Number(payload));
    if (name !== '__drive')
      return;
    const { x, y, key, ctrl } = JSON.parse(payload);
    if (key) {
      const [vk, code] = KEYS[key];
      const event = { key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk, modifiers: ctrl ? 2 : 0 };
      cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event }).catch(() => {});
      cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event }).catch(() => {});
    } else {
      cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, ...PRESS }).catch(() => {});
      cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, ...PRESS }).catch(() => {});
    }
  });
  return Promise.all([cdp.send('Runtime.enable'), cdp.send('Runtime.addBinding', { name: '__drive' }),
    cdp.send('Runtime.addBinding', { name: '__report' })]);
}

const CANDIDATES = {
  // The rules start no game before Neu: the info window that opens at the
  // first start is closed by Escape, as a player would, a game dealt by
  // Neu's shortcut Ctrl+N once the page is ready and no window is open, then
  // a swap of two field tiles of different colours.
  chromalia: {
    path: '',
    plan: [
      { kind: 'key', when: '#dialogs [role="dialog"]', key: 'Escape' },
      { kind: 'key', when: 'html[data-ready]', unless: '#dialogs [role="dialog"]', key: 'n', ctrl: true },
      { kind: 'dealt' },
      { kind: 'swap', selector: '#field button', label: 'Spielfeld 1:' },
    ],
    moved: () => {
      const n = window.__marks.map((m) => Number(/(-?\d+)\s*$/.exec(m.text)?.[1]));
      for (let i = 1; i < n.length; ++i)
        if (n[i] < n[i - 1] && n[i - 1] > 0)
          return window.__marks[i].t;
      return false;
    },
    // A picked tile blinks.
    blink: { kind: 'click', selector: '#field button', label: 'Spielfeld 3:' },
  },
  // One click on a cell of another colour floods.
  peer: {
    path: 'flood.html',
    plan: [{ kind: 'flood' }],
    moved: () => window.__marks.find((m) => /^\D*1 \/ /.test(m.text))?.t ?? false,
  },
  floor: {
    path: '',
    plan: [{ kind: 'image' }],
    moved: () => window.__clicked ?? false,
  },
};

async function floorSite() {
  const dir = await mkdtemp(join(tmpdir(), 'chromalia-floor-'));
  await copyFile(join(site, 'art', 'Image1.webp'), join(dir, 'picture.webp'));
  await writeFile(join(dir, 'index.html'), '<!doctype html><meta charset="utf-8"><title>floor</title>'
    + '<img src="picture.webp" width="700" height="525" alt=""><script src="floor.js"></script>\n');
  await writeFile(join(dir, 'floor.js'),
    "document.querySelector('img').addEventListener('click', () => { window.__clicked = performance.now(); window.__report(String(window.__clicked)); });\n");
  return dir;
}

async function measure(browser, name, url, root) {
  const candidate = CANDIDATES[name] ?? CANDIDATES.chromalia;
  const context = await newContext(browser, { serviceWorkers: 'block' });
  await context.addInitScript({ content: `(${recorder})(${candidate.moved})` });
  await context.addInitScript(autopilot, candidate.plan);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  let reported;
  const report = new Promise((ok) => { reported = ok; });
  await driver(cdp, reported);
  try {
    await page.goto(url + candidate.path, { waitUntil: 'commit' });
    let timer;
    const t = await Promise.race([report, new Promise((ok) => { timer = setTimeout(ok, 10_000, null); })]);
    clearTimeout(timer);
    if (t === null)
      throw new Error(`${name}: no move after step ${await page.evaluate(() => window.__step).catch(() => '?')}`);
    const arrived = await page.evaluate(arrivedBy, t);
    const bytes = arrived.reduce((a, r) => a + r.wire, 0);
    const bytesGz = await gzippedBytes(arrived, root);
    const inputs = await page.evaluate((end) => window.__inputs.filter((x) => x <= end), t);
    let frames = null;
    if (candidate.blink) {
      await page.evaluate(autopilot, [candidate.blink]);
      frames = await frameTimes(page, 3000);
    }
    await page.waitForLoadState('networkidle').catch(() => {});
    const gz = await codeGzipped(page, root);
    return { t, first: inputs[0], inputs: inputs.length, bytes, bytesGz, gz, frames };
  } finally {
    await context.close();
  }
}

const floorDir = await floorSite();
const roots = { chromalia: site, floor: floorDir };
const servers = { chromalia: await serveInThread(site), floor: await serveInThread(floorDir) };
if (compare) {
  roots.compared = resolve(compare.slice(compare.indexOf('=') + 1));
  servers.compared = await serveInThread(roots.compared);
}
if (peer) {
  if (!existsSync(join(peer, 'flood.html')))
    throw new Error(`no flood.html in ${peer}`);
  roots.peer = resolve(peer);
  servers.peer = await serveInThread(roots.peer);
}
const browser = await launchBrowser();
const results = Object.fromEntries(Object.keys(servers).map((k) => [k, []]));
try {
  for (let i = 0; i < runs; ++i)
    for (const name of Object.keys(servers))
      // A load that never counts its move is reported and taken again.
      for (let attempt = 1; ; ++attempt) {
        try {
          results[name].push(await measure(browser, name, servers[name].url, roots[name]));
          break;
        } catch (e) {
          console.error(`load ${i + 1} of ${name} failed (attempt ${attempt}): ${e.message.split('\n')[0]}`);
          if (attempt === 3)
            throw e;
        }
      }
} finally {
  await browser.close();
  for (const s of Object.values(servers))
    await s.close();
  await rm(floorDir, { recursive: true, force: true });
}

const summary = {};
for (const [name, rs] of Object.entries(results)) {
  const deltas = rs.flatMap((r) => r.frames ?? []);
  summary[name] = {
    moveMs: Math.round(median(rs.map((r) => r.t)) * 10) / 10,
    firstInputMs: Math.round(median(rs.map((r) => r.first)) * 10) / 10,
    inputs: median(rs.map((r) => r.inputs)),
    bytes: median(rs.map((r) => r.bytes)),
    bytesGzipHost: median(rs.map((r) => r.bytesGz)),
    codeGz: median(rs.map((r) => r.gz)),
    frames: deltas.length ? {
      count: deltas.length,
      medianMs: Math.round(median(deltas) * 100) / 100,
      worstMs: Math.round(Math.max(...deltas) * 100) / 100,
      missed: deltas.filter((d) => d > 16.7 + 4).length,
    } : null,
  };
}
const label = { chromalia: 'Chromalia', peer: 'Flood (peer)', floor: 'bare page, one picture' };
if (compare)
  label.compared = `Chromalia (${compare.split('=')[0]})`;
// Each page's move time over the peer's of the same round, the rounds'
// median and quartiles: a busy stretch of the machine slows one round of
// all pages, and the ratio keeps it out.
const quartile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (s.length - 1) * q;
  return s[Math.floor(at)] + (s[Math.ceil(at)] - s[Math.floor(at)]) * (at - Math.floor(at));
};
if (results.peer)
  for (const [name, rs] of Object.entries(results)) {
    const ratios = rs.map((r, i) => r.t / results.peer[i].t);
    summary[name].overPeer = [0.25, 0.5, 0.75].map((q) => Math.round(quartile(ratios, q) * 100) / 100);
  }
console.log(`median of ${runs} cold loads, headless Chromium, 1x screen`);
console.log('page                     move ms  ÷ peer (quartiles)  1st input ms  inputs    bytes  (gzip host)  code gz   frames ms (median / worst / missed)');
for (const [name, s] of Object.entries(summary)) {
  const f = s.frames ? `${s.frames.medianMs} / ${s.frames.worstMs} / ${s.frames.missed} of ${s.frames.count}` : '-';
  const r = s.overPeer ? `${s.overPeer[1].toFixed(2)} (${s.overPeer[0].toFixed(2)}-${s.overPeer[2].toFixed(2)})` : '-';
  console.log(`${label[name].padEnd(24)} ${String(s.moveMs).padStart(7)}  ${r.padStart(18)} ${String(s.firstInputMs).padStart(13)} ${String(s.inputs).padStart(7)} ${String(s.bytes).padStart(8)} ${String(s.bytesGzipHost).padStart(12)} ${String(s.codeGz).padStart(8)}   ${f}`);
}
if (jsonOut)
  await writeFile(jsonOut, JSON.stringify({ runs, summary, results }, null, 2));
