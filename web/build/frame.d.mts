export declare const STYLE_NONCE_PLACEHOLDER: string;
export declare function documentFor(frame: unknown, route: string): string;
export declare function notFoundDocument(frame: unknown): string;
