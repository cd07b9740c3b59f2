// The game's service worker, made into sw.js by web/make_site.mjs with this build's hash and
// files: every file of one build in one cache named by that hash, so after one visit the game
// starts and plays with no network.
//
// A new build's worker installs (its whole cache filled and checked) while the old one keeps
// serving, and takes over once no page of the old build is open (the browser's rule), for the
// next start; it then deletes the old cache. Every file a page asks for carries the page's build
// (?b=HASH, written in by web/make_site.mjs) and comes from that build's cache only, whichever
// worker answers, so a page of one build never loads a file of another: with that cache gone,
// the answer is an error.
const kBuild = '{{BUILD}}';
const kFiles = '{{FILES}}';
const kPrefix = 'farmplay-';
const kCache = kPrefix + kBuild;
const kTries = 4;  // a download that fails or comes short is tried again, a while later each time
const kFirstWait = 500;

const scope = new URL(self.registration.scope);
const address = (name) => new URL(name, scope).href;
const byAddress = new Map(kFiles.map((file) => [address(file.name), file]));

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// One file of this build as the cache keeps it, or an error once every try failed or brought
// other bytes (a download cut short, or the server on a newer build already).
async function download(file) {
  for (let attempt = 1; ; ++attempt) {
    try {
      const response = await fetch(address(file.name), { cache: 'no-store' });
      if (!response.ok) throw new Error(`${file.name}: HTTP ${response.status}`);
      const body = await response.arrayBuffer();
      if (body.byteLength !== file.size) throw new Error(`${file.name}: ${body.byteLength} of ${file.size} bytes`);
      if (hex(await crypto.subtle.digest('SHA-256', body)) !== file.sha256) throw new Error(`${file.name}: other contents`);
      const type = response.headers.get('Content-Type');
      return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
    } catch (error) {
      if (attempt >= kTries) throw error;
      await pause(kFirstWait * 2 ** (attempt - 1));
    }
  }
}

// All or nothing: a build whose files did not all come leaves no cache behind, and the browser
// tries the worker again at a later start.
async function fill() {
  const cache = await caches.open(kCache);
  try {
    for (const file of kFiles) await cache.put(address(file.name), await download(file));
  } catch (error) {
    await caches.delete(kCache);
    throw error;
  }
}

async function dropOtherBuilds() {
  for (const name of await caches.keys()) {
    if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
  }
}

self.addEventListener('install', (event) => event.waitUntil(fill()));
self.addEventListener('activate', (event) => event.waitUntil(dropOtherBuilds()));
// The page at the scope's address, whatever its query (?scene=...), and every file of a build
// come from a cache: { address, build } (the page from this worker's own); anything else goes to
// the network as usual.
function cachedAddress(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const build = url.searchParams.get('b') ?? kBuild;
  url.search = '';
  url.hash = '';
  if (request.mode === 'navigate' && url.href === scope.href) {
    return { address: address('index.html'), build: kBuild };
  }
  return byAddress.has(url.href) ? { address: url.href, build } : null;
}

// One look-up in the cache, no more: every await here holds back the page's start.
async function answer(request, { address: cached, build }) {
  const found = await caches.match(cached, { cacheName: kPrefix + build });
  if (found) return found;
  // This build's cache evicted by the browser: the network, as a plain page would. Another
  // build's file from the network could be of yet another build.
  if (build === kBuild) return fetch(request);
  return new Response(null, { status: 410, statusText: 'another build' });
}

self.addEventListener('fetch', (event) => {
  const cached = cachedAddress(event.request);
  if (cached) event.respondWith(answer(event.request, cached));
});
