// A PNG read the way a picture viewer reads one, strictly: the signature, every chunk's CRC, IHDR
// first and IEND last, and image data that inflates to exactly its rows, each unfiltered. Only what
// the game writes is taken (8-bit RGB or RGBA, not interlaced); anything else is an error, so a
// file that a viewer might show but the game never makes still fails the test that reads it.
import { inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/// { width, height, channels, pixels } with pixels top row first, or throws saying what is wrong.
export function readPng(file) {
  if (file.length < SIGNATURE.length || !file.subarray(0, 8).equals(SIGNATURE)) throw new Error('no PNG signature');
  const chunks = [];
  for (let at = 8; at < file.length;) {
    if (at + 12 > file.length) throw new Error(`a chunk cut short at byte ${at}`);
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    if (at + 12 + length > file.length) throw new Error(`the ${type} chunk runs past the end of the file`);
    const body = file.subarray(at + 8, at + 8 + length);
    if (crc32(file.subarray(at + 4, at + 8 + length)) !== file.readUInt32BE(at + 8 + length))
      throw new Error(`the ${type} chunk's CRC is wrong`);
    chunks.push({ type, body });
    at += 12 + length;
  }
  if (chunks[0]?.type !== 'IHDR' || chunks[0].body.length !== 13) throw new Error('IHDR is not the first chunk');
  if (chunks.at(-1).type !== 'IEND') throw new Error('IEND is not the last chunk');
  const ihdr = chunks[0].body;
  const width = ihdr.readUInt32BE(0), height = ihdr.readUInt32BE(4);
  const [depth, colourType, compression, filterMethod, interlace] = ihdr.subarray(8);
  if (depth !== 8 || (colourType !== 2 && colourType !== 6) || compression || filterMethod || interlace)
    throw new Error(`not an 8-bit, non-interlaced RGB(A) picture: ${[...ihdr.subarray(8)]}`);
  if (!width || !height) throw new Error(`an empty picture: ${width}x${height}`);
  const channels = colourType === 6 ? 4 : 3;
  const stride = width * channels;
  const data = inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.body)));
  if (data.length !== height * (stride + 1)) throw new Error(`the image data is ${data.length} bytes, not ${height} rows of ${stride + 1}`);
  const pixels = new Uint8Array(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = data[y * (stride + 1)];
    if (filter > 4) throw new Error(`row ${y} has filter ${filter}`);
    const row = y * stride, src = y * (stride + 1) + 1;
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[row + x - channels] : 0;
      const b = y > 0 ? pixels[row - stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[row - stride + x - channels] : 0;
      const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      pixels[row + x] = (data[src + x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}
