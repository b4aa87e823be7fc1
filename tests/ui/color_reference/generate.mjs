// Writes reference colours of the published material-color-utilities package, for the colour
// tests. Run it from a scratch folder where the package is installed (it is no dependency of the
// program):
//
//   mkdir /tmp/mcu && cd /tmp/mcu && npm install @material/material-color-utilities
//   node <repo>/tests/ui/color_reference/generate.mjs > <repo>/tests/ui/color_reference/reference.txt
//
// Lines: "release <version>", then "tones <hue> <chroma> <argb of tone 0> ... <argb of tone 100>"
// for a sweep of hues and chromas, then "scheme <seed> <light|dark> <role>=<argb> ..." for the
// tonal-spot scheme at standard contrast.

import {readFileSync} from 'node:fs';
import {register} from 'node:module';
import path from 'node:path';

// The package imports one of its own files without the ".js" ending, which Node does not resolve.
const hooks = `export async function resolve(specifier, context, next) {
  try { return await next(specifier, context); }
  catch (error) { if (specifier.startsWith('.') && !specifier.endsWith('.js')) return next(specifier + '.js', context); throw error; }
}`;
register('data:text/javascript,' + encodeURIComponent(hooks));

const packageDir = path.join(process.cwd(), 'node_modules', '@material', 'material-color-utilities');
const version = JSON.parse(readFileSync(path.join(packageDir, 'package.json'), 'utf8')).version;
const mcu = await import(path.join(packageDir, 'index.js'));
const {Hct, SchemeTonalSpot, MaterialDynamicColors} = mcu;

const hex = (argb) => (argb >>> 0).toString(16).padStart(8, '0').toUpperCase();
const out = [];
out.push(`# Reference colours of @material/material-color-utilities ${version} (npm), written by generate.mjs.`);
out.push(`release ${version}`);

// 72 hues x 7 chromas x 101 tones.
const chromas = [4, 16, 24, 36, 48, 84, 120];
for (let hue = 0; hue < 360; hue += 5) {
  for (const chroma of chromas) {
    const tones = [];
    for (let tone = 0; tone <= 100; tone++) tones.push(hex(Hct.from(hue, chroma, tone).toInt()));
    out.push(`tones ${hue} ${chroma} ${tones.join(' ')}`);
  }
}

const roles = [
  'primary', 'onPrimary', 'primaryContainer', 'onPrimaryContainer',
  'secondary', 'onSecondary', 'secondaryContainer', 'onSecondaryContainer',
  'tertiary', 'onTertiary', 'tertiaryContainer', 'onTertiaryContainer',
  'error', 'onError', 'errorContainer', 'onErrorContainer',
  'surface', 'onSurface', 'surfaceVariant', 'onSurfaceVariant',
  'surfaceDim', 'surfaceBright',
  'surfaceContainerLowest', 'surfaceContainerLow', 'surfaceContainer', 'surfaceContainerHigh',
  'surfaceContainerHighest',
  'outline', 'outlineVariant', 'inverseSurface', 'inverseOnSurface', 'inversePrimary',
  'shadow', 'scrim', 'surfaceTint',
];
const seeds = [
  0xFF2196F3, 0xFF6750A4, 0xFF4CAF50, 0xFFF44336, 0xFFFFEB3B, 0xFF9C27B0, 0xFF795548,
  0xFF00BCD4, 0xFFFF9800, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF, 0xFF7B1FA2, 0xFF00796B,
];
for (const seed of seeds) {
  for (const dark of [false, true]) {
    const scheme = new SchemeTonalSpot(Hct.fromInt(seed), dark, 0.0);
    const values = roles.map((role) => `${role}=${hex(MaterialDynamicColors[role].getArgb(scheme))}`);
    out.push(`scheme ${hex(seed)} ${dark ? 'dark' : 'light'} ${values.join(' ')}`);
  }
}
process.stdout.write(out.join('\n') + '\n');
