// Finds places by name and names positions, over the towns and provinces of the geodata. Names
// match without regard to accents, case or punctuation, and the country may be named or not.
import type { Coordinate, Geodata, Town } from './geodata';

export const COUNTRY = 'República Dominicana';
/** Where a search for the country alone lands. */
const COUNTRY_CENTRE = { lat: 18.7357, lng: -70.1627 };
/** A position off the coast still gets the nearest town's name up to this far out. */
const OFFSHORE_KM = 10;

/** A found place: what the geocoder puts in `formatted_address` and `geometry.location`. */
export interface Place {
  label: string;
  lat: number;
  lng: number;
}

/** Lower case, without accents, punctuation runs as single spaces. */
export function normalize(text: string): string {
  return text
    .normalize('NFD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, ' ')
    .trim();
}

const NORMAL_COUNTRY = normalize(COUNTRY);

/** "Town, Province, República Dominicana"; a town named as its province is said once. */
export function townLabel(town: Town): string {
  const parts = town.name === town.province ? [town.name] : [town.name, town.province];
  return [...parts, COUNTRY].join(', ');
}

/** Whether `words` occurs in `text` as whole words. */
const holdsWords = (text: string, words: string) => ` ${text} `.includes(` ${words} `);

function distanceKm(lat1: number, lng1: number, lat2: number, lng2: number): number {
  const x = ((lng2 - lng1) * Math.PI) / 180 * Math.cos((((lat1 + lat2) / 2) * Math.PI) / 180);
  const y = ((lat2 - lat1) * Math.PI) / 180;
  return Math.hypot(x, y) * 6371;
}

function insideRing(ring: Coordinate[], lng: number, lat: number): boolean {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i]!;
    const [xj, yj] = ring[j]!;
    if (yi > lat !== yj > lat && lng < ((xj - xi) * (lat - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

export class Gazetteer {
  private readonly towns: { town: Town; key: string }[];
  private readonly provinces: { seat: Town; name: string; key: string }[];
  private readonly country: Coordinate[][];

  constructor(data: Geodata) {
    this.towns = data.towns.map((town) => ({ town, key: normalize(town.name) }));
    this.provinces = data.provinces.map((name, index) => ({ name, key: normalize(name), seat: data.seats[index]! }));
    this.country = data.land.filter((shape) => shape.country === 'DO').map((shape) => shape.rings[0]!);
  }

  /** The place an address names, or null. Exact names win over partial ones, towns over provinces. */
  search(address: string): Place | null {
    const parts = address
      .split(',')
      .map(normalize)
      .filter((part) => part !== '' && part !== NORMAL_COUNTRY);
    const whole = parts.join(' ');
    if (whole === '') return normalize(address) === NORMAL_COUNTRY ? { label: COUNTRY, ...COUNTRY_CENTRE } : null;
    const texts = [...parts, whole];
    return (
      this.first(texts, (text) => this.towns.find((t) => t.key === text)) ??
      this.first(texts, (text) => this.provinceNamed((p) => p.key === text)) ??
      // A part of a town's name: "Higüey" for "Salvaleón de Higüey".
      this.first(texts, (text) => this.towns.find((t) => holdsWords(t.key, text))) ??
      // A town or province named inside a longer text: "Calle El Conde, Zona Colonial".
      this.first(texts, (text) => this.longestIn(text)) ??
      this.first(texts, (text) => this.provinceNamed((p) => holdsWords(text, p.key)))
    );
  }

  /** The nearest town of a position in the country (or just off its coast), or null. */
  reverse(lat: number, lng: number): Place | null {
    let nearest: Town | undefined;
    let best = Infinity;
    for (const { town } of this.towns) {
      const km = distanceKm(lat, lng, town.lat, town.lng);
      if (km < best) [nearest, best] = [town, km];
    }
    if (!nearest) return null;
    const inCountry = this.country.some((ring) => insideRing(ring, lng, lat));
    return inCountry || best <= OFFSHORE_KM ? { label: townLabel(nearest), lat: nearest.lat, lng: nearest.lng } : null;
  }

  private first(texts: string[], find: (text: string) => { town: Town } | Place | undefined): Place | null {
    for (const text of texts) {
      const found = find(text);
      if (found) return 'town' in found ? { label: townLabel(found.town), lat: found.town.lat, lng: found.town.lng } : found;
    }
    return null;
  }

  private provinceNamed(test: (province: { key: string }) => boolean): Place | undefined {
    const province = this.provinces.find(test);
    return province && { label: `${province.name}, ${COUNTRY}`, lat: province.seat.lat, lng: province.seat.lng };
  }

  private longestIn(text: string): { town: Town } | undefined {
    let found: { town: Town; key: string } | undefined;
    for (const entry of this.towns) {
      if (holdsWords(text, entry.key) && entry.key.length > (found?.key.length ?? 0)) found = entry;
    }
    return found;
  }
}
