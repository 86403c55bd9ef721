// The part of the maps service's web map library that the location picker uses, and nothing more.
// The offline stand-in implements exactly this description, so picker and stand-in cannot drift.

export interface LatLngLiteral {
  lat: number;
  lng: number;
}

/** An immutable position, read through its methods. */
export interface LatLng {
  lat(): number;
  lng(): number;
}

export interface Point {
  x: number;
  y: number;
}

export interface MapsEventListener {
  remove(): void;
}

/** What a map "click" carries. */
export interface MapMouseEvent {
  latLng: LatLng | null;
}

/** One rule of a map style: which features, which part of them, which colour. */
export interface MapTypeStyle {
  featureType?: string;
  elementType?: string;
  stylers: { color: string }[];
}

export interface MapOptions {
  center: LatLngLiteral | LatLng;
  zoom: number;
  mapTypeControl?: boolean;
  streetViewControl?: boolean;
  fullscreenControl?: boolean;
  styles?: MapTypeStyle[];
}

export interface MapsMap {
  panTo(position: LatLngLiteral | LatLng): void;
  setZoom(zoom: number): void;
  addListener(event: 'click', handler: (event: MapMouseEvent) => void): MapsEventListener;
}

/** A vector marker icon: an SVG path drawn with its fill and outline, scaled about its anchor. */
export interface MarkerSymbol {
  path: string;
  fillColor: string;
  fillOpacity: number;
  strokeColor: string;
  strokeWeight: number;
  scale: number;
  anchor: Point;
}

export interface MarkerOptions {
  position: LatLngLiteral | LatLng;
  map: MapsMap;
  draggable: boolean;
  icon: MarkerSymbol;
  animation?: number;
}

export interface Marker {
  getPosition(): LatLng | null | undefined;
  setPosition(position: LatLngLiteral | LatLng): void;
  addListener(event: 'dragend', handler: () => void): MapsEventListener;
}

/** Either a position to name (reverse look-up) or a text to find. */
export type GeocoderRequest = { location: LatLngLiteral } | { address: string };

export interface GeocoderResult {
  formatted_address: string;
  geometry: { location: LatLng };
}

/** "OK" on success; otherwise the service's status word ("ZERO_RESULTS", "REQUEST_DENIED", …). */
export type GeocoderCallback = (results: GeocoderResult[] | null, status: string) => void;

export interface Geocoder {
  geocode(request: GeocoderRequest, callback: GeocoderCallback): void;
}

export interface MapsLibrary {
  Map: new (element: HTMLElement, options: MapOptions) => MapsMap;
  Marker: new (options: MarkerOptions) => Marker;
  LatLng: new (lat: number, lng: number) => LatLng;
  Point: new (x: number, y: number) => Point;
  Geocoder: new () => Geocoder;
  Animation: { DROP: number };
}

/**
 * The page's globals the loader touches: the library under `google.maps` (its classes may still be
 * arriving after the script's load event) and the `initMap` callback it calls when ready.
 */
export interface MapsWindow {
  google?: { maps?: Partial<MapsLibrary> };
  initMap?: () => void;
}
