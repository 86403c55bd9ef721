// The build puts the extracted data behind this name (see build.mjs).
declare module 'stand-in-geodata' {
  import type { GeodataFile } from './geodata';
  const data: GeodataFile;
  export default data;
}
