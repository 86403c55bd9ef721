import type { GeodataFile } from './src/geodata';

export const AREA: [number, number, number, number];
export function encodePolyline(points: [number, number][]): string;
export function extractGeodata(): GeodataFile;
