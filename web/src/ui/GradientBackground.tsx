import type { ComponentChildren } from 'preact';

/** Which palette the glows use: the brand colour, or cyan for supplier screens. */
export type GradientVariant = 'business' | 'supplier';

const GLOWS: Record<GradientVariant, [topRight: string, bottomLeft: string]> = {
  business: [
    'bg-[color-mix(in_srgb,var(--primary)_20%,transparent)]',
    'bg-[color-mix(in_srgb,var(--primary)_10%,transparent)]',
  ],
  supplier: ['bg-cyan-500/20', 'bg-cyan-700/10'],
};

const GLOW = 'pointer-events-none absolute size-96 rounded-full blur-[100px] animate-glow-pulse';

/** Full-height screen background with two pulsing glows behind the content. */
export function GradientBackground({
  variant = 'business',
  class: extra = '',
  children,
}: {
  variant?: GradientVariant;
  class?: string;
  children?: ComponentChildren;
}) {
  const [topRight, bottomLeft] = GLOWS[variant];
  return (
    // Clipped, not hidden: a hidden overflow is still a scroll container, which focus and scroll
    // anchoring can scroll by the glows' overhang, shifting the whole screen up.
    <div class={`relative isolate min-h-screen overflow-hidden supports-[overflow:clip]:overflow-clip ${extra}`}>
      <div aria-hidden="true" class={`${GLOW} ${topRight} -top-[10%] -right-[10%]`} />
      <div
        aria-hidden="true"
        class={`${GLOW} ${bottomLeft} -bottom-[10%] -left-[10%] [animation-delay:2s]`}
      />
      <div class="relative z-10">{children}</div>
    </div>
  );
}
