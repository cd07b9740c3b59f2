// The last step of the web build: makes build-web/site an installable app that plays offline.
//   node web/make_site.mjs SITE
// Writes the icons (the title's farm and the game's cow, rasterised by rsvg-convert), the web app
// manifest, and sw.js: the service worker that keeps every file of this build in a cache named by
// a hash of their contents. Run again on a changed site, it makes the worker of a new build.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const assets = join(here, '..', 'assets', 'images');

// The title scene's sky and grass: the splash screen's colours and the browser's bars.
export const kSky = '#6cc7ff';
export const kGrass = '#4fa52f';
const kWorker = 'sw.js';

// An SVG file as an element placed at (x, y) with the given size, drawn in its own coordinates.
function placed(file, x, y, width, height, crop) {
  const text = readFileSync(file, 'utf8');
  const open = text.match(/<svg\b[^>]*>/);
  const viewBox = crop ?? open[0].match(/viewBox="([^"]*)"/)[1];
  const inner = text.slice(open.index + open[0].length, text.lastIndexOf('</svg>'));
  return `<svg x="${x}" y="${y}" width="${width}" height="${height}" viewBox="${viewBox}" ` +
         `preserveAspectRatio="xMidYMid slice">${inner}</svg>`;
}

// The icon: the title's barnyard behind the game's cow. A maskable icon keeps what matters in
// the middle 80% (the launcher may cut it to a circle); the other has rounded corners.
function iconSvg(maskable) {
  const size = 512;
  const cow = maskable ? 270 : 340;
  const at = (size - cow) / 2;
  const corner = maskable ? '' : ' clip-path="url(#corners)"';
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 ${size} ${size}">` +
         `<defs><clipPath id="corners"><rect width="${size}" height="${size}" rx="96"/></clipPath></defs>` +
         `<g${corner}>${placed(join(assets, 'bg_title.svg'), 0, 0, size, size, '1040 180 800 800')}` +
         `${placed(join(assets, 'twemoji', 'cow_face.svg'), at, at + 24, cow, cow)}</g></svg>`;
}

const icons = [
  { src: 'icon-192.png', sizes: '192x192', maskable: false },
  { src: 'icon-512.png', sizes: '512x512', maskable: false },
  { src: 'icon-maskable-512.png', sizes: '512x512', maskable: true },
];

function writeIcons(site) {
  for (const icon of icons) {
    const width = icon.sizes.split('x')[0];
    try {
      execFileSync('rsvg-convert', ['--width', width, '--height', width, '--format', 'png',
                                    '--output', join(site, icon.src)], { input: iconSvg(icon.maskable) });
    } catch (error) {
      throw new Error(`make_site: rsvg-convert could not draw ${icon.src} ` +
                      `(tools/install-deps.sh --web installs it): ${error.message}`);
    }
  }
}

// Relative addresses throughout, so the game installs and plays from any folder of a site.
function writeManifest(site) {
  const manifest = {
    name: 'Farm Play',
    short_name: 'Farm Play',
    id: './',
    start_url: './',
    scope: './',
    display: 'fullscreen',
    orientation: 'landscape',
    background_color: kSky,
    theme_color: kSky,
    icons: icons.map((icon) => ({
      src: icon.src, sizes: icon.sizes, type: 'image/png', purpose: icon.maskable ? 'maskable' : 'any',
    })),
  };
  writeFileSync(join(site, 'manifest.webmanifest'), `${JSON.stringify(manifest, null, 2)}\n`);
}

// The page with its build written in: in the meta tag the page reads it from, and on the files
// it names itself (the rest it names through Module.locateFile).
const kPageFiles = ['index.js', 'index.wasm', 'index.data'];
function stampPage(html, build, windows) {
  let stamped = html.replace(/<meta name="farm-build" content="[^"]*">/,
                             `<meta name="farm-build" content="${build}">`)
    .replace(/<meta name="farm-window-pictures" content="[^"]*">/,
             `<meta name="farm-window-pictures" content="${windows.join(' ')}">`);
  for (const file of kPageFiles) {
    const named = new RegExp(`(src|href)="${file.replace('.', '\\.')}(\\?b=[0-9a-f]*)?"`, 'g');
    stamped = stamped.replace(named, `$1="${file}?b=${build}"`);
  }
  return stamped;
}

// The build's hash over every file the site serves but the worker (the page as it is before its
// build is written in), then each file by name with its size and hash.
function contents(site) {
  const files = readdirSync(site)
    .filter((name) => name !== kWorker && statSync(join(site, name)).isFile())
    .sort();
  // The window sizes the first scene's pictures are packed for (window-1280x720.js...).
  const windows = files.map((name) => /^window-(\d+x\d+)\.js$/.exec(name)?.[1]).filter(Boolean);
  const read = (name) => {
    const body = readFileSync(join(site, name));
    return name === 'index.html' ? Buffer.from(stampPage(body.toString('utf8'), '', [])) : body;
  };
  const hash = createHash('sha256');
  for (const name of files) {
    const body = read(name);
    hash.update(`${name}\0${body.length}\0`).update(body);
  }
  const build = hash.digest('hex').slice(0, 16);
  const page = join(site, 'index.html');
  writeFileSync(page, stampPage(readFileSync(page, 'utf8'), build, windows));
  const list = files.map((name) => {
    const body = readFileSync(join(site, name));
    return { name, size: body.length, sha256: createHash('sha256').update(body).digest('hex') };
  });
  return { build, files: list };
}

function writeWorker(site, { build, files }) {
  const template = readFileSync(join(here, 'service_worker.js'), 'utf8');
  const filled = template
    .replace("'{{BUILD}}'", JSON.stringify(build))
    .replace("'{{FILES}}'", JSON.stringify(files));
  if (filled === template) throw new Error('make_site: web/service_worker.js has no {{BUILD}} or {{FILES}}');
  writeFileSync(join(site, kWorker), filled);
}

export function makeSite(site) {
  writeIcons(site);
  writeManifest(site);
  const built = contents(site);
  writeWorker(site, built);
  return built;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const site = process.argv[2];
  if (!site) {
    console.error('usage: node web/make_site.mjs SITE');
    process.exit(2);
  }
  const { build, files } = makeSite(site);
  console.log(`make_site: build ${build}, ${files.length} files cached by ${kWorker}`);
}
