// The stand-in's geographic data: the compact file written at build time, and its decoded form.

/** [name, province index, lat×1e5, lng×1e5, zoom from which the map labels it] */
export type TownRow = [string, number, number, number, number];

/** What extract.mjs writes; outlines are encoded polylines. */
export interface GeodataFile {
  /** West, south, east, north. */
  area: [number, number, number, number];
  land: { country: string; rings: string[] }[];
  borders: string[];
  provinces: string[];
  /** For each province, the index of its seat in `towns`. */
  seats: number[];
  /** In labelling order. */
  towns: TownRow[];
}

/** [lng, lat] in degrees. */
export type Coordinate = [number, number];

export interface Town {
  name: string;
  province: string;
  lat: number;
  lng: number;
  labelZoom: number;
}

export interface Shape {
  /** "DO", "HT", or "" for any other country. */
  country: string;
  /** The outer ring first, then holes. */
  rings: Coordinate[][];
  /** West, south, east, north of the outer ring. */
  bounds: [number, number, number, number];
}

export interface Geodata {
  area: [number, number, number, number];
  land: Shape[];
  borders: Coordinate[][];
  provinces: string[];
  /** The seat of each province, by the province's index. */
  seats: Town[];
  towns: Town[];
}

/** Reads Google's encoded polyline format (1e-5 degree steps) into [lng, lat] points. */
export function decodePolyline(text: string): Coordinate[] {
  const points: Coordinate[] = [];
  let index = 0;
  let lat = 0;
  let lng = 0;
  const next = () => {
    let result = 0;
    let shift = 0;
    let byte: number;
    do {
      byte = text.charCodeAt(index++) - 63;
      result |= (byte & 0x1f) << shift;
      shift += 5;
    } while (byte >= 0x20);
    return result & 1 ? ~(result >> 1) : result >> 1;
  };
  while (index < text.length) {
    lat += next();
    lng += next();
    points.push([lng / 1e5, lat / 1e5]);
  }
  return points;
}

function boundsOf(ring: Coordinate[]): [number, number, number, number] {
  let [west, south, east, north] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const [lng, lat] of ring) {
    west = Math.min(west, lng);
    east = Math.max(east, lng);
    south = Math.min(south, lat);
    north = Math.max(north, lat);
  }
  return [west, south, east, north];
}

export function decodeGeodata(file: GeodataFile): Geodata {
  const towns = file.towns.map(([name, province, lat, lng, labelZoom]) => ({
    name,
    province: file.provinces[province] ?? '',
    lat: lat / 1e5,
    lng: lng / 1e5,
    labelZoom,
  }));
  return {
    area: file.area,
    land: file.land.map(({ country, rings }) => {
      const decoded = rings.map(decodePolyline);
      return { country, rings: decoded, bounds: boundsOf(decoded[0] ?? []) };
    }),
    borders: file.borders.map(decodePolyline),
    provinces: file.provinces,
    seats: file.seats.map((index) => towns[index]!),
    towns,
  };
}
