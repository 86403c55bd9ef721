// The offline maps stand-in's entry: puts the library under `google.maps`, then calls the page's
// callback named in the script's own address, as the service's loader does.
import geodataFile from 'stand-in-geodata';
import type { MapOptions, MapsLibrary } from '../../src/onboarding/maps-library';
import { Gazetteer } from './gazetteer';
import { decodeGeodata } from './geodata';
import { geocoderClass } from './geocoder';
import { StandInMap } from './map';
import { DROP, StandInMarker } from './marker';
import { LatLng, Point } from './values';

/** Set by the local backend when it serves the script (its test switch); absent otherwise. */
declare const STAND_IN_OPTIONS: { geocoderStatus?: string } | undefined;

const options = typeof STAND_IN_OPTIONS === 'object' && STAND_IN_OPTIONS ? STAND_IN_OPTIONS : {};
const callbackName = (() => {
  const script = document.currentScript;
  const src = script instanceof HTMLScriptElement ? script.src : '';
  return src ? new URL(src).searchParams.get('callback') : null;
})();

const data = decodeGeodata(geodataFile);

class Map extends StandInMap {
  constructor(element: HTMLElement, mapOptions: MapOptions) {
    super(element, mapOptions, data);
  }
}

const maps: MapsLibrary = {
  Map,
  Marker: StandInMarker,
  LatLng,
  Point,
  Geocoder: geocoderClass(new Gazetteer(data), options.geocoderStatus),
  Animation: { DROP },
};

const page = window as unknown as { google?: Record<string, unknown> } & Record<string, unknown>;
page.google = { ...page.google, maps };

// Only a plain global name is called: the address is the page's, but never trusted as a path.
if (callbackName && /^[A-Za-z_$][\w$]*$/.test(callbackName)) {
  setTimeout(() => {
    const callback = page[callbackName];
    if (typeof callback === 'function') callback();
  }, 0);
}
