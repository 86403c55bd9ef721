// The start page's halo drawn once, at build time: a rounded square blurred as by a Gaussian, as
// a PNG the page scales. A blurred box shadow that pulses in size is blurred again on every frame;
// without GPU compositing that was a tenth of the page's CPU.
import { deflateSync } from 'node:zlib';

/** Side and corner of the square, the blur's sigma and the colour, in CSS pixels. */
export const HALO = { side: 168, corner: 22, sigma: 12, rgb: [0x46, 0xe5, 0xb3] };
/** The image reaches three sigmas past the square, where the glow has faded to nothing. */
export const HALO_IMAGE_SIZE = HALO.side + 6 * HALO.sigma;

/** Coverage of each pixel by the rounded square, from 4 × 4 samples. */
function coverage(size) {
  const centre = size / 2;
  const half = HALO.side / 2;
  const inner = half - HALO.corner;
  const inside = (x, y) => {
    const dx = Math.abs(x - centre);
    const dy = Math.abs(y - centre);
    if (dx > half || dy > half) return false;
    const cx = Math.max(dx - inner, 0);
    const cy = Math.max(dy - inner, 0);
    return cx * cx + cy * cy <= HALO.corner * HALO.corner;
  };
  const cover = new Float64Array(size * size);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      let hits = 0;
      for (let sy = 0; sy < 4; sy++) {
        for (let sx = 0; sx < 4; sx++) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
      }
      cover[y * size + x] = hits / 16;
    }
  }
  return cover;
}

/** One pass of the separable Gaussian, along rows (step 1) or columns (step size). */
function blurPass(source, size, step) {
  const radius = 3 * HALO.sigma;
  const kernel = Array.from({ length: 2 * radius + 1 }, (_, i) =>
    Math.exp(-((i - radius) ** 2) / (2 * HALO.sigma ** 2)),
  );
  const total = kernel.reduce((a, b) => a + b, 0);
  const out = new Float64Array(size * size);
  for (let line = 0; line < size; line++) {
    for (let at = 0; at < size; at++) {
      let sum = 0;
      for (let k = -radius; k <= radius; k++) {
        const p = at + k;
        if (p < 0 || p >= size) continue;
        sum += kernel[k + radius] * source[step === 1 ? line * size + p : p * size + line];
      }
      out[step === 1 ? line * size + at : at * size + line] = sum / total;
    }
  }
  return out;
}

// PNG's CRC-32 (zlib has one only from Node 20.15).
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

/** The halo as an RGBA PNG of HALO_IMAGE_SIZE pixels a side. */
export function haloImage() {
  const size = HALO_IMAGE_SIZE;
  const alpha = blurPass(blurPass(coverage(size), size, 1), size, size);
  // Each row with filter 1 (each byte less the one a pixel before): the colour never changes and
  // the alpha changes slowly, so the rows are mostly zeros.
  const rows = Buffer.alloc(size * (1 + 4 * size));
  for (let y = 0; y < size; y++) {
    const row = y * (1 + 4 * size);
    rows[row] = 1;
    let before = [0, 0, 0, 0];
    for (let x = 0; x < size; x++) {
      const pixel = [...HALO.rgb, Math.round(255 * alpha[y * size + x])];
      rows.set(pixel.map((byte, i) => (byte - before[i] + 256) % 256), row + 1 + 4 * x);
      before = pixel;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8); // 8 bits, RGBA, deflate, no interlace
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
