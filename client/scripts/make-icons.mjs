#!/usr/bin/env node
// Draws the Parlune mark (a luminous tide crescent that doubles as a speech bubble, on deep navy) and
// renders the icon files the client and the host ship:
//   public/favicon.svg, public/icons.svg (sprite: #parlune-glyph, #parlune-mark)
//   src/assets/icons/32x32.png, 128x128.png, 128x128@2x.png (256 px)
//   ../host/icons/32x32.png, 128x128.png, 128x128@2x.png, icon.svg
// Rendering uses rsvg-convert (Debian package librsvg2-bin). The outputs are committed; run this only
// after changing the drawing: `npm run make:icons`.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const clientDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const hostIconsDir = path.resolve(clientDir, '..', 'host', 'icons');

const round = (value) => Math.round(value * 100) / 100;
const point = (cx, cy, r, degrees) => {
  const a = (degrees * Math.PI) / 180;
  return [round(cx + r * Math.cos(a)), round(cy + r * Math.sin(a))];
};

// The crescent: a disc with a smaller disc bitten out towards the upper right.
const outer = { cx: 120, cy: 132, r: 78 };
const inner = { cx: 152, cy: 106, r: 63 };

function circleIntersections(a, b) {
  const dx = b.cx - a.cx;
  const dy = b.cy - a.cy;
  const d = Math.hypot(dx, dy);
  const along = (a.r * a.r - b.r * b.r + d * d) / (2 * d);
  const h = Math.sqrt(a.r * a.r - along * along);
  const mx = a.cx + (along * dx) / d;
  const my = a.cy + (along * dy) / d;
  return [
    [round(mx + (h * dy) / d), round(my - (h * dx) / d)],
    [round(mx - (h * dy) / d), round(my + (h * dx) / d)],
  ];
}

const [p1, p2] = circleIntersections(outer, inner);
// Outer arc the long way round (away from the bite), then back along the bite's edge.
const crescent =
  `M${p1[0]} ${p1[1]}` +
  `A${outer.r} ${outer.r} 0 1 0 ${p2[0]} ${p2[1]}` +
  `A${inner.r} ${inner.r} 0 0 1 ${p1[0]} ${p1[1]}Z`;

// The speech-bubble tail, leaving the thick lower-left part of the crescent.
const t1 = point(outer.cx, outer.cy, outer.r - 6, 112);
const t2 = point(outer.cx, outer.cy, outer.r - 6, 152);
const tail = `M${t1[0]} ${t1[1]}Q${round(t1[0] - 18)} ${round(t1[1] + 26)} 40 222Q${round(t2[0] - 8)} ${round(t2[1] + 20)} ${t2[0]} ${t2[1]}Z`;

// A small light in the bite: the voice in the dark.
const spark = { cx: 176, cy: 92, r: 14 };
const sparkPath = `M${spark.cx - spark.r} ${spark.cy}a${spark.r} ${spark.r} 0 1 0 ${2 * spark.r} 0a${spark.r} ${spark.r} 0 1 0 ${-2 * spark.r} 0Z`;

const glyphPaths = `<path d="${crescent}"/><path d="${tail}"/><path d="${sparkPath}"/>`;

function markBody(prefix) {
  const id = (name) => `${prefix}${name}`;
  return `<defs>
  <linearGradient id="${id('sea')}" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#16284f"/>
    <stop offset="0.55" stop-color="#0b1426"/>
    <stop offset="1" stop-color="#070d18"/>
  </linearGradient>
  <radialGradient id="${id('halo')}" cx="0.46" cy="0.52" r="0.5">
    <stop offset="0" stop-color="#3ad6f5" stop-opacity="0.28"/>
    <stop offset="1" stop-color="#3ad6f5" stop-opacity="0"/>
  </radialGradient>
  <linearGradient id="${id('tide')}" x1="0.2" y1="0.05" x2="0.55" y2="1">
    <stop offset="0" stop-color="#a5f5ff"/>
    <stop offset="0.45" stop-color="#3ad6f5"/>
    <stop offset="1" stop-color="#16b8dc"/>
  </linearGradient>
  <filter id="${id('glow')}" x="-30%" y="-30%" width="160%" height="160%">
    <feGaussianBlur stdDeviation="9"/>
  </filter>
</defs>
<rect width="256" height="256" rx="58" fill="url(#${id('sea')})"/>
<rect width="256" height="256" rx="58" fill="url(#${id('halo')})"/>
<rect x="1.5" y="1.5" width="253" height="253" rx="56.5" fill="none" stroke="#94beff" stroke-opacity="0.16" stroke-width="3"/>
<g fill="#3ad6f5" opacity="0.55" filter="url(#${id('glow')})">${glyphPaths}</g>
<g fill="url(#${id('tide')})">${glyphPaths}</g>`;
}

const favicon = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" width="256" height="256">
<title>Parlune</title>
${markBody('pl-')}
</svg>
`;

const sprite = `<svg xmlns="http://www.w3.org/2000/svg">
<symbol id="parlune-glyph" viewBox="0 0 256 256" fill="currentColor">${glyphPaths}</symbol>
<symbol id="parlune-mark" viewBox="0 0 256 256">
${markBody('plm-')}
</symbol>
</svg>
`;

writeFileSync(path.join(clientDir, 'public', 'favicon.svg'), favicon);
writeFileSync(path.join(clientDir, 'public', 'icons.svg'), sprite);

const assetsDir = path.join(clientDir, 'src', 'assets', 'icons');
mkdirSync(assetsDir, { recursive: true });
mkdirSync(hostIconsDir, { recursive: true });
const renders = [
  ['32x32.png', 32],
  ['128x128.png', 128],
  ['128x128@2x.png', 256],
];
for (const [name, size] of renders) {
  const target = path.join(assetsDir, name);
  execFileSync('rsvg-convert', [
    '--width',
    String(size),
    '--height',
    String(size),
    '--output',
    target,
    path.join(clientDir, 'public', 'favicon.svg'),
  ]);
  copyFileSync(target, path.join(hostIconsDir, name));
}
copyFileSync(path.join(clientDir, 'public', 'favicon.svg'), path.join(hostIconsDir, 'icon.svg'));
console.log('[icons] wrote favicon.svg, icons.svg and', renders.map(([n]) => n).join(', '));
