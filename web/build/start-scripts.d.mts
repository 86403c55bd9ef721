export declare const LINK_SCRIPT_PATH: string;
export declare function startScripts(): Promise<{ theme: string; link: string }>;
