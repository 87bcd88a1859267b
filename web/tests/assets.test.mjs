// The art, sounds, video, help pages and manifest of the built site as the
// browser takes them: every file decodes, each picture has its size (the
// @2x twin exactly twice that), gems and the team's logo are see-through where the desktop keys
// out their colour, the sounds are the desktop's bytes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, newContext } from './support/browser.mjs';
import { siteRoot, startServer } from './support/server.mjs';
import { watchPage } from './support/page.mjs';

const nativeBuild = process.env.CHROMALIA_NATIVE_BUILD
  ?? fileURLToPath(new URL('../../build/release', import.meta.url));

const PICTURES = [
  ['art/Image1.webp', 700, 525], ['art/InfoBackground.webp', 651, 381], ['art/Highscore.webp', 501, 399],
  ['art/InfoLink1.webp', 152, 81], ['art/InfoLink1En.webp', 152, 81], ['art/InfoLink2.webp', 263, 81],
  ['art/InfoLink2En.webp', 263, 81], ['art/InfoLink3.webp', 200, 73],
  ...[1, 2, 3, 4, 5, 6, 7].map((n) => [`art/gem-${n}.webp`, 32, 32]),
];
const SOUNDS = ['SELECT', 'UNDO', 'CHANGE', 'COLORS', 'FEHLER', 'VERGEIGT', 'Highscore', 'Intro', 'Foto'];

describe('the site\'s files', () => {
  let browser;
  let server;
  let page;
  let problems;
  before(async () => {
    browser = await launchBrowser();
    server = await startServer();
    const context = await newContext(browser, { bypassCSP: true });
    page = await context.newPage();
    problems = watchPage(page);
    await page.goto(server.url + 'help/de.html');
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // Natural size and the alpha of the corner, the centre and the logo's jewel
  // (left of its middle).
  const picture = (src) => page.evaluate(async (url) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const alpha = (x, y) => g.getImageData(x, y, 1, 1).data[3];
    return { w: c.width, h: c.height, corner: alpha(0, c.height - 1), centre: alpha(c.width >> 1, c.height >> 1),
      jewel: alpha(Math.round(c.width * 0.15), c.height >> 1) };
  }, new URL(src, server.url).href);

  test('pictures decode at the desktop\'s size and their @2x twins at twice it', async () => {
    for (const [file, w, h] of PICTURES) {
      const one = await picture(file);
      assert.deepEqual([one.w, one.h], [w, h], file);
      const two = await picture(file.replace(/\.(\w+)$/, '@2x.$1'));
      assert.deepEqual([two.w, two.h], [2 * w, 2 * h], `${file} @2x`);
      if (file.includes('gem-')) {
        assert.deepEqual([one.corner, one.centre, two.corner, two.centre], [0, 255, 0, 255], `${file} alpha`);
      } else if (file.includes('InfoLink3')) {
        assert.deepEqual([one.corner, one.jewel, two.corner, two.jewel], [0, 255, 0, 255], `${file} alpha`);
      } else {
        assert.equal(one.corner, 255, `${file} is opaque`);
      }
    }
    for (let n = 1; n <= 30; ++n) {
      const bmp = await readFile(join(nativeBuild, 'tools', 'picgen', 'pictures', `TA${String(n).padStart(3, '0')}.bmp`));
      const got = await picture(`pictures/${n}.webp`);
      const [w, h] = [bmp.readInt32LE(18), Math.abs(bmp.readInt32LE(22))];
      assert.deepEqual([got.w, got.h], [w, h], `picture ${n}`);
      // The thumbnail's own: fitted to the main window's 249 x 249, in proportion.
      const small = await picture(`pictures/small/${n}.webp`);
      const fit = 249 / Math.max(w, h);
      assert.deepEqual([small.w, small.h], [Math.round(w * fit), Math.round(h * fit)], `thumbnail ${n}`);
    }
  });

  test('the manifest names the game and icons of the sizes it states', async () => {
    const manifest = await page.evaluate(() => fetch('../manifest.webmanifest').then((r) => r.json()));
    assert.equal(manifest.name, 'Chromalia');
    assert.equal(manifest.start_url, './');
    assert.ok(manifest.icons.length >= 2);
    for (const icon of [...manifest.icons, { src: 'art/icon-32.png', sizes: '32x32' }]) {
      const got = await picture(icon.src);
      assert.equal(`${got.w}x${got.h}`, icon.sizes, icon.src);
    }
  });

  test('the sounds are the desktop\'s WAVE bytes and decode', async () => {
    for (const name of SOUNDS) {
      const served = Buffer.from(await page.evaluate(
        (url) => fetch(url).then((r) => r.arrayBuffer()).then((b) => [...new Uint8Array(b)]), `../sounds/${name}.wav`));
      const desktop = await readFile(join(nativeBuild, 'media', 'sounds', `${name}.wav`));
      assert.ok(served.equals(desktop), name);
      const seconds = await page.evaluate(async (url) => {
        const data = await fetch(url).then((r) => r.arrayBuffer());
        return (await new OfflineAudioContext(1, 1, 22050).decodeAudioData(data)).duration;
      }, `../sounds/${name}.wav`);
      assert.ok(seconds > 0.05, `${name}: ${seconds} s`);
    }
  });

  test('the victory clip plays in both languages, the full length, with a still of its size', async () => {
    for (const lang of ['de', 'en']) {
      const clip = await page.evaluate(async (url) => {
        const v = document.createElement('video');
        v.muted = true;
        v.src = url;
        await new Promise((ok, fail) => {
          v.onloadedmetadata = ok;
          v.onerror = () => fail(new Error(`video error ${v.error?.code}`));
        });
        return { w: v.videoWidth, h: v.videoHeight, d: v.duration };
      }, `../video/victory-${lang}.webm`);
      assert.deepEqual([clip.w, clip.h], [300, 224], lang);
      assert.ok(Math.abs(clip.d - 11.467) < 0.1, `${lang}: ${clip.d} s`);
      const still = await picture(`video/victory-${lang}.jpg`);
      assert.deepEqual([still.w, still.h], [300, 224], `${lang} still`);
    }
  });

  test('the help pages carry their language, headings and tables, and nothing active', async () => {
    for (const lang of ['de', 'en']) {
      await page.goto(`${server.url}help/${lang}.html`);
      const shape = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        h1: document.querySelector('h1')?.textContent,
        h2: document.querySelectorAll('h2').length,
        tables: document.querySelectorAll('table').length,
        scripts: document.querySelectorAll('script, [onclick], iframe, object').length,
        styled: getComputedStyle(document.querySelector('h1')).borderBottomStyle,
      }));
      assert.equal(shape.lang, lang);
      assert.match(shape.h1, /Chromalia/);
      assert.ok(shape.h2 >= 8 && shape.tables >= 2, JSON.stringify(shape));
      assert.equal(shape.scripts, 0);
      assert.equal(shape.styled, 'solid', 'stylesheet applied');
    }
    assert.deepEqual(problems, []);
  });
});
