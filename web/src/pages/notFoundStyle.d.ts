export declare const NOT_FOUND_STYLE: string;
