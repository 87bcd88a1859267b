// The game's service worker: everything the page needs to start is cached
// when it installs; reward pictures and the victory clip when first shown.
// Each build has its own cache (the hash of every file the build wrote), so a
// new build fills a new one and drops the old. Several copies of the game on
// one host, under different paths, keep apart by their scope.
const BUILD = '@BUILD_HASH@';
const PRECACHE = @PRECACHE@;
const SCOPE = self.registration.scope;
const PREFIX = `chromalia ${SCOPE} `;
const CACHE = PREFIX + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the HTTP cache: a file kept there from the old build must not
    // end up in the new build's cache.
    await cache.addAll(PRECACHE.map((path) => new Request(new URL(path, SCOPE), { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)));
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE))
    return;
  event.respondWith(request.mode === 'navigate' ? navigate(request) : file(request));
});

// The page from the cache; any other address in the scope gets the page too
// when the network is gone.
async function navigate(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  const page = new URL('index.html', SCOPE).href;
  const asked = url.origin + url.pathname;
  if (asked === SCOPE || asked === page) {
    const hit = await cache.match(page);
    if (hit)
      return hit;
  }
  try {
    return await fetch(request);
  } catch (error) {
    const hit = await cache.match(page);
    if (hit)
      return hit;
    throw error;
  }
}

async function file(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  let response = await cache.match(url.href);
  if (!response) {
    // The whole file, even for a range request (media): it is cached whole
    // and the range cut from it.
    response = await fetch(url.href, { credentials: 'same-origin' });
    if (response.status === 200 && !response.redirected)
      await cache.put(url.href, response.clone());
  }
  const range = request.headers.get('range');
  return range && response.status === 200 ? slice(response, range) : response;
}

// A 206 answer for `bytes=a-b`, `bytes=a-` or `bytes=-n` from a whole file.
async function slice(response, range) {
  const body = await response.blob();
  const size = body.size;
  const m = /^bytes=(\d*)-(\d*)$/.exec(range.trim());
  let start = m && m[1] !== '' ? Number(m[1]) : NaN;
  let end = m && m[2] !== '' ? Number(m[2]) : size - 1;
  if (m && m[1] === '' && m[2] !== '') {
    start = Math.max(0, size - Number(m[2]));
    end = size - 1;
  }
  if (!(start >= 0) || start >= size || end < start)
    return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${size}` } });
  end = Math.min(end, size - 1);
  const headers = new Headers(response.headers);
  headers.set('Content-Range', `bytes ${start}-${end}/${size}`);
  headers.set('Content-Length', String(end - start + 1));
  return new Response(body.slice(start, end + 1), { status: 206, statusText: 'Partial Content', headers });
}
