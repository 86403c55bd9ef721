// The stand-in's `Marker`: the icon's vector path drawn over the map at its anchor, dropped in
// when asked, dragged with the pointer when draggable. Its position is on the element for tests.
import type {
  LatLng as LatLngValue,
  LatLngLiteral,
  MapsEventListener,
  MarkerOptions,
  MarkerSymbol,
} from '../../src/onboarding/maps-library';
import type { MarkerHost } from './map';
import { LatLng, Listeners, literal } from './values';

/** The library's `Animation.DROP`. */
export const DROP = 2;

const SVG = 'http://www.w3.org/2000/svg';
/** Room around the path's 24 × 36 box for its outline. */
const PAD = 2;

function iconElement(icon: MarkerSymbol): SVGSVGElement {
  const svg = document.createElementNS(SVG, 'svg');
  const scale = icon.scale;
  svg.setAttribute('viewBox', `${-PAD} ${-PAD} ${24 + 2 * PAD} ${36 + 2 * PAD}`);
  svg.setAttribute('width', String((24 + 2 * PAD) * scale));
  svg.setAttribute('height', String((36 + 2 * PAD) * scale));
  svg.style.cssText = 'display:block;overflow:visible;pointer-events:none;filter:drop-shadow(0 2px 3px rgba(0,0,0,.45))';
  const path = document.createElementNS(SVG, 'path');
  path.setAttribute('d', icon.path);
  path.setAttribute('fill', icon.fillColor);
  path.setAttribute('fill-opacity', String(icon.fillOpacity));
  path.setAttribute('stroke', icon.strokeColor);
  path.setAttribute('stroke-width', String(icon.strokeWeight));
  // The service draws the outline in screen pixels whatever the icon's scale.
  path.setAttribute('vector-effect', 'non-scaling-stroke');
  svg.append(path);
  return svg;
}

function isHost(map: unknown): map is MarkerHost {
  return typeof map === 'object' && map !== null && 'layer' in map && 'onViewChange' in map;
}

export class StandInMarker {
  private position: LatLngLiteral;
  private readonly element: HTMLDivElement;
  private readonly host: MarkerHost | null;
  private readonly anchor: { x: number; y: number };
  private readonly dragEnds = new Listeners<void>();

  constructor(options: MarkerOptions) {
    this.position = literal(options.position);
    const { icon } = options;
    this.anchor = { x: (icon.anchor.x + PAD) * icon.scale, y: (icon.anchor.y + PAD) * icon.scale };
    this.element = document.createElement('div');
    this.element.setAttribute('data-marker', '');
    this.element.style.cssText = 'position:absolute;left:0;top:0;pointer-events:none';
    const svg = iconElement(icon);
    this.element.append(svg);
    this.host = isHost(options.map) ? options.map : null;
    if (!this.host) return;
    this.host.layer.append(this.element);
    this.host.onViewChange(() => this.place());
    this.place();
    if (options.draggable) this.makeDraggable(svg);
    if (options.animation === DROP) {
      svg.animate(
        [
          { transform: 'translateY(-160px)', opacity: 0 },
          { transform: 'translateY(0)', opacity: 1, offset: 0.7 },
          { transform: 'translateY(-8px)', offset: 0.85 },
          { transform: 'translateY(0)' },
        ],
        { duration: 550, easing: 'ease-in' },
      );
    }
  }

  getPosition(): LatLngValue {
    return new LatLng(this.position.lat, this.position.lng);
  }

  setPosition(position: LatLngLiteral | LatLngValue): void {
    this.position = literal(position);
    this.place();
  }

  addListener(event: 'dragend', handler: () => void): MapsEventListener {
    return event === 'dragend' ? this.dragEnds.add(handler) : { remove() {} };
  }

  private place(): void {
    if (!this.host) return;
    const { x, y } = this.host.toScreen(this.position);
    this.element.style.transform = `translate(${x - this.anchor.x}px, ${y - this.anchor.y}px)`;
    this.element.dataset.position = `${this.position.lat.toFixed(6)},${this.position.lng.toFixed(6)}`;
  }

  private makeDraggable(svg: SVGSVGElement): void {
    const host = this.host!;
    const path = svg.firstElementChild as SVGPathElement;
    path.style.pointerEvents = 'auto';
    path.style.cursor = 'pointer';
    let drag: { id: number; offset: { x: number; y: number }; moved: boolean } | null = null;
    const local = (event: PointerEvent) => {
      const rect = host.layer.getBoundingClientRect();
      return { x: event.clientX - rect.left, y: event.clientY - rect.top };
    };
    path.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      // The map underneath must not take this press as a pan or a click.
      event.stopPropagation();
      path.setPointerCapture(event.pointerId);
      const at = local(event);
      const tip = host.toScreen(this.position);
      drag = { id: event.pointerId, offset: { x: tip.x - at.x, y: tip.y - at.y }, moved: false };
    });
    path.addEventListener('pointermove', (event) => {
      if (!drag || event.pointerId !== drag.id) return;
      const at = local(event);
      drag.moved = true;
      this.setPosition(host.toPosition({ x: at.x + drag.offset.x, y: at.y + drag.offset.y }));
    });
    const end = (event: PointerEvent) => {
      if (!drag || event.pointerId !== drag.id) return;
      const { moved } = drag;
      drag = null;
      if (moved) this.dragEnds.fire();
    };
    path.addEventListener('pointerup', end);
    path.addEventListener('pointercancel', end);
  }
}
