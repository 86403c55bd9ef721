import { beforeAll, describe, expect, it, vi } from 'vitest';
import { extractGeodata } from '../../maps-stand-in/extract.mjs';
import { Gazetteer, normalize } from '../../maps-stand-in/src/gazetteer';
import { decodeGeodata, type Geodata } from '../../maps-stand-in/src/geodata';
import { geocodeAnswer, geocoderClass } from '../../maps-stand-in/src/geocoder';

// The gazetteer the build extracts from the packaged data, not a made-up one.
let data: Geodata;
let gazetteer: Gazetteer;
beforeAll(() => {
  data = decodeGeodata(extractGeodata());
  gazetteer = new Gazetteer(data);
});

const search = (address: string) => geocodeAnswer(gazetteer, { address });
const reverse = (lat: number, lng: number) => geocodeAnswer(gazetteer, { location: { lat, lng } });

describe('maps stand-in data', () => {
  it('holds the 32 provinces under the names the pages use, each with a seat', () => {
    expect(data.provinces).toHaveLength(32);
    expect(data.provinces).toEqual(expect.arrayContaining(['Distrito Nacional', 'Montecristi', 'El Seibo', 'Santo Domingo', 'Hermanas Mirabal']));
    expect(data.provinces.filter((name) => name.endsWith('Province'))).toEqual([]);
    expect(data.seats.map((seat) => seat.province)).toEqual(data.provinces);
  });

  it('draws the country and its neighbour, with the border between them', () => {
    expect(data.land.filter((shape) => shape.country === 'DO').length).toBeGreaterThan(0);
    expect(data.land.filter((shape) => shape.country === 'HT').length).toBeGreaterThan(0);
    const [west, south, east, north] = data.land.find((shape) => shape.country === 'DO')!.bounds;
    expect([west, south, east, north].map(Math.round)).toEqual([-72, 18, -68, 20]);
    expect(data.borders.length).toBeGreaterThan(0);
  });
});

describe('maps stand-in geocoder: search', () => {
  it.each([
    ['Jarabacoa, República Dominicana', 'Jarabacoa, La Vega, República Dominicana'],
    ['jarabacoa', 'Jarabacoa, La Vega, República Dominicana'],
    ['  JARABACOA ,  republica dominicana', 'Jarabacoa, La Vega, República Dominicana'],
    ['Santo Domingo Este, República Dominicana', 'Santo Domingo Este, Santo Domingo, República Dominicana'],
    ['Santo Domingo', 'Santo Domingo, Distrito Nacional, República Dominicana'],
    ['Higuey, República Dominicana', 'Salvaleón de Higüey, La Altagracia, República Dominicana'],
    ['samana', 'Samaná, República Dominicana'],
    ['La Vega, República Dominicana', 'La Vega, República Dominicana'],
    ['Calle 5, Baní, República Dominicana', 'Baní, Peravia, República Dominicana'],
    ['Calle Duarte Puerto Plata', 'Puerto Plata, República Dominicana'],
  ])('%j finds %j', (address, label) => {
    const answer = search(address);
    expect(answer.status).toBe('OK');
    expect(answer.results?.map((place) => place.label)).toEqual([label]);
  });

  it.each(['Narnia, República Dominicana', 'Calle Falsa 123', 'zzz'])('%j finds nothing: ZERO_RESULTS', (address) => {
    expect(search(address)).toEqual({ results: [], status: 'ZERO_RESULTS' });
  });

  it('lands a town search on the town and a province search on its seat', () => {
    const jarabacoa = search('Jarabacoa').results![0]!;
    expect([jarabacoa.lat, jarabacoa.lng].map((v) => v.toFixed(2))).toEqual(['19.12', '-70.64']);
    const province = search('Santiago Rodríguez').results![0]!;
    const seat = data.seats[data.provinces.indexOf('Santiago Rodríguez')]!;
    expect([province.lat, province.lng]).toEqual([seat.lat, seat.lng]);
  });

  it('normalises accents, case and punctuation', () => {
    expect(normalize('  San José de Ocoa,  REPÚBLICA  Dominicana ')).toBe('san jose de ocoa republica dominicana');
    expect(normalize('Peña-Batlle #12')).toBe('pena batlle 12');
  });
});

describe('maps stand-in geocoder: reverse', () => {
  it.each([
    [19.1168, -70.636, 'Jarabacoa, La Vega, República Dominicana'],
    [18.4719, -69.8923, 'Santo Domingo, Distrito Nacional, República Dominicana'],
    [19.4517, -70.697, 'Santiago de los Caballeros, Santiago, República Dominicana'],
    [18.5818, -68.4043, 'Punta Cana, La Altagracia, República Dominicana'],
    // Just off the coast of the capital: still named.
    [18.44, -69.9, 'Ciudad Nueva, Distrito Nacional, República Dominicana'],
  ])('(%f, %f) is %j', (lat, lng, label) => {
    expect(reverse(lat, lng)).toMatchObject({ status: 'OK', results: [{ label }] });
  });

  it.each([
    ['the open sea', 17.0, -70.0],
    ['Haiti', 18.54, -72.34],
  ])('%s has no address: ZERO_RESULTS', (_where, lat, lng) => {
    expect(reverse(lat, lng)).toEqual({ results: [], status: 'ZERO_RESULTS' });
  });

  it('answers a malformed request with INVALID_REQUEST', () => {
    expect(reverse(Number.NaN, -70)).toEqual({ results: null, status: 'INVALID_REQUEST' });
    expect(geocodeAnswer(gazetteer, {} as never)).toEqual({ results: null, status: 'INVALID_REQUEST' });
  });
});

describe('maps stand-in Geocoder', () => {
  it('answers on a later turn with results holding a formatted address and a location', async () => {
    const Geocoder = geocoderClass(gazetteer);
    const callback = vi.fn();
    new Geocoder().geocode({ address: 'Jarabacoa, República Dominicana' }, callback);
    expect(callback).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(callback).toHaveBeenCalledOnce());
    const [results, status] = callback.mock.calls[0]!;
    expect(status).toBe('OK');
    expect(results[0].formatted_address).toBe('Jarabacoa, La Vega, República Dominicana');
    expect(results[0].geometry.location.lat()).toBeCloseTo(19.1168, 3);
  });

  it.each([
    ['REQUEST_DENIED', null],
    ['OVER_QUERY_LIMIT', null],
    ['ZERO_RESULTS', []],
  ])('with the test switch set to %s answers that status to every request', (status, results) => {
    expect(geocodeAnswer(gazetteer, { address: 'Jarabacoa' }, status)).toEqual({ results, status });
    expect(geocodeAnswer(gazetteer, { location: { lat: 19.1168, lng: -70.636 } }, status)).toEqual({ results, status });
  });
});
