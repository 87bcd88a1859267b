// The browser version played as a player would, in a real headless Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { startServer, siteRoot as site } from './support/server.mjs';
import { launchBrowser, newContext } from './support/browser.mjs';
import { watchPage } from './support/page.mjs';

let server, browser, base;

before(async () => {
  server = await startServer();
  base = server.url;
  browser = await launchBrowser({ args: ['--mute-audio'] });
});
after(async () => { await browser?.close(); await server?.close(); });

const context = (options = {}) => newContext(browser, { viewport: { width: 800, height: 620 }, acceptDownloads: true, ...options });

// A fresh profile; the info window of the first activation closed.
async function open({ context: given, ...options } = {}) {
  const ctx = given || (await context(options));
  const page = await ctx.newPage();
  const problems = watchPage(page);
  await page.goto(base);
  await page.waitForSelector('[data-ready]');
  await page.locator('.info button.close').click();
  await page.waitForSelector('.backdrop', { state: 'detached' });
  return { ctx, page, problems };
}

const board = (page) => page.evaluate(() => {
  const code = (id) => Number((document.getElementById(id).className.match(/\bc(\d)\b/) || [0, 0])[1]);
  const cells = [1, 2, 3, 4, 5, 6, 7, 8, 9];
  return {
    targets: cells.map((c) => code('v' + c)), fields: cells.map((c) => code('s' + c)),
    points: Number(document.getElementById('ppunkte').textContent), lives: Number(document.getElementById('pleben').textContent),
    moves: Number(document.getElementById('pzuege').textContent),
    swapDue: document.getElementById('s1').getAttribute('aria-description'),
    hint: cells.find((c) => /, (Tipp|hint)/i.test(document.getElementById('s' + c).getAttribute('aria-label'))) || 0,
    marked: [...document.querySelectorAll('[role=menuitemradio][aria-checked=true]')].map((e) => e.id),
  };
});
async function menu(page, ...ids) {
  for (const id of ids) await page.click('#' + id);
}
async function difficulty(page, id) { await menu(page, 'Optionen1', 'Schwierigkeitsgrad1', id); }

// Practice: play the hint's move each time until the victory screen opens.
async function winPractice(page, move) {
  await difficulty(page, 'ben1');
  await menu(page, 'Spiel1', 'Neu1');
  await page.evaluate(() => document.addEventListener('ended', (e) => { window.endedClip = e.target.id; }, true));
  for (let i = 0; i < 80 && !(await page.$('.victory')); ++i) await move();
  assert.ok(await page.$('.victory'), 'the round is won');
  await page.waitForSelector('.victory', { state: 'detached', timeout: 30000 });
  assert.equal(await page.evaluate(() => window.endedClip), 'xmp', 'the clip played to its end');
  await page.waitForFunction(() => document.getElementById('thumb').complete && document.getElementById('thumb').naturalWidth > 0);
  assert.match(await page.getAttribute('#thumb', 'src'), /pictures\/small\/2\.webp$/);
  const after = await board(page);
  assert.ok(after.fields.every((c) => c >= 1), 'a new round is dealt');
}

// A game on "Schwer" lost round by round; the points the rules give for
// the cells that match when each round ends, summed.
async function loseHardGame(page) {
  await difficulty(page, 'Schwer1');
  await menu(page, 'Spiel1', 'Neu1');
  let expected = 0;
  for (let life = 5; life >= 1; --life) {
    // Twenty moves that don't aim at anything: swap 1 and 2, recolour 3.
    for (let m = 0; m < 20; m += 2) {
      await page.click('#s1');
      await page.click('#s2');
      await page.click('#s3', { button: 'right' });
    }
    await page.waitForSelector('.msg');
    const b = await board(page);
    expected += b.targets.filter((t, i) => t === b.fields[i]).length * 250;
    assert.equal(b.points, expected);
    assert.equal(b.lives, life - 1);
    await page.click('.msg button');
  }
  return expected;
}

