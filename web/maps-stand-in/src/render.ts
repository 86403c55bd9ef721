// Draws one frame of the map: sea, land with its coast, borders, then place names that do not
// overlap, the most important first.
import type { Coordinate, Geodata, Town } from './geodata';
import type { Palette } from './palette';
import type { Pixel, View } from './view';

const FONT = 'Inter, "Inter Fallback", system-ui, sans-serif';
/** Room kept free around every label, in pixels. */
const LABEL_GAP = 6;
/** From this zoom on, names stand on their place instead of beside a dot. */
const CLOSE_UP_ZOOM = 12;

/** Names of the country, its neighbour and the seas, shown while the map is far out. */
const REGIONS: { text: string; lat: number; lng: number; maxZoom: number; sea?: boolean }[] = [
  { text: 'REPÚBLICA DOMINICANA', lat: 18.95, lng: -70.45, maxZoom: 8 },
  { text: 'HAITÍ', lat: 19.05, lng: -72.55, maxZoom: 8 },
  { text: 'Mar Caribe', lat: 17.35, lng: -70.3, maxZoom: 9, sea: true },
  { text: 'Océano Atlántico', lat: 20.35, lng: -70.0, maxZoom: 9, sea: true },
];

/** Left, top, right, bottom in CSS pixels. */
export type Box = [number, number, number, number];

const overlaps = (a: Box, b: Box) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

const intersects = (a: [number, number, number, number], b: [number, number, number, number]) =>
  a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

/**
 * A line through the outline's points as smooth curves: the data's vertices are kilometres
 * apart, and straight segments would show as corners close up.
 */
function trace(ctx: CanvasRenderingContext2D, points: Pixel[], closed: boolean): void {
  const n = points.length;
  if (n < 3) {
    points.forEach((p, i) => (i ? ctx.lineTo(p.x, p.y) : ctx.moveTo(p.x, p.y)));
    return;
  }
  const mid = (a: Pixel, b: Pixel) => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
  const first = points[0]!;
  const start = closed ? mid(points[n - 1]!, first) : first;
  ctx.moveTo(start.x, start.y);
  const last = closed ? n : n - 1;
  for (let i = closed ? 0 : 1; i < last; i++) {
    const p = points[i]!;
    const m = mid(p, points[(i + 1) % n]!);
    ctx.quadraticCurveTo(p.x, p.y, m.x, m.y);
  }
  if (!closed) ctx.lineTo(points[n - 1]!.x, points[n - 1]!.y);
  else ctx.closePath();
}

const onScreen = (view: View, line: Coordinate[]) => line.map(([lng, lat]) => view.toScreen({ lat, lng }));

function drawLand(ctx: CanvasRenderingContext2D, view: View, data: Geodata, palette: Palette): void {
  const shown = view.bounds(50);
  ctx.beginPath();
  for (const shape of data.land) {
    if (!intersects(shape.bounds, shown)) continue;
    for (const ring of shape.rings) trace(ctx, onScreen(view, ring), true);
  }
  ctx.fillStyle = palette.land;
  ctx.fill('evenodd');
  ctx.strokeStyle = palette.coast;
  ctx.lineWidth = 1;
  ctx.stroke();

  ctx.beginPath();
  for (const line of data.borders) trace(ctx, onScreen(view, line), false);
  ctx.setLineDash([5, 4]);
  ctx.strokeStyle = palette.border;
  ctx.lineWidth = view.zoom >= 9 ? 1.5 : 1;
  ctx.stroke();
  ctx.setLineDash([]);
}

interface LabelStyle {
  font: string;
  alpha?: number;
}

function townStyle(town: Town): LabelStyle {
  if (town.labelZoom >= CLOSE_UP_ZOOM) return { font: `600 10.5px ${FONT}`, alpha: 0.9 };
  if (town.labelZoom <= 5) return { font: `600 14px ${FONT}` };
  if (town.labelZoom <= 7) return { font: `500 12.5px ${FONT}` };
  return { font: `400 11.5px ${FONT}` };
}

/** Draws a text with a halo if it fits among the labels placed so far; true if it did. */
function placeLabel(
  ctx: CanvasRenderingContext2D,
  placed: Box[],
  view: View,
  text: string,
  at: Pixel,
  style: LabelStyle,
  palette: Palette,
): boolean {
  ctx.font = style.font;
  const width = ctx.measureText(text).width;
  const height = parseFloat(/(\d+(?:\.\d+)?)px/.exec(style.font)?.[1] ?? '12');
  const box: Box = [at.x - LABEL_GAP, at.y - height / 2 - LABEL_GAP, at.x + width + LABEL_GAP, at.y + height / 2 + LABEL_GAP];
  // Names may run off the edge, as on any map; a name wholly outside is not drawn.
  if (box[2] < 0 || box[3] < 0 || box[0] > view.width || box[1] > view.height) return false;
  if (placed.some((other) => overlaps(box, other))) return false;
  placed.push(box);
  ctx.globalAlpha = style.alpha ?? 1;
  ctx.textBaseline = 'middle';
  ctx.lineJoin = 'round';
  ctx.lineWidth = 3;
  ctx.strokeStyle = palette.labelStroke;
  ctx.strokeText(text, at.x, at.y);
  ctx.fillStyle = palette.labelFill;
  ctx.fillText(text, at.x, at.y);
  ctx.globalAlpha = 1;
  return true;
}

