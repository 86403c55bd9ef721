// The library's value types and its event listener registry.
import type { LatLngLiteral, LatLng as LatLngValue, MapsEventListener } from '../../src/onboarding/maps-library';

export class LatLng implements LatLngValue {
  constructor(
    private readonly latitude: number,
    private readonly longitude: number,
  ) {}
  lat(): number {
    return this.latitude;
  }
  lng(): number {
    return this.longitude;
  }
  toJSON(): LatLngLiteral {
    return { lat: this.latitude, lng: this.longitude };
  }
}

export class Point {
  constructor(
    public x: number,
    public y: number,
  ) {}
}

/** A position in either of the forms the library accepts, as a literal. */
export function literal(position: LatLngLiteral | LatLngValue): LatLngLiteral {
  return typeof position.lat === 'function'
    ? { lat: (position as LatLngValue).lat(), lng: (position as LatLngValue).lng() }
    : (position as LatLngLiteral);
}

/** The handlers of one event; each registration can be removed on its own. */
export class Listeners<Arg> {
  private readonly handlers = new Set<(arg: Arg) => void>();

  add(handler: (arg: Arg) => void): MapsEventListener {
    this.handlers.add(handler);
    return { remove: () => void this.handlers.delete(handler) };
  }

  fire(arg: Arg): void {
    for (const handler of [...this.handlers]) handler(arg);
  }
}
