export declare const HALO: { side: number; corner: number; sigma: number; rgb: number[] };
export declare const HALO_IMAGE_SIZE: number;
export declare function haloImage(): Buffer;