function drawLabels(ctx: CanvasRenderingContext2D, view: View, data: Geodata, palette: Palette, keepClear: Box[]): void {
  const placed: Box[] = [...keepClear];
  for (const region of REGIONS) {
    if (view.zoom > region.maxZoom) continue;
    const style = region.sea ? { font: `italic 400 13px ${FONT}`, alpha: 0.8 } : { font: `600 12px ${FONT}`, alpha: 0.75 };
    ctx.font = style.font;
    const at = view.toScreen(region);
    placeLabel(ctx, placed, view, region.text, { x: at.x - ctx.measureText(region.text).width / 2, y: at.y }, style, palette);
  }
  const closeUp = view.zoom >= CLOSE_UP_ZOOM;
  for (const town of data.towns) {
    if (town.labelZoom > view.zoom) continue;
    const at = view.toScreen(town);
    if (at.x < -200 || at.y < -50 || at.x > view.width + 200 || at.y > view.height + 50) continue;
    const style = townStyle(town);
    // Parts of the capital are named like districts on a street map.
    const text = town.labelZoom >= CLOSE_UP_ZOOM ? town.name.toUpperCase() : town.name;
    ctx.font = style.font;
    const width = ctx.measureText(text).width;
    // Where the name may stand, in order of preference; places given the same coordinates and
    // names under a control take the next free spot.
    const spots = closeUp
      ? [0, -24, 24].map((dy) => ({ x: at.x - width / 2, y: at.y + dy }))
      : [{ x: at.x + 7, y: at.y }, { x: at.x - 7 - width, y: at.y }];
    const shown = spots.some((spot) => placeLabel(ctx, placed, view, text, spot, style, palette));
    if (!shown || closeUp) continue;
    ctx.beginPath();
    ctx.arc(at.x, at.y, town.labelZoom <= 5 ? 3.5 : 2.5, 0, Math.PI * 2);
    ctx.fillStyle = palette.labelFill;
    ctx.fill();
    ctx.lineWidth = 1.5;
    ctx.strokeStyle = palette.labelStroke;
    ctx.stroke();
  }
}

/** Metres per CSS pixel at the view's centre. */
const metresPerPixel = (view: View) =>
  (156543.03392 * Math.cos((view.center.lat * Math.PI) / 180)) / 2 ** view.zoom;

const SCALE_STEPS = [5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000];

/** A scale bar in the top left corner: the longest round distance that fits in 90 pixels. */
function drawScale(ctx: CanvasRenderingContext2D, view: View, palette: Palette): Box {
  const perPixel = metresPerPixel(view);
  const metres = [...SCALE_STEPS].reverse().find((step) => step / perPixel <= 90) ?? SCALE_STEPS[0]!;
  const length = metres / perPixel;
  const text = metres >= 1000 ? `${metres / 1000} km` : `${metres} m`;
  const [x, y] = [12, 14];
  ctx.strokeStyle = palette.labelFill;
  ctx.lineWidth = 1.5;
  ctx.beginPath();
  ctx.moveTo(x, y - 4);
  ctx.lineTo(x, y);
  ctx.lineTo(x + length, y);
  ctx.lineTo(x + length, y - 4);
  ctx.stroke();
  ctx.font = `500 10.5px ${FONT}`;
  ctx.fillStyle = palette.labelFill;
  ctx.textBaseline = 'middle';
  ctx.fillText(text, x + length + 6, y - 2);
  return [0, 0, x + length + 12 + ctx.measureText(text).width, y + 8];
}

/**
 * One frame at the view, on a context already scaled to CSS pixels. `keepClear` are boxes of
 * controls over the map that labels must not run under.
 */
export function drawMap(ctx: CanvasRenderingContext2D, view: View, data: Geodata, palette: Palette, keepClear: Box[] = []): void {
  ctx.fillStyle = palette.water;
  ctx.fillRect(0, 0, view.width, view.height);
  drawLand(ctx, view, data, palette);
  const scale = drawScale(ctx, view, palette);
  drawLabels(ctx, view, data, palette, [...keepClear, scale]);
}
