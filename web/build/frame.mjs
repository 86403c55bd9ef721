// The document frame shared by every page: language, meta data, favicon, fonts, style sheets, the
// inline theme start-up script (built from src/ui/theme-start.ts) and the page's modules (the
// shared runtime and its screen's).
import { NOT_FOUND_STYLE } from '../src/pages/notFoundStyle.js';

/** Replaced by the native handler with a fresh nonce per occurrence and request. */
export const STYLE_NONCE_PLACEHOLDER = '__MERCAVO_STYLE_NONCE__';

const TITLE = 'Mercavo | Plataforma de Comercio Local Inteligente &amp; Automatizado';
const DESCRIPTION =
  'Conecta B2B y B2C con Mercavo. Plataforma completa para negocios (colmados, tiendas, licorerias, ' +
  'restaurantes y mas) y suplidores: inventarios inteligentes, ventas POS, facturación eficiente, ' +
  'contabilidad automatizada y estrategias de negocio impulsadas por IA.';
const KEYWORDS =
  'colmado,pos,inventario,b2b,b2c,inteligencia artificial,república dominicana,facturación,' +
  'contabilidad,suplidores,negocios,restaurantes';
const OG_TITLE = 'Mercavo | Gestión de Negocios con IA';
const OG_DESCRIPTION =
  'La app todo en uno para tu negocio. Gestiona inventarios, ventas y contabilidad pontenciada por ' +
  'Inteligencia Artificial. Conectando comercios, clientes y suplidores.';
const OG_IMAGE_ALT = 'Mercavo - Plataforma de Comercio Inteligente';
const TWITTER_TITLE = 'Mercavo | Impulsado por Inteligencia Artificial para tu Negocio';
const TWITTER_DESCRIPTION =
  'Gestión de inventarios, POS y contabilidad automatizada. La evolución del comercio local.';

/** Images a document's first screen shows: fetched alongside the style sheets. */
const FIRST_SCREEN_IMAGES = {
  '/desktop-start/': ['/mercavo-icon.png', '/splash-halo.png'],
  '/app-entry/': ['/mercavo-icon.png'],
};

function meta({ settings, iconHash, fontPreload, styles, themeScript }, { notFound, route }) {
  const origin = settings.webOrigin.replace(/\/$/, '');
  const ogImage = `${origin}/opengraph-image${notFound ? `?${iconHash}` : ''}`;
  const robots = notFound ? 'noindex' : 'index, follow';
  return [
    '<meta charset="utf-8">',
    '<meta name="viewport" content="width=device-width, initial-scale=1">',
    `<link rel="preload" href="${fontPreload}" as="font" type="font/woff2" crossorigin>`,
    ...styles.map((href) => `<link rel="stylesheet" href="${href}">`),
    ...(FIRST_SCREEN_IMAGES[route] ?? []).map((href) => `<link rel="preload" href="${href}" as="image">`),
    notFound ? '<title>404: This page could not be found.</title>' : '',
    `<title>${TITLE}</title>`,
    `<meta name="description" content="${DESCRIPTION}">`,
    '<meta name="author" content="Varnel Solutions">',
    `<meta name="keywords" content="${KEYWORDS}">`,
    '<meta name="creator" content="Varnel Solutions">',
    '<meta name="publisher" content="Varnel Solutions">',
    `<meta name="robots" content="${robots}">`,
    '<meta name="category" content="business">',
    `<meta property="og:title" content="${OG_TITLE}">`,
    `<meta property="og:description" content="${OG_DESCRIPTION}">`,
    `<meta property="og:url" content="${origin}/">`,
    '<meta property="og:site_name" content="Mercavo">',
    '<meta property="og:locale" content="es_DO">',
    `<meta property="og:image" content="${ogImage}">`,
    notFound ? '<meta property="og:image:type" content="image/png">' : '',
    '<meta property="og:image:width" content="1200">',
    '<meta property="og:image:height" content="630">',
    `<meta property="og:image:alt" content="${OG_IMAGE_ALT}">`,
    '<meta property="og:type" content="website">',
    '<meta name="twitter:card" content="summary_large_image">',
    `<meta name="twitter:title" content="${TWITTER_TITLE}">`,
    `<meta name="twitter:description" content="${TWITTER_DESCRIPTION}">`,
    `<meta name="twitter:image" content="${ogImage}">`,
    `<link rel="icon" href="/icon?${iconHash}" type="image/png" sizes="32x32">`,
    `<script>${themeScript}</script>`,
  ]
    .filter(Boolean)
    .join('');
}

/**
 * The runtime as the one module script (module scripts run after parsing, like deferred ones);
 * every other module the page needs is fetched at once beside it instead of after its importer.
 */
function modules([runtime, ...others]) {
  return (
    others.map((href) => `<link rel="modulepreload" href="${href}">`).join('') +
    `<script type="module" src="${runtime}"></script>`
  );
}

function page(frame, body, options) {
  return (
    `<!DOCTYPE html><html lang="es"><head>${meta(frame, options)}${modules(options.scripts)}` +
    `</head><body class="antialiased">${body}</body></html>\n`
  );
}

/**
 * A route document: the runtime renders the screen for location.pathname into #app. `scripts`:
 * the addresses of the modules the route loads, the runtime's first.
 */
export function documentFor(frame, route, scripts) {
  return page(frame, '<div id="app"></div>', { notFound: false, route, scripts });
}

/**
 * A not-found document: the screen is in the markup (with its nonce-carrying style) so it shows even
 * before the bundle runs; the bundle leaves it in place.
 */
export function notFoundDocument(frame, scripts) {
  const screen =
    `<div id="app" data-not-found=""><div class="mv-404"><style nonce="${STYLE_NONCE_PLACEHOLDER}">` +
    `${NOT_FOUND_STYLE}</style><div><h1 class="mv-404-h1">404</h1>` +
    '<div class="mv-404-text"><h2>This page could not be found.</h2></div></div></div></div>';
  return page(frame, screen, { notFound: true, scripts });
}
