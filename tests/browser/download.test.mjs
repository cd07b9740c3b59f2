// What the page downloads, every scene included.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { site } from './farm_page.mjs';

test('everything the page loads, all scenes included, is at most 8 MB gzipped', () => {
  let gzipped = 0;
  for (const name of readdirSync(site)) {
    const file = join(site, name);
    if (statSync(file).isFile()) gzipped += gzipSync(readFileSync(file), { level: 9 }).length;
  }
  assert.ok(gzipped <= 8 * 1024 * 1024, `${(gzipped / 1048576).toFixed(2)} MB gzipped`);
});
