// The map side of the location picker: loading the library, the map with its marker and geocoder
// (made once per showing), and the owner's four ways of moving the position.
import { useEffect, useRef, useState } from 'preact/hooks';
import { settings } from '../settings';
import {
  labelsStartPosition,
  reverseErrorText,
  reverseLabel,
  searchAddressText,
  searchErrorText,
  searchHit,
} from './location-geocoding';
import { DARK_MAP_STYLE, INITIAL_ZOOM, LIBRARY_RETRY_MS, SEARCH_ZOOM, pinIcon } from './map-style';
import { LOAD_FAILED_TEXT, loadMapsLibrary } from './maps-loader';
import type { Geocoder, LatLngLiteral, MapsMap, MapsWindow, Marker } from './maps-library';

export interface LocationMapOptions {
  /** The starting position; read once, when the picker is shown. */
  initial: LatLngLiteral;
  onPosition: (lat: number, lng: number) => void;
}

interface MapParts {
  map: MapsMap;
  marker: Marker;
  geocoder: Geocoder;
}

export function useLocationMap({ initial, onPosition }: LocationMapOptions) {
  const [mapLoading, setMapLoading] = useState(true);
  const [locating, setLocating] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [label, setLabel] = useState('');
  const mapElement = useRef<HTMLDivElement>(null);
  const parts = useRef<MapParts | null>(null);
  // Answers that arrive after the picker went away (a slow geocoder, a late position) are dropped.
  const shown = useRef(false);
  const position = useRef<LatLngLiteral>(initial);
  // The wizard hands a new callback on every render; answers arriving later use the latest.
  const report = useRef(onPosition);
  report.current = onPosition;

  const moveTo = (lat: number, lng: number) => {
    position.current = { lat, lng };
    report.current(lat, lng);
  };

  const reverseGeocode = (lat: number, lng: number) => {
    const geocoder = parts.current?.geocoder;
    if (!geocoder) return;
    geocoder.geocode({ location: { lat, lng } }, (results, status) => {
      if (!shown.current) return;
      const found = reverseLabel(results, status);
      if (found !== null) {
        setError(null);
        setLabel(found);
      } else {
        console.error('[LocationPicker] Reverse geocode error:', status);
        setError(reverseErrorText(status));
      }
    });
  };

  useEffect(() => {
    shown.current = true;
    let retry: ReturnType<typeof setTimeout> | undefined;
    const win = window as MapsWindow & Window;

    const initialise = () => {
      retry = undefined;
      const element = mapElement.current;
      if (!shown.current || parts.current || !element) return;
      const { Map, Marker, Geocoder, Point, Animation } = win.google?.maps ?? {};
      if (!Map || !Marker || !Geocoder || !Point || !Animation) {
        retry = setTimeout(initialise, LIBRARY_RETRY_MS);
        return;
      }
      const start = position.current;
      const map = new Map(element, {
        center: start,
        zoom: INITIAL_ZOOM,
        mapTypeControl: false,
        streetViewControl: false,
        fullscreenControl: false,
        styles: DARK_MAP_STYLE,
      });
      const geocoder = new Geocoder();
      const marker = new Marker({
        position: start,
        map,
        draggable: true,
        icon: pinIcon({ Point }),
        animation: Animation.DROP,
      });
      parts.current = { map, marker, geocoder };
      marker.addListener('dragend', () => {
        const dropped = marker.getPosition();
        if (!dropped) return;
        moveTo(dropped.lat(), dropped.lng());
        reverseGeocode(dropped.lat(), dropped.lng());
      });
      map.addListener('click', ({ latLng }) => {
        if (!latLng) return;
        marker.setPosition(latLng);
        moveTo(latLng.lat(), latLng.lng());
        reverseGeocode(latLng.lat(), latLng.lng());
      });
      setMapLoading(false);
      if (labelsStartPosition(start)) reverseGeocode(start.lat, start.lng);
    };

    const stopLoading = loadMapsLibrary(
      { loader: settings.mapsLoader, key: settings.mapsKey },
      {
        ready: initialise,
        failed: () => {
          setError(LOAD_FAILED_TEXT);
          setMapLoading(false);
        },
      },
      win,
    );
    return () => {
      shown.current = false;
      if (retry !== undefined) clearTimeout(retry);
      stopLoading();
      parts.current = null;
    };
  }, []);

  const searchAddress = (text: string) => {
    const address = searchAddressText(text);
    const geocoder = parts.current?.geocoder;
    if (address === null || !geocoder) return;
    geocoder.geocode({ address }, (results, status) => {
      if (!shown.current) return;
      const hit = searchHit(results, status);
      if (!hit) {
        console.error('[LocationPicker] Search geocode error:', status);
        setError(searchErrorText(status));
        return;
      }
      moveTo(hit.position.lat, hit.position.lng);
      const current = parts.current;
      if (current) {
        current.map.panTo(hit.position);
        current.map.setZoom(SEARCH_ZOOM);
        current.marker.setPosition(hit.position);
      }
      setLabel(hit.label);
      setError(null);
    });
  };

  const useMyLocation = () => {
    if (!('geolocation' in navigator) || !navigator.geolocation) {
      window.alert('Geolocalización no soportada');
      return;
    }
    setLocating(true);
    navigator.geolocation.getCurrentPosition(
      ({ coords }) => {
        if (!shown.current) return;
        const here = { lat: coords.latitude, lng: coords.longitude };
        moveTo(here.lat, here.lng);
        const current = parts.current;
        if (current) {
          current.map.panTo(here);
          current.marker.setPosition(here);
          reverseGeocode(here.lat, here.lng);
        }
        setLocating(false);
      },
      (failure) => {
        if (!shown.current) return;
        console.error('Geolocation error:', failure);
        window.alert('No se pudo obtener tu ubicación');
        setLocating(false);
      },
      { enableHighAccuracy: true },
    );
  };

  return { mapElement, mapLoading, locating, error, label, searchAddress, useMyLocation };
}