test('the page loads without an error or a failed request and shows the desktop menu', async () => {
  const { ctx, page, problems } = await open();
  const titles = await page.$$eval('#menubar > .menu-title', (els) => els.map((e) => e.textContent));
  assert.deepEqual(titles, ['Spiel', 'Optionen', 'Hilfe']);
  assert.deepEqual(problems, []);
  await ctx.close();
});

test('the info window\'s links show their addresses and open them in a tab of their own', async () => {
  const ctx = await context();
  await ctx.route('https://chromalia.de/**', (route) => route.fulfill({ contentType: 'text/html', body: '<title>x</title>' }));
  const page = await ctx.newPage();
  await page.goto(base);
  await page.waitForSelector('.info .url');
  const links = await page.$$eval('.info a', (as) => as.map((a) => [a.className, a.textContent, a.href, a.target, a.rel]));
  const labels = links.filter(([kind]) => kind === 'url').map(([, text, href]) => [text, href]);
  assert.deepEqual(labels, ['https://chromalia.de/', 'https://chromalia.de/bilder', 'https://chromalia.de/hilfe'].map((u) => [u, u]));
  assert.equal(links.length, 6);
  for (const [, , , target, rel] of links) assert.deepEqual([target, rel.split(' ').includes('noopener')], ['_blank', true]);
  const [tab] = await Promise.all([ctx.waitForEvent('page'), page.click('.info .url >> text=https://chromalia.de/hilfe')]);
  await tab.waitForLoadState();
  assert.deepEqual([tab.url(), await tab.evaluate(() => window.opener)], ['https://chromalia.de/hilfe', null]);
  await ctx.close();
});

test('a practice round won by clicks from the hint, the clip, the next picture', async () => {
  const { ctx, page, problems } = await open();
  await winPractice(page, async () => {
    await menu(page, 'Spiel1', 'Tipp1');
    const b = await board(page);
    assert.ok(b.hint, 'the hint marks a tile');
    await page.click('#s' + b.hint, { button: b.swapDue === 'Tauschen ist an der Reihe' ? 'left' : 'right' });
  });
  assert.deepEqual(problems, []);
  await ctx.close();
});

test('the same round by keys alone', async () => {
  const { ctx, page } = await open();
  await page.keyboard.press('Alt+o');
  await page.keyboard.press('g');
  await page.keyboard.press('b');
  await page.keyboard.press('Control+n');
  assert.deepEqual((await board(page)).marked, ['ben1']);
  await page.evaluate(() => document.addEventListener('ended', (e) => { window.endedClip = e.target.id; }, true));
  for (let i = 0; i < 80 && !(await page.$('.victory')); ++i) {
    await page.keyboard.press('h');
    await page.keyboard.press('Space');
  }
  await page.waitForSelector('.victory', { state: 'detached', timeout: 30000 });
  assert.equal(await page.evaluate(() => window.endedClip), 'xmp');
  assert.match(await page.getAttribute('#thumb', 'src'), /pictures\/small\/2\.webp$/);
  // The keys' cell wears a visible ring.
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.isVisible('#ring'), true);
  await ctx.close();
});

