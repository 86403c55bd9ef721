import type { Plugin } from 'esbuild';
export declare function importedNames(source: string): string[];
export declare function iconImports(webDir: string): Plugin;
