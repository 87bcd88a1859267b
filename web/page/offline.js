// Makes the game work offline and installable: registers the service worker
// (sw.js beside the page) once the page has loaded and the browser is idle,
// so that filling its cache never competes with the first moves.
//
//   import { registerOffline } from './offline.js';
//   registerOffline();
//
// Resolves to the registration, or to null where there is none to be had
// (file://, a browser without service workers, storage refused): the game
// plays on without it, silently.
export function registerOffline(win = window) {
  const nav = win.navigator;
  if (!('serviceWorker' in nav) || !win.isSecureContext)
    return Promise.resolve(null);
  const register = () => nav.serviceWorker.register('sw.js').catch(() => null);
  const whenIdle = () => new Promise((resolve) => {
    const run = () => resolve(register());
    if ('requestIdleCallback' in win)
      win.requestIdleCallback(run, { timeout: 2000 });
    else
      win.setTimeout(run, 200);
  });
  if (win.document.readyState === 'complete')
    return whenIdle();
  return new Promise((resolve) => win.addEventListener('load', () => resolve(whenIdle()), { once: true }));
}
