// The picker's reading of the geocoder's answers, and the texts it shows for them.
import { COUNTRY_SUFFIX } from './map-style';
import { DEFAULT_MAP_CENTER } from './onboarding-form';
import type { GeocoderResult, LatLngLiteral } from './maps-library';

export const reverseErrorText = (status: string) => `No se pudo obtener direccion (${status}).`;
export const searchErrorText = (status: string) => `No se pudo buscar la direccion (${status}).`;

/** The address sent for a search: the text as typed (not trimmed) and the country; none if empty. */
export function searchAddressText(text: string): string | null {
  return text === '' ? null : text + COUNTRY_SUFFIX;
}

/** Whether the map names its starting position: only when it is not the default centre's latitude. */
export function labelsStartPosition(position: LatLngLiteral): boolean {
  return position.lat !== DEFAULT_MAP_CENTER.lat;
}

/** The label of a reverse look-up, or null when the answer is not a success with a result. */
export function reverseLabel(results: GeocoderResult[] | null, status: string): string | null {
  const first = results?.[0];
  return status === 'OK' && first ? first.formatted_address : null;
}

export interface SearchHit {
  position: LatLngLiteral;
  label: string;
}

/** Where a search landed, or null when the answer is not a success with a located result. */
export function searchHit(results: GeocoderResult[] | null, status: string): SearchHit | null {
  const first = results?.[0];
  const location = first?.geometry?.location;
  if (status !== 'OK' || !first || !location) return null;
  return { position: { lat: location.lat(), lng: location.lng() }, label: first.formatted_address };
}
