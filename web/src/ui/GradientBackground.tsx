import type { ComponentChildren } from 'preact';
import { useOffscreenPause } from './offscreen';

/** Which palette the glows use: the brand colour, or cyan for supplier screens. */
export type GradientVariant = 'business' | 'supplier';

const GLOWS: Record<GradientVariant, [topRight: string, bottomLeft: string]> = {
  business: [
    '[--glow-color:var(--primary)] [--glow-alpha:20%]',
    '[--glow-color:var(--primary)] [--glow-alpha:10%]',
  ],
  supplier: [
    '[--glow-color:var(--color-cyan-500)] [--glow-alpha:20%]',
    '[--glow-color:var(--color-cyan-700)] [--glow-alpha:10%]',
  ],
};

/**
 * 24 rem discs blurred by 100 px, their centres where a 24 rem box 10 % beyond the corner puts
 * them; the gradient box spans the blur's reach (420 px from the centre).
 */
const GLOW = 'soft-glow pointer-events-none absolute size-[840px] animate-glow-pulse';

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
  const pauseTop = useOffscreenPause<HTMLDivElement>();
  const pauseBottom = useOffscreenPause<HTMLDivElement>();
  return (
    // Clipped, not hidden: a hidden overflow is still a scroll container, which focus and scroll
    // anchoring can scroll by the glows' overhang, shifting the whole screen up.
    <div class={`relative isolate min-h-screen overflow-hidden supports-[overflow:clip]:overflow-clip ${extra}`}>
      <div
        ref={pauseTop}
        aria-hidden="true"
        class={`${GLOW} ${topRight} top-[calc(-10%-228px)] right-[calc(-10%-228px)]`}
      />
      <div
        ref={pauseBottom}
        aria-hidden="true"
        class={`${GLOW} ${bottomLeft} bottom-[calc(-10%-228px)] left-[calc(-10%-228px)] [animation-delay:2s]`}
      />
      <div class="relative z-10">{children}</div>
    </div>
  );
}
