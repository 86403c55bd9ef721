// How the location map looks and where it starts, whatever the application theme.
import type { MapTypeStyle, MapsLibrary, MarkerSymbol } from './maps-library';

export const INITIAL_ZOOM = 14;
/** Zoom after a successful address search. */
export const SEARCH_ZOOM = 16;
/** Appended to every search, so the service looks in the country first. */
export const COUNTRY_SUFFIX = ', República Dominicana';
/** Retry interval while the library's map class has not arrived yet. */
export const LIBRARY_RETRY_MS = 100;

/** The map's colours: dark land, dark green water, grey labels with a dark halo. */
export const DARK_MAP_STYLE: MapTypeStyle[] = [
  { elementType: 'geometry', stylers: [{ color: '#1d1d1f' }] },
  { elementType: 'labels.text.stroke', stylers: [{ color: '#1d1d1f' }] },
  { elementType: 'labels.text.fill', stylers: [{ color: '#8a8a8e' }] },
  { featureType: 'road', elementType: 'geometry', stylers: [{ color: '#2c2c2e' }] },
  { featureType: 'road', elementType: 'geometry.stroke', stylers: [{ color: '#1d1d1f' }] },
  { featureType: 'road.highway', elementType: 'geometry', stylers: [{ color: '#3a3a3c' }] },
  { featureType: 'poi', elementType: 'geometry', stylers: [{ color: '#2c2c2e' }] },
  { featureType: 'poi.park', elementType: 'geometry', stylers: [{ color: '#1e3a29' }] },
  { featureType: 'water', elementType: 'geometry', stylers: [{ color: '#0e4429' }] },
];

/** A 24 × 36 pin with a round hole; its tip is at (12, 36). */
export const PIN_PATH =
  'M12 0C5.4 0 0 5.4 0 12c0 9 12 24 12 24s12-15 12-24c0-6.6-5.4-12-12-12zm0 16c-2.2 0-4-1.8-4-4s1.8-4 4-4 4 1.8 4 4-1.8 4-4 4z';

/** The marker's icon, anchored at the pin's tip so the tip marks the position. */
export function pinIcon(library: Pick<MapsLibrary, 'Point'>): MarkerSymbol {
  return {
    path: PIN_PATH,
    fillColor: '#10B981',
    fillOpacity: 1,
    strokeColor: '#ffffff',
    strokeWeight: 2,
    scale: 1.5,
    anchor: new library.Point(12, 36),
  };
}
