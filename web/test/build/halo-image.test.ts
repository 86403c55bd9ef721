import { inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { HALO, HALO_IMAGE_SIZE, haloImage } from '../../build/halo-image.mjs';

/** The alpha of every pixel, undoing the row filter the image is written with. */
function alphaOf(png: Buffer): { width: number; alpha: (x: number, y: number) => number } {
  const width = png.readUInt32BE(16);
  const idat = png.indexOf('IDAT') + 4;
  const rows = inflateSync(png.subarray(idat, idat + png.readUInt32BE(idat - 8)));
  const stride = 1 + 4 * width;
  return {
    width,
    alpha: (x, y) => {
      let sum = 0;
      for (let i = 0; i <= x; i++) sum += rows[y * stride + 1 + 4 * i + 3]!;
      return (sum % 256) / 255;
    },
  };
}

describe('the halo image', () => {
  const { width, alpha } = alphaOf(haloImage());
  const centre = width / 2;
  const edge = centre + HALO.side / 2;

  it('is a PNG a little larger than the blurred square', () => {
    expect(haloImage().subarray(1, 4).toString()).toBe('PNG');
    expect(width).toBe(HALO_IMAGE_SIZE);
  });

  it.each([
    ['the middle', centre, centre, 1],
    ["the square's edge", edge, centre, 0.5],
    ['one sigma outside', edge + HALO.sigma, centre, 0.16],
    ['the border', width - 1, centre, 0],
    ['a corner of the square, rounded away', edge - 2, edge - 2, 0.25],
  ])('fades like a blurred rounded square: %s', (_, x, y, expected) => {
    expect(alpha(x, y)).toBeCloseTo(expected, 1);
  });
});