test('a hard game lost to the end enters the rules\' points, kept over a reload; export and import move the same bytes', async () => {
  const { ctx, page } = await open();
  const expected = await loseHardGame(page);
  await page.fill('#NameEntry', 'Zoë Tester');
  await page.click('.entry button >> text=OK');
  assert.match(await page.textContent('.msg .text'), /^"Zoë Tester" übernehmen\?$/);
  await page.click('.msg button >> text=Ja');
  const table = async () => {
    await menu(page, 'Spiel1', 'Highscoreanzeigen1');
    const row = [await page.textContent('#n1'), Number(await page.textContent('#p1')), await page.textContent('#n2')];
    await page.click('.hs .okbtn');
    return row;
  };
  assert.deepEqual(await table(), ['Zoë Tester', expected, 'leer']);
  await page.reload();
  await page.waitForSelector('[data-ready]');
  await page.locator('.info button.close').click();
  assert.deepEqual(await table(), ['Zoë Tester', expected, 'leer']);

  const exported = async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), menu(page, 'Spiel1', 'Exportieren1')]);
    return readFileSync(await download.path());
  };
  const bytes = await exported();
  assert.equal(bytes.length, 1300);
  assert.equal(bytes[0], 'Zoë Tester'.length);
  assert.equal(bytes.readInt32LE(256), expected);
  const importing = async (buffer) => {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), menu(page, 'Spiel1', 'Importieren1')]);
    await chooser.setFiles({ name: 'Highscore.cmz', mimeType: 'application/octet-stream', buffer });
  };
  // A file from elsewhere replaces the table as the desktop would read it.
  const other = Buffer.from(bytes);
  other.writeInt32LE(77, 260 + 256);
  await importing(other);
  await page.waitForSelector('.hs');
  assert.equal(await page.textContent('#p2'), '77');
  await page.click('.hs .okbtn');
  assert.deepEqual(await exported(), other);
  // A damaged file is refused with the reader's error and changes nothing.
  await importing(Buffer.alloc(100));
  await page.waitForSelector('.msg');
  assert.equal(await page.textContent('.msg .caption'), 'Fehler');
  assert.equal(await page.textContent('.msg .text'), 'Versuch hinter dem Dateiende zu lesen');
  await page.click('.msg button');
  assert.deepEqual(await exported(), other);
  await ctx.close();
});

test('a damaged highscore file ends the game with the reader\'s error, and the game stays over', async () => {
  const ctx = await context();
  await ctx.addInitScript(() => { if (!sessionStorage.getItem('seeded')) { sessionStorage.setItem('seeded', '1'); localStorage.setItem('chromalia.highscore', btoa('x'.repeat(100))); } });
  const { page } = await open({ context: ctx });
  await loseHardGame(page);
  await page.waitForSelector('.msg');
  assert.equal(await page.textContent('.msg .caption'), 'Fehler');
  assert.equal(await page.textContent('.msg .text'), 'Versuch hinter dem Dateiende zu lesen');
  await page.click('.msg button');
  assert.equal(await page.$('.entry'), null, 'no name is asked for');
  const over = await board(page);
  await page.click('#s1');
  await page.click('#s2');
  assert.deepEqual(await board(page), over, 'the field takes no more moves');
  await ctx.close();
});

test('New and a difficulty during a game ask first; only Ja ends the game', async () => {
  const { ctx, page } = await open();
  await menu(page, 'Spiel1', 'Neu1');
  await page.click('#s1');
  const dealt = await board(page);
  await menu(page, 'Spiel1', 'Neu1');
  assert.equal(await page.textContent('.msg .caption'), 'Bestätigung');
  assert.equal(await page.textContent('.msg .text'), 'Möchten Sie das aktuelle Spiel wirklich abbrechen?');
  await page.keyboard.press('n');
  assert.deepEqual(await board(page), dealt, 'Nein changes nothing');
  await difficulty(page, 'Schwer1');
  assert.equal(await page.textContent('.msg .caption'), 'Warnung');
  await page.keyboard.press('Escape');
  assert.deepEqual((await board(page)).marked, ['Leicht1'], 'closing the box counts as Nein');
  await difficulty(page, 'Schwer1');
  await page.click('.msg button >> text=Ja');
  const fresh = await board(page);
  assert.deepEqual(fresh.marked, ['Schwer1']);
  assert.equal(fresh.moves, 20);
  assert.equal(fresh.lives, 5);
  // The rules answer clicks again after the boxes.
  await page.click('#s1');
  assert.match(await page.getAttribute('#s1', 'aria-label'), /, ausgewählt$/);
  await ctx.close();
});

