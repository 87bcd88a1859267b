// Debian's Chromium, headless, through playwright-core. Works as root (CI:
// no sandbox there) and on a desktop with a display and a session bus (the
// browser is kept from both: no window, no keyring, no D-Bus services).
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';

export const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

export async function launchBrowser(options = {}) {
  if (!existsSync(chromiumPath))
    throw new Error(`no Chromium at ${chromiumPath} (Debian package chromium)`);
  const args = [
    '--password-store=basic',
    '--use-mock-keychain',
    '--disable-dev-shm-usage',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-features=MediaRouter,DialMediaRouteProvider',
    '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  delete env.DBUS_SESSION_BUS_ADDRESS;
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: [...args, ...(options.args ?? [])],
    env,
    timeout: 60_000,
  });
}

// A fresh profile (cold cache, empty storage) with a 1x screen of the game's
// size, German unless told.
export async function newContext(browser, options = {}) {
  return browser.newContext({
    viewport: { width: 800, height: 600 },
    deviceScaleFactor: 1,
    locale: 'de-DE',
    serviceWorkers: 'allow',
    ...options,
  });
}
