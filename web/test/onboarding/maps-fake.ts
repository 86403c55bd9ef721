// A recording fake of the maps library's operations the picker uses; the test answers each
// geocoding request itself.
import type {
  GeocoderCallback,
  GeocoderRequest,
  GeocoderResult,
  LatLng,
  LatLngLiteral,
  MapMouseEvent,
  MapOptions,
  MapsLibrary,
  MarkerOptions,
} from '../../src/onboarding/maps-library';

type Position = LatLngLiteral | LatLng;

export const literal = (p: Position): LatLngLiteral =>
  typeof p.lat === 'function' ? { lat: (p as LatLng).lat(), lng: (p as LatLng).lng() } : (p as LatLngLiteral);

class FakeLatLng implements LatLng {
  constructor(
    private readonly latitude: number,
    private readonly longitude: number,
  ) {}
  lat() {
    return this.latitude;
  }
  lng() {
    return this.longitude;
  }
}

class FakePoint {
  constructor(
    public x: number,
    public y: number,
  ) {}
}

export interface GeocodeCall {
  request: GeocoderRequest;
  answer: GeocoderCallback;
}

export function fakeMapsLibrary() {
  const maps: FakeMap[] = [];
  const markers: FakeMarker[] = [];
  const geocodes: GeocodeCall[] = [];

  class FakeMap {
    clickHandlers: ((event: MapMouseEvent) => void)[] = [];
    pans: LatLngLiteral[] = [];
    zooms: number[] = [];
    constructor(
      public element: HTMLElement,
      public options: MapOptions,
    ) {
      maps.push(this);
    }
    panTo(position: Position) {
      this.pans.push(literal(position));
    }
    setZoom(zoom: number) {
      this.zooms.push(zoom);
    }
    addListener(_event: 'click', handler: (event: MapMouseEvent) => void) {
      this.clickHandlers.push(handler);
      return { remove() {} };
    }
    /** A click of the owner at a position. */
    click(lat: number, lng: number) {
      for (const handler of this.clickHandlers) handler({ latLng: new FakeLatLng(lat, lng) });
    }
  }

  class FakeMarker {
    position: LatLngLiteral;
    moves: LatLngLiteral[] = [];
    dragEnd: (() => void)[] = [];
    constructor(public options: MarkerOptions) {
      this.position = literal(options.position);
      markers.push(this);
    }
    getPosition() {
      return new FakeLatLng(this.position.lat, this.position.lng);
    }
    setPosition(position: Position) {
      this.position = literal(position);
      this.moves.push(this.position);
    }
    addListener(_event: 'dragend', handler: () => void) {
      this.dragEnd.push(handler);
      return { remove() {} };
    }
    /** The owner drops the marker at a position. */
    drop(lat: number, lng: number) {
      this.position = { lat, lng };
      for (const handler of this.dragEnd) handler();
    }
  }

  class FakeGeocoder {
    geocode(request: GeocoderRequest, answer: GeocoderCallback) {
      geocodes.push({ request, answer });
    }
  }

  const library: MapsLibrary = {
    Map: FakeMap,
    Marker: FakeMarker,
    LatLng: FakeLatLng,
    Point: FakePoint,
    Geocoder: FakeGeocoder,
    Animation: { DROP: 2 },
  };
  return { library, maps, markers, geocodes };
}

/** One geocoder result at a position. */
export function result(label: string, lat: number, lng: number): GeocoderResult {
  return { formatted_address: label, geometry: { location: new FakeLatLng(lat, lng) } };
}