test('a reload in the middle of a round keeps board, counters and difficulty', async () => {
  const { ctx, page } = await open();
  await difficulty(page, 'Mittel1');
  await menu(page, 'Spiel1', 'Neu1');
  await page.click('#s4');
  await page.click('#s9');
  await page.click('#s5', { button: 'right' });
  const before = await board(page);
  assert.equal(before.moves, 28);
  await page.reload();
  await page.waitForSelector('[data-ready]');
  await page.locator('.info button.close').click();
  assert.deepEqual(await board(page), before);
  // In practice the undo list comes back too.
  await difficulty(page, 'ben1');
  await page.click('.msg button >> text=Ja');
  const dealt = await board(page);
  // Two tiles of different colours, so the swap shows.
  const other = dealt.fields.findIndex((c) => c !== dealt.fields[0]) + 1;
  await page.click('#s1');
  await page.click('#s' + other);
  await page.reload();
  await page.waitForSelector('[data-ready]');
  await page.locator('.info button.close').click();
  assert.notDeepEqual((await board(page)).fields, dealt.fields);
  await page.keyboard.press('Control+z');
  assert.deepEqual((await board(page)).fields, dealt.fields);
  // A damaged one never stops the start and is kept aside.
  await page.evaluate(() => localStorage.setItem('chromalia.game', 'CG1 9 9 9'));
  await page.reload();
  await page.waitForSelector('[data-ready]');
  await page.locator('.info button.close').click();
  assert.deepEqual((await board(page)).fields, [0, 0, 0, 0, 0, 0, 0, 0, 0]);
  assert.equal(await page.evaluate(() => localStorage.getItem('chromalia.game.refused')), 'CG1 9 9 9');
  await menu(page, 'Spiel1', 'Neu1');
  assert.equal((await board(page)).moves, 40, 'without a game to resume, a run starts on Leicht');
  await ctx.close();
});

async function accessibleNames(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored).map((n) => ({ role: n.role?.value, name: n.name?.value || '' }));
}
for (const [locale, words] of [
  ['de-DE', { target: 'Aufgabe', field: 'Spielfeld', empty: 'leer', counters: ['Punkte: 5000', 'Leben: 5', 'Züge: 40'],
    menubar: 'Menü', exporting: 'Highscore exportieren…' }],
  ['en', { target: 'Target', field: 'Field', empty: 'empty', counters: ['Points: 5000', 'Lives: 5', 'Moves left: 40'],
    menubar: 'Menu', exporting: 'Export highscore…' }],
]) {
  test(`the screen reader names the tiles and counters as the desktop does (${locale})`, async () => {
    const ctx = await context({ locale });
    await ctx.addInitScript((l) => Object.defineProperty(navigator, 'languages', { get: () => [l] }), locale);
    const { page } = await open({ context: ctx });
    const en = JSON.parse(readFileSync(path.join(site, 'i18n/en.json'), 'utf8')).TForm1;
    const german = ['Aqua', 'Blau', 'Gelb', 'Grau', 'Grün', 'Rot', 'Violett'];
    const colour = (code) => (locale === 'en' ? en[german[code - 1]] : german[code - 1]);
    let names = await accessibleNames(page);
    for (let cell = 1; cell <= 9; ++cell) {
      assert.ok(names.some((n) => n.name === `${words.target} ${cell}: ${words.empty}`), `target ${cell} before the deal`);
      assert.ok(names.some((n) => n.role === 'button' && n.name === `${words.field} ${cell}: ${words.empty}`), `field ${cell}`);
    }
    await menu(page, 'Spiel1', 'Neu1');
    await page.evaluate(() => { document.getElementById('ppunkte').ariaLabel = document.getElementById('ppunkte').ariaLabel.replace(/\d+$/, '5000'); });
    const b = await board(page);
    names = await accessibleNames(page);
    for (let cell = 1; cell <= 9; ++cell) {
      assert.ok(names.some((n) => n.name === `${words.target} ${cell}: ${colour(b.targets[cell - 1])}`), `target ${cell}`);
      assert.ok(names.some((n) => n.role === 'button' && n.name === `${words.field} ${cell}: ${colour(b.fields[cell - 1])}`), `field ${cell}`);
    }
    for (const c of words.counters) assert.ok(names.some((n) => n.name === c), c);
    // The browser's own words too, from the same translation file.
    assert.ok(names.some((n) => n.role === 'menubar' && n.name === words.menubar));
    assert.equal(await page.getAttribute('#Exportieren1', 'aria-label'), words.exporting);
    await ctx.close();
  });
}

