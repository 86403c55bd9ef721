// The colours the stand-in draws with, read from the map's `styles` as the service reads them.
import type { MapTypeStyle } from '../../src/onboarding/maps-library';

export interface Palette {
  land: string;
  water: string;
  coast: string;
  border: string;
  labelFill: string;
  labelStroke: string;
}

/** The colour of the most specific rule for a feature and element ("all" rules apply to any). */
function ruleColour(styles: MapTypeStyle[], feature: string, element: string): string | undefined {
  const own = styles.find((rule) => rule.featureType === feature && rule.elementType === element);
  const all = styles.find((rule) => (rule.featureType ?? 'all') === 'all' && rule.elementType === element);
  return (own ?? all)?.stylers.find((styler) => styler.color)?.color;
}

/** `a` moved `amount` of the way to `b` (both "#rrggbb"). */
export function mix(a: string, b: string, amount: number): string {
  const channel = (hex: string, i: number) => parseInt(hex.slice(1 + 2 * i, 3 + 2 * i), 16);
  const out = [0, 1, 2].map((i) => Math.round(channel(a, i) + (channel(b, i) - channel(a, i)) * amount));
  return `#${out.map((v) => v.toString(16).padStart(2, '0')).join('')}`;
}

export function paletteOf(styles: MapTypeStyle[] = []): Palette {
  const land = ruleColour(styles, 'landscape', 'geometry') ?? '#1d1d1f';
  const labelFill = ruleColour(styles, 'all', 'labels.text.fill') ?? '#8a8a8e';
  return {
    land,
    water: ruleColour(styles, 'water', 'geometry') ?? '#0e4429',
    // The style names no coast or border colours: lines a little lighter than the land.
    coast: mix(land, labelFill, 0.22),
    border: mix(land, labelFill, 0.55),
    labelFill,
    labelStroke: ruleColour(styles, 'all', 'labels.text.stroke') ?? land,
  };
}
