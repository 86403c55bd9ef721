// The stand-in's `Map`: a canvas in the page element, dragged to pan, wheel or buttons to zoom,
// clicked to report a position. Its state is on the element for tests (data-center, data-zoom).
import type { LatLng as LatLngValue, LatLngLiteral, MapMouseEvent, MapOptions, MapsEventListener } from '../../src/onboarding/maps-library';
import type { Geodata } from './geodata';
import { drawMap, type Box } from './render';
import { paletteOf, type Palette } from './palette';
import { LatLng, Listeners, literal } from './values';
import { View, type Pixel } from './view';

const MIN_ZOOM = 6;
const MAX_ZOOM = 19;
/** A press that moves further than this is a drag, not a click. */
const CLICK_SLOP = 4;
/** Wheel and trackpad events closer together than this make one zoom step. */
const WHEEL_STEP_MS = 120;
const KEY_PAN = 80;

/** What a marker needs from its map. */
export interface MarkerHost {
  readonly layer: HTMLElement;
  toScreen(position: LatLngLiteral): Pixel;
  toPosition(pixel: Pixel): LatLngLiteral;
  onViewChange(listener: () => void): () => void;
}

const clampZoom = (zoom: number) => Math.min(Math.max(zoom, MIN_ZOOM), MAX_ZOOM);

export class StandInMap implements MarkerHost {
  readonly layer: HTMLElement;
  private readonly root: HTMLDivElement;
  private readonly canvas: HTMLCanvasElement;
  private readonly view: View;
  private readonly palette: Palette;
  private readonly clicks = new Listeners<MapMouseEvent>();
  private readonly viewListeners = new Set<() => void>();
  private readonly controls: HTMLElement[];
  private frame = 0;
  private lastWheel = 0;

  constructor(
    element: HTMLElement,
    options: MapOptions,
    private readonly data: Geodata,
  ) {
    this.view = new View(literal(options.center), clampZoom(options.zoom));
    this.palette = paletteOf(options.styles);
    this.root = document.createElement('div');
    this.root.setAttribute('data-maps-stand-in', '');
    this.root.setAttribute('role', 'region');
    this.root.setAttribute('aria-label', 'Mapa');
    this.root.tabIndex = 0;
    this.root.style.cssText =
      `position:absolute;inset:0;overflow:hidden;touch-action:none;user-select:none;cursor:grab;` +
      `background:${this.palette.water};outline-offset:-3px`;
    this.canvas = document.createElement('canvas');
    this.canvas.style.cssText = 'position:absolute;inset:0;width:100%;height:100%';
    this.layer = document.createElement('div');
    this.layer.style.cssText = 'position:absolute;inset:0;pointer-events:none';
    this.controls = [this.zoomButtons(), attribution()];
    this.root.append(this.canvas, this.layer, ...this.controls);
    element.append(this.root);
    this.listen();
    new ResizeObserver(() => this.redraw()).observe(this.root);
    // Labels drawn before the page font arrived would keep the fallback face.
    void document.fonts?.ready.then(() => this.redraw());
    this.redraw();
  }

  panTo(position: LatLngLiteral | LatLngValue): void {
    this.view.center = literal(position);
    this.redraw();
  }

  setZoom(zoom: number): void {
    this.view.zoom = clampZoom(zoom);
    this.redraw();
  }

  addListener(event: 'click', handler: (event: MapMouseEvent) => void): MapsEventListener {
    return event === 'click' ? this.clicks.add(handler) : { remove() {} };
  }

  toScreen(position: LatLngLiteral): Pixel {
    return this.view.toScreen(position);
  }

  toPosition(pixel: Pixel): LatLngLiteral {
    return this.view.toPosition(pixel);
  }

  onViewChange(listener: () => void): () => void {
    this.viewListeners.add(listener);
    return () => this.viewListeners.delete(listener);
  }

