// Page helpers shared by the browser tests: what went wrong on a page, and
// the few steps every game test takes (close the info window, start a game,
// make a move, read a counter), found by role and accessible name as a
// screen reader would.

// Collects every console error, uncaught exception, failed request, HTTP
// error and Content-Security-Policy violation of `page` (and of pages it
// opens later in the same context) into `problems`.
export function watchPage(page) {
  const problems = [];
  const watch = (p) => {
    p.on('console', (m) => {
      if (m.type() === 'error')
        problems.push(`console: ${m.text()}`);
    });
    p.on('pageerror', (e) => problems.push(`exception: ${e.message}`));
    p.on('requestfailed', (r) => {
      // A media element drops its own requests when it has enough, and a
      // navigation drops the icon fetch of the page it leaves: no fault.
      const why = r.failure()?.errorText ?? '';
      if (!(why.includes('ERR_ABORTED') && ['media', 'other'].includes(r.resourceType())))
        problems.push(`request failed: ${r.url()} ${why}`);
    });
    p.on('response', (r) => {
      if (r.status() >= 400)
        problems.push(`HTTP ${r.status()}: ${r.url()}`);
    });
  };
  watch(page);
  page.on('popup', watch);
  return problems;
}

// Records CSP violations inside the page, where the browser reports them.
export async function recordPolicyViolations(context) {
  await context.addInitScript(() => {
    window.__policyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      window.__policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`);
    });
  });
}

export const policyViolations = (page) => page.evaluate(() => window.__policyViolations ?? []);

const FIELD = { de: 'Spielfeld', en: 'Field' };
const MOVES = { de: 'Züge', en: 'Moves' };

export const fieldTile = (page, n, lang = 'de') =>
  page.getByRole('button', { name: new RegExp(`^${FIELD[lang]} ${n}:`) });

// The page is up when the first field tile is there.
export async function waitForGame(page, lang = 'de') {
  await fieldTile(page, 1, lang).waitFor({ state: 'attached', timeout: 30_000 });
}

// Closes whatever modal dialog is open (the info window shows at the first
// start), by Escape as on the desktop.
export async function closeDialogs(page) {
  const dialogs = page.locator('dialog[open], [role="dialog"]:visible, [role="alertdialog"]:visible');
  for (let i = 0; i < 5 && (await dialogs.count()) > 0; ++i) {
    const count = await dialogs.count();
    await page.keyboard.press('Escape');
    await page.waitForFunction(
      (n) => document.querySelectorAll('dialog[open], [role="dialog"], [role="alertdialog"]').length < n
        || ![...document.querySelectorAll('[role="dialog"], [role="alertdialog"]')].some((d) => d.checkVisibility()),
      count, { polling: 5, timeout: 2000 }).catch(() => {});
  }
}

// Spiel > Neu from the menu bar.
export async function newGame(page, lang = 'de') {
  const names = lang === 'de' ? ['Spiel', 'Neu'] : ['Game', 'New'];
  await closeDialogs(page);
  await page.getByRole('menuitem', { name: names[0], exact: true }).click();
  await page.getByRole('menuitem', { name: names[1], exact: true }).click();
}

// The number a counter shows, from its accessible name ("Züge: 40").
export async function counter(page, label) {
  const el = page.locator(`[aria-label^="${label}:"]`).first();
  const name = await el.getAttribute('aria-label');
  const m = /:\s*(-?\d+)/.exec(name ?? '');
  if (!m)
    throw new Error(`no counter "${label}" (${name})`);
  return Number(m[1]);
}

export const movesLeft = (page, lang = 'de') => counter(page, MOVES[lang]);

// Runs `act` and resolves, with the moves left, once the moves counter has
// counted one move.
async function counted(page, lang, act) {
  const before = await movesLeft(page, lang);
  await act();
  await page.waitForFunction(
    ([label, was]) => {
      const el = document.querySelector(`[aria-label^="${label}:"]`);
      const m = /:\s*(-?\d+)/.exec(el?.getAttribute('aria-label') ?? '');
      return m && Number(m[1]) === was - 1;
    },
    [MOVES[lang], before],
    { timeout: 10_000 });
  return before - 1;
}

// A swap of field tiles a and b: two left clicks.
export const swap = (page, a = 1, b = 2, lang = 'de') => counted(page, lang, async () => {
  await fieldTile(page, a, lang).click();
  await fieldTile(page, b, lang).click();
});

// A recolour of field tile n: a right click.
export const recolour = (page, n = 1, lang = 'de') =>
  counted(page, lang, () => fieldTile(page, n, lang).click({ button: 'right' }));

// Waits until the service worker controls the page, its cache filled.
export async function waitForOffline(page, timeout = 20_000) {
  const done = await page.evaluate(async (ms) => {
    const controlled = (async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
      return true;
    })();
    return Promise.race([controlled, new Promise((ok) => setTimeout(() => ok(false), ms))]);
  }, timeout);
  if (!done)
    throw new Error('no service worker took the page (does it call registerOffline() from offline.js?)');
}
