// The stand-in's `Geocoder`: answers like the service, with results and a status, on a later turn
// of the event loop.
import type { GeocoderCallback, GeocoderRequest, GeocoderResult } from '../../src/onboarding/maps-library';
import type { Gazetteer, Place } from './gazetteer';
import { LatLng } from './values';

export interface GeocoderAnswer {
  results: Place[] | null;
  status: string;
}

/**
 * The answer to one request. `forcedStatus` (the local backend's test switch) makes every answer
 * that status: no results for "ZERO_RESULTS", none at all for the error statuses.
 */
export function geocodeAnswer(gazetteer: Gazetteer, request: GeocoderRequest, forcedStatus?: string): GeocoderAnswer {
  if (forcedStatus && forcedStatus !== 'OK') {
    return { results: forcedStatus === 'ZERO_RESULTS' ? [] : null, status: forcedStatus };
  }
  let place: Place | null;
  if ('location' in request && request.location) {
    const { lat, lng } = request.location;
    if (!Number.isFinite(lat) || !Number.isFinite(lng)) return { results: null, status: 'INVALID_REQUEST' };
    place = gazetteer.reverse(lat, lng);
  } else if ('address' in request && typeof request.address === 'string') {
    place = gazetteer.search(request.address);
  } else {
    return { results: null, status: 'INVALID_REQUEST' };
  }
  return place ? { results: [place], status: 'OK' } : { results: [], status: 'ZERO_RESULTS' };
}

const asResult = (place: Place): GeocoderResult => ({
  formatted_address: place.label,
  geometry: { location: new LatLng(place.lat, place.lng) },
});

/** The `Geocoder` class over one gazetteer. */
export function geocoderClass(gazetteer: Gazetteer, forcedStatus?: string) {
  return class Geocoder {
    geocode(request: GeocoderRequest, callback: GeocoderCallback): void {
      const { results, status } = geocodeAnswer(gazetteer, request, forcedStatus);
      setTimeout(() => callback(results && results.map(asResult), status), 0);
    }
  };
}
