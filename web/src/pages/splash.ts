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
export const PROGRESS_TICK_MS = 50;
/** Time for the progress bar to fill. */
export const SPLASH_DURATION_MS = 12_000;
/** Wait after the bar is full before the entry page replaces the start page (the exit animation). */
export const HAND_OFF_DELAY_MS = 500;

export function nextSlide(index: number): number {
  return (index + 1) % SLIDES.length;
}

/** "" → "." → ".." → "..." → "" … */
export function nextDots(dots: string): string {
  return dots.length >= 3 ? '' : `${dots}.`;
}

/** Progress in per cent after `elapsed` milliseconds, capped at 100. */
export function progressAt(elapsed: number): number {
  return Math.min((elapsed / SPLASH_DURATION_MS) * 100, 100);
}
