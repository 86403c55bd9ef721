// Web Mercator, as the service's maps use: a 256-pixel world at zoom 0, doubling with each level.
import type { LatLngLiteral } from '../../src/onboarding/maps-library';

const TILE = 256;
/** Mercator's poles are at infinity; positions are kept a little short of them. */
const MAX_SIN = 0.9999;

export interface Pixel {
  x: number;
  y: number;
}

export function worldPixel({ lat, lng }: LatLngLiteral, zoom: number): Pixel {
  const size = TILE * 2 ** zoom;
  const sin = Math.min(Math.max(Math.sin((lat * Math.PI) / 180), -MAX_SIN), MAX_SIN);
  return {
    x: ((lng + 180) / 360) * size,
    y: (0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI)) * size,
  };
}

export function worldPosition({ x, y }: Pixel, zoom: number): LatLngLiteral {
  const size = TILE * 2 ** zoom;
  const lng = (x / size) * 360 - 180;
  const n = Math.PI - (2 * Math.PI * y) / size;
  return { lat: (Math.atan(Math.sinh(n)) * 180) / Math.PI, lng };
}

/** What the map shows: a centre, a zoom and the size of the drawing area in CSS pixels. */
export class View {
  constructor(
    public center: LatLngLiteral,
    public zoom: number,
    public width = 0,
    public height = 0,
  ) {}

  /** The drawing area's pixel of a position. */
  toScreen(position: LatLngLiteral): Pixel {
    const point = worldPixel(position, this.zoom);
    const middle = worldPixel(this.center, this.zoom);
    return { x: point.x - middle.x + this.width / 2, y: point.y - middle.y + this.height / 2 };
  }

  /** The position under a pixel of the drawing area. */
  toPosition({ x, y }: Pixel): LatLngLiteral {
    const middle = worldPixel(this.center, this.zoom);
    return worldPosition({ x: middle.x + x - this.width / 2, y: middle.y + y - this.height / 2 }, this.zoom);
  }

  /** West, south, east, north of what is shown, with a margin in pixels. */
  bounds(margin = 0): [number, number, number, number] {
    const northWest = this.toPosition({ x: -margin, y: -margin });
    const southEast = this.toPosition({ x: this.width + margin, y: this.height + margin });
    return [northWest.lng, southEast.lat, southEast.lng, northWest.lat];
  }

  /** Changes the zoom while the position under `anchor` stays under it. */
  zoomAround(zoom: number, anchor: Pixel): void {
    const fixed = this.toPosition(anchor);
    this.zoom = zoom;
    const point = worldPixel(fixed, zoom);
    this.center = worldPosition({ x: point.x - anchor.x + this.width / 2, y: point.y - anchor.y + this.height / 2 }, zoom);
  }

  /** Moves the view by a drag of (dx, dy) pixels. */
  panBy(dx: number, dy: number): void {
    const middle = worldPixel(this.center, this.zoom);
    this.center = worldPosition({ x: middle.x - dx, y: middle.y - dy }, this.zoom);
  }
}
