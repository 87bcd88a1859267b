// The built site as a visitor gets it: a clean load, play after one visit
// with the network gone, the same under a path prefix, and a new build
// replacing the old one's cache.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, newContext } from './support/browser.mjs';
import { siteRoot, startServer } from './support/server.mjs';
import {
  closeDialogs, movesLeft, newGame, policyViolations, recordPolicyViolations, recolour, swap, waitForGame,
  waitForOffline, watchPage,
} from './support/page.mjs';

const sourceDir = fileURLToPath(new URL('../..', import.meta.url));

describe('the site', () => {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(async () => { await browser?.close(); });

  async function visit(url) {
    const context = await newContext(browser);
    await recordPolicyViolations(context);
    const page = await context.newPage();
    const problems = watchPage(page);
    await page.goto(url);
    await waitForGame(page);
    return { context, page, problems };
  }

  for (const prefix of ['/', '/spiele/chromalia/']) {
    test(`served at ${prefix}: loads clean, a click pair counts a move, then plays offline`, { timeout: 90_000 }, async () => {
      const server = await startServer({ prefix });
      try {
        const { context, page, problems } = await visit(server.url);
        await newGame(page);
        const left = await swap(page, 1, 2);
        await page.waitForLoadState('networkidle');
        await waitForOffline(page);
        const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
        assert.equal(scope, server.url);
        assert.deepEqual(problems, []);
        assert.deepEqual(await policyViolations(page), []);
        assert.ok(server.requests.every((p) => p.startsWith(prefix) || p === '/favicon.ico'),
          `requests outside ${prefix}: ${server.requests.filter((p) => !p.startsWith(prefix))}`);

        // Not one byte from the network from here on.
        await server.close();
        await context.setOffline(true);
        await page.reload();
        await waitForGame(page);
        // The round goes on where it was, and the recolour that is due counts.
        assert.equal(await movesLeft(page), left);
        await closeDialogs(page);
        assert.equal(await recolour(page, 3), left - 1);
        assert.deepEqual(await policyViolations(page), []);
        await context.close();
      } finally {
        await server.close();
      }
    });
  }

  test('a new build replaces the cache of the old', { timeout: 90_000 }, async () => {
    const dir = await mkdtemp(join(tmpdir(), 'chromalia-site-'));
    const server = await startServer({ root: dir });
    try {
      await cp(siteRoot, dir, { recursive: true });
      const { context, page } = await visit(server.url);
      await waitForOffline(page);
      const old = await page.evaluate(() => caches.keys());
      assert.equal(old.length, 1);

      // What a rebuild does: a file changes, the service worker is rewritten.
      await writeFile(join(dir, 'help', 'help.css'), '/* a new build */\n', { flag: 'a' });
      execFileSync('cmake', [`-DSITE=${dir}`, `-DTEMPLATE=${join(sourceDir, 'web', 'sw.js')}`,
        '-P', join(sourceDir, 'web', 'offline-sw.cmake')]);
      await page.evaluate(async () => {
        const changed = new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
        await (await navigator.serviceWorker.getRegistration()).update();
        await changed;
        // The controller changes as the new worker starts activating; the
        // old cache goes in its activate handler.
        const worker = navigator.serviceWorker.controller;
        if (worker.state !== 'activated')
          await new Promise((ok) => worker.addEventListener('statechange', () => worker.state === 'activated' && ok()));
      });
      const now = await page.evaluate(() => caches.keys());
      assert.equal(now.length, 1);
      assert.notEqual(now[0], old[0]);
      const css = await page.evaluate(() => fetch('help/help.css').then((r) => r.text()));
      assert.match(css, /a new build/);
      await context.close();
    } finally {
      await server.close();
      await rm(dir, { recursive: true, force: true });
    }
  });
});
