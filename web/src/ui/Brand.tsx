// The product's logo tile and two-tone wordmark, as every screen header shows them.

/** "Merc" in the text colour and "avo" in the brand mint; marked as the logotype it is. */
export function Wordmark({ class: className = '' }: { class?: string }) {
  return (
    <span class={className} data-logotype>
      <span>Merc</span>
      <span class="text-primary">avo</span>
    </span>
  );
}

const TILE_SIZES = {
  /** The password screens' round logo, a size up from the sign-in one; its glow reaches as far. */
  large: { box: 'size-32', image: 'size-32 rounded-full ring-4 ring-card shadow-lg', glow: '-inset-[114px] soft-glow' },
  /** The large round logo over a form, with its pulsing glow. */
  // The glow: a 136 px disc blurred by 40 px, drawn as a gradient over the blur's reach.
  hero: { box: 'size-28', image: 'size-28 rounded-full ring-4 ring-card shadow-lg', glow: '-inset-[114px] soft-glow' },
  /** A header's small square logo. */
  small: { box: 'size-8', image: 'size-8 rounded-lg ring-1 ring-border shadow-sm', glow: '' },
} as const;

export interface LogoTileProps {
  size?: keyof typeof TILE_SIZES;
  /**
   * Colour and strength of the glow behind a hero tile, as classes setting --glow-color and
   * --glow-alpha (the business mint unless a screen says otherwise).
   */
  glow?: string;
  alt?: string;
}

/** The product icon; the hero size sits on a soft glow. */
export function LogoTile({
  size = 'hero',
  glow = '[--glow-color:var(--primary)] [--glow-alpha:35%]',
  alt = 'Mercavo Logo',
}: LogoTileProps) {
  const look = TILE_SIZES[size];
  return (
    <div class={`relative shrink-0 ${look.box}`}>
      {look.glow && (
        <div aria-hidden="true" class={`absolute animate-glow-pulse ${look.glow} ${glow}`} />
      )}
      <img src="/mercavo-icon.png" alt={alt} class={`relative object-cover ${look.image}`} />
    </div>
  );
}