test('calm mode follows reduced motion: a steady mark on the selection, switched off by the menu; the options are kept', async () => {
  const { ctx, page } = await open({ reducedMotion: 'reduce' });
  assert.equal(await page.getAttribute('#WenigerBewegung1', 'aria-checked'), 'true');
  await menu(page, 'Spiel1', 'Neu1');
  await page.click('#s2');
  await page.waitForTimeout(800);
  assert.equal(await page.evaluate(() => document.getElementById('s2').classList.contains('hidden-phase')), false);
  assert.equal(await page.isVisible('#selmark'), true);
  await menu(page, 'Optionen1', 'WenigerBewegung1');
  assert.equal(await page.getAttribute('#WenigerBewegung1', 'aria-checked'), 'false');
  await menu(page, 'Optionen1', 'Loesbar1');
  assert.equal(await page.getAttribute('#Loesbar1', 'aria-checked'), 'true');
  await page.waitForFunction(() => document.getElementById('s2').classList.contains('hidden-phase'), null, { timeout: 2000 });
  await page.reload();
  await page.waitForSelector('[data-ready]');
  assert.equal(await page.getAttribute('#WenigerBewegung1', 'aria-checked'), 'false', 'the player\'s choice is kept');
  assert.equal(await page.getAttribute('#Loesbar1', 'aria-checked'), 'true', '"Nur lösbare Aufgaben" is kept');
  await ctx.close();
});

test('without storage the game plays and says so once', async () => {
  const ctx = await context();
  await ctx.addInitScript(() => Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } }));
  const page = await ctx.newPage();
  await page.goto(base);
  await page.waitForSelector('[data-ready]');
  const notices = [];
  for (let i = 0; i < 4 && (await page.$('.backdrop')); ++i) {
    const top = page.locator('.backdrop').last();
    notices.push(await top.locator('.caption').textContent());
    await top.locator('button').last().click();
  }
  await menu(page, 'Spiel1', 'Neu1');
  await page.click('#s1');
  await page.click('#s2');
  assert.equal((await board(page)).moves, 39);
  assert.equal(notices.filter((c) => c === 'Information').length, 1);
  assert.equal(await page.$('.msg'), null, 'nothing more is said');
  await ctx.close();
});

test('touch: a tap pair swaps, a long press recolours', async () => {
  // A phone's screen: the board and the info window shrink to fit it.
  const { ctx, page } = await open({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 700 } });
  await menu(page, 'Spiel1', 'Neu1');
  const centre = async (id) => { const r = await page.locator('#' + id).boundingBox(); return [r.x + r.width / 2, r.y + r.height / 2]; };
  const before = await board(page);
  await page.touchscreen.tap(...(await centre('s1')));
  await page.touchscreen.tap(...(await centre('s2')));
  const swapped = await board(page);
  assert.equal(swapped.fields[0], before.fields[1]);
  assert.equal(swapped.fields[1], before.fields[0]);
  assert.equal(swapped.moves, before.moves - 1);
  const cdp = await ctx.newCDPSession(page);
  const [x, y] = await centre('s3');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await page.waitForTimeout(1200);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(100);
  const recoloured = await board(page);
  assert.equal(recoloured.fields[2], (before.fields[2] % 7) + 1);
  assert.equal(recoloured.moves, before.moves - 2);
  await ctx.close();
});
