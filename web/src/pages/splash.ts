/** One slogan of the start page: the text and the smaller line below it. */
export interface Slide {
  text: string;
  line: string;
}

export const SLIDES: readonly Slide[] = [
  { text: 'Decisiones de negocio respaldadas por datos', line: 'Analítica en tiempo real' },
  { text: 'Operaciones al límite de la eficiencia', line: 'Automatización inteligente' },
  { text: 'Tu red de proveedores, siempre conectada', line: 'Pedidos B2B sin fricción' },
  { text: 'Del pedido a la entrega, sin interrupciones', line: 'Logística y trazabilidad' },
  { text: 'Inventario preciso. Ventas maximizadas.', line: 'Control operativo total' },
  { text: 'Fideliza clientes. Escala tu negocio.', line: 'Programa de lealtad integrado' },
  { text: 'Facturación, cobranza y pagos en segundos', line: 'Flujo de caja optimizado' },
  { text: 'Plataforma construida para el comercio moderno', line: 'Desktop · Tablet · Nube' },
  { text: 'Cada dato cuenta para maximizar tu rentabilidad', line: 'Reportes ejecutivos' },
  { text: 'Del colmado local a la escala empresarial', line: 'Mercavo crece contigo' },
];

export const SLIDE_INTERVAL_MS = 1800;
export const DOTS_INTERVAL_MS = 450;
/** Each half of a slide change: the old slide leaves, then the new one enters. */
export const SLIDE_TRANSITION_MS = 420;
/** Time for the progress bar to fill. */
export const SPLASH_DURATION_MS = 12_000;
/** Wait after the bar is full before the entry page replaces the start page (the exit animation). */
export const HAND_OFF_DELAY_MS = 500;
export const HAND_OFF_AT_MS = SPLASH_DURATION_MS + HAND_OFF_DELAY_MS;

/** Progress in per cent after `elapsed` milliseconds, capped at 100. */
export function progressAt(elapsed: number): number {
  return Math.min((elapsed / SPLASH_DURATION_MS) * 100, 100);
}

/** What the slide box shows: a slide leaving or entering (`since` ms into that half), or at rest. */
export interface SlideState {
  index: number;
  phase: 'leave' | 'enter' | 'rest';
  since: number;
}

/**
 * Everything the start page shows is a function of the time since it mounted, so a timer or
 * animation event that arrives late can delay a change but never skip a slide.
 */
export interface SplashFrame {
  slide: SlideState;
  /** "" → "." → ".." → "..." → "" … after "Iniciando". */
  dots: string;
  leaving: boolean;
  /** Milliseconds into the exit animation, once leaving. */
  leavingSince: number;
  handedOff: boolean;
}

export function slideAt(elapsed: number): SlideState {
  const changes = Math.floor(elapsed / SLIDE_INTERVAL_MS);
  const into = elapsed - changes * SLIDE_INTERVAL_MS;
  const index = changes % SLIDES.length;
  if (changes === 0 || into >= 2 * SLIDE_TRANSITION_MS) return { index, phase: 'rest', since: into };
  if (into < SLIDE_TRANSITION_MS) {
    return { index: (index + SLIDES.length - 1) % SLIDES.length, phase: 'leave', since: into };
  }
  return { index, phase: 'enter', since: into - SLIDE_TRANSITION_MS };
}

export function frameAt(elapsed: number): SplashFrame {
  const t = Math.max(0, elapsed);
  return {
    slide: slideAt(t),
    dots: '.'.repeat(Math.floor(t / DOTS_INTERVAL_MS) % 4),
    leaving: progressAt(t) >= 100,
    leavingSince: Math.max(0, t - SPLASH_DURATION_MS),
    handedOff: t >= HAND_OFF_AT_MS,
  };
}

/** The next moment after `elapsed` at which the frame changes. */
export function nextChangeAt(elapsed: number): number {
  const t = Math.max(0, elapsed);
  const slideStart = Math.floor(t / SLIDE_INTERVAL_MS) * SLIDE_INTERVAL_MS;
  const candidates = [
    (Math.floor(t / DOTS_INTERVAL_MS) + 1) * DOTS_INTERVAL_MS,
    slideStart + SLIDE_TRANSITION_MS,
    slideStart + 2 * SLIDE_TRANSITION_MS,
    slideStart + SLIDE_INTERVAL_MS,
    SPLASH_DURATION_MS,
    HAND_OFF_AT_MS,
  ];
  return Math.min(...candidates.filter((at) => at > t));
}