  /** Draws on the next frame; several changes in one frame draw once. */
  private redraw(): void {
    const { lat, lng } = this.view.center;
    this.root.dataset.center = `${lat.toFixed(6)},${lng.toFixed(6)}`;
    this.root.dataset.zoom = String(this.view.zoom);
    for (const listener of this.viewListeners) listener();
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.draw();
    });
  }

  private draw(): void {
    const width = this.root.clientWidth;
    const height = this.root.clientHeight;
    if (width === 0 || height === 0) return;
    const ratio = window.devicePixelRatio || 1;
    this.canvas.width = Math.round(width * ratio);
    this.canvas.height = Math.round(height * ratio);
    const ctx = this.canvas.getContext('2d');
    if (!ctx) return;
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    this.view.width = width;
    this.view.height = height;
    const origin = this.root.getBoundingClientRect();
    const keepClear = this.controls.map((control): Box => {
      const box = control.getBoundingClientRect();
      return [box.left - origin.left, box.top - origin.top, box.right - origin.left, box.bottom - origin.top];
    });
    drawMap(ctx, this.view, this.data, this.palette, keepClear);
    for (const listener of this.viewListeners) listener();
    this.root.dataset.drawn = '';
  }

  private local(event: MouseEvent): Pixel {
    const rect = this.root.getBoundingClientRect();
    return { x: event.clientX - rect.left, y: event.clientY - rect.top };
  }

  private listen(): void {
    let press: { start: Pixel; last: Pixel; dragging: boolean; id: number } | null = null;
    this.canvas.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      this.root.focus({ preventScroll: true });
      this.canvas.setPointerCapture(event.pointerId);
      const at = this.local(event);
      press = { start: at, last: at, dragging: false, id: event.pointerId };
    });
    this.canvas.addEventListener('pointermove', (event) => {
      if (!press || event.pointerId !== press.id) return;
      const at = this.local(event);
      if (!press.dragging && Math.hypot(at.x - press.start.x, at.y - press.start.y) > CLICK_SLOP) {
        press.dragging = true;
        this.root.style.cursor = 'grabbing';
      }
      if (press.dragging) {
        this.view.panBy(at.x - press.last.x, at.y - press.last.y);
        this.redraw();
      }
      press.last = at;
    });
    const release = (event: PointerEvent, cancelled: boolean) => {
      if (!press || event.pointerId !== press.id) return;
      const { dragging } = press;
      press = null;
      this.root.style.cursor = 'grab';
      if (dragging || cancelled) return;
      const { lat, lng } = this.view.toPosition(this.local(event));
      this.clicks.fire({ latLng: new LatLng(lat, lng) });
    };
    this.canvas.addEventListener('pointerup', (event) => release(event, false));
    this.canvas.addEventListener('pointercancel', (event) => release(event, true));
    // On the whole map, so a wheel over the pin zooms too.
    this.root.addEventListener('wheel', (event) => this.wheel(event), { passive: false });
    this.root.addEventListener('keydown', (event) => this.key(event));
  }

  private wheel(event: WheelEvent): void {
    event.preventDefault();
    const now = performance.now();
    if (event.deltaY === 0 || now - this.lastWheel < WHEEL_STEP_MS) return;
    this.lastWheel = now;
    this.view.zoomAround(clampZoom(this.view.zoom + (event.deltaY < 0 ? 1 : -1)), this.local(event));
    this.redraw();
  }

  private key(event: KeyboardEvent): void {
    if (event.target !== this.root) return;
    const moves: Record<string, [number, number]> = {
      ArrowLeft: [KEY_PAN, 0],
      ArrowRight: [-KEY_PAN, 0],
      ArrowUp: [0, KEY_PAN],
      ArrowDown: [0, -KEY_PAN],
    };
    const move = moves[event.key];
    if (move) this.view.panBy(...move);
    else if (event.key === '+' || event.key === '=') this.view.zoom = clampZoom(this.view.zoom + 1);
    else if (event.key === '-') this.view.zoom = clampZoom(this.view.zoom - 1);
    else return;
    event.preventDefault();
    this.redraw();
  }

  private zoomButtons(): HTMLElement {
    const box = document.createElement('div');
    box.style.cssText =
      // Top right, under the data note: the page may lay its own controls along the bottom.
      'position:absolute;right:12px;top:30px;display:flex;flex-direction:column;' +
      'border-radius:8px;overflow:hidden;box-shadow:0 2px 8px rgba(0,0,0,.35);background:#fff';
    for (const [text, label, step] of [['+', 'Acercar', 1], ['−', 'Alejar', -1]] as const) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text;
      button.setAttribute('aria-label', label);
      button.style.cssText =
        'width:36px;height:36px;border:0;background:#fff;color:#1d1d1f;font:500 20px/1 system-ui,sans-serif;' +
        'cursor:pointer;display:flex;align-items:center;justify-content:center';
      button.addEventListener('click', () => this.setZoom(this.view.zoom + step));
      box.append(button);
    }
    return box;
  }
}

/** Where the drawing comes from, as the data's licences ask. */
function attribution(): HTMLElement {
  const note = document.createElement('div');
  note.textContent = 'Datos: Natural Earth · GeoNames';
  note.style.cssText =
    'position:absolute;top:0;right:0;padding:2px 6px;font:10px/1.4 system-ui,sans-serif;color:#c7c7cc;' +
    'background:rgba(0,0,0,.55);border-bottom-left-radius:6px;pointer-events:none';
  return note;
}
