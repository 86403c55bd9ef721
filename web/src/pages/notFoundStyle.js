// Plain JS so the page build (Node) and the bundle share one copy.
/** Style of the built-in not-found screen: light or dark by the system appearance. */
export const NOT_FOUND_STYLE =
  'body{color:#000;background:#fff;margin:0}' +
  '.mv-404{font-family:system-ui,"Segoe UI",Roboto,Helvetica,Arial,sans-serif;height:100vh;' +
  'text-align:center;display:flex;flex-direction:column;align-items:center;justify-content:center}' +
  '.mv-404-h1{display:inline-block;margin:0 20px 0 0;padding:0 23px 0 0;font-size:24px;' +
  'font-weight:500;vertical-align:top;line-height:49px;border-right:1px solid rgba(0,0,0,.3)}' +
  '.mv-404-text{display:inline-block}.mv-404-text h2{font-size:14px;font-weight:400;' +
  'line-height:49px;margin:0}' +
  '@media (prefers-color-scheme:dark){body{color:#fff;background:#000}' +
  '.mv-404-h1{border-right:1px solid rgba(255,255,255,.3)}}';
