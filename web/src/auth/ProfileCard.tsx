import { ArrowRight, Crown, LoaderCircle, Shield, Store, Users } from 'lucide-preact';
import type { Icon } from '../ui/form';
import type { BadgeIcon, BadgeTone, RoleBadge } from './role-badges';

const ICONS: Record<BadgeIcon, Icon> = { crown: Crown, shield: Shield, store: Store, people: Users };

/** The role's tile (shading and icon colour) and pill, in both themes. */
const TONES: Record<BadgeTone, { tile: string; pill: string }> = {
  primary: {
    tile: 'from-primary/30 to-primary/10 text-emerald-700 dark:text-primary',
    pill: 'bg-primary/15 text-emerald-800 dark:text-primary',
  },
  blue: {
    tile: 'from-blue-500/30 to-blue-500/10 text-blue-700 dark:text-blue-300',
    pill: 'bg-blue-500/15 text-blue-800 dark:text-blue-300',
  },
  purple: {
    tile: 'from-purple-500/30 to-purple-500/10 text-purple-700 dark:text-purple-300',
    pill: 'bg-purple-500/15 text-purple-800 dark:text-purple-300',
  },
  amber: {
    tile: 'from-amber-500/30 to-amber-500/10 text-amber-700 dark:text-amber-300',
    pill: 'bg-amber-500/15 text-amber-800 dark:text-amber-300',
  },
  cyan: {
    tile: 'from-cyan-500/30 to-cyan-500/10 text-cyan-700 dark:text-cyan-300',
    pill: 'bg-cyan-500/15 text-cyan-800 dark:text-cyan-300',
  },
  orange: {
    tile: 'from-orange-500/30 to-orange-500/10 text-orange-700 dark:text-orange-300',
    pill: 'bg-orange-500/15 text-orange-800 dark:text-orange-300',
  },
  lightBlue: {
    tile: 'from-sky-400/30 to-sky-400/10 text-sky-700 dark:text-sky-300',
    pill: 'bg-sky-400/15 text-sky-800 dark:text-sky-300',
  },
  blueToCyan: {
    tile: 'from-blue-500/35 to-cyan-400/20 text-blue-700 dark:text-blue-300',
    pill: 'bg-blue-500/15 text-blue-800 dark:text-blue-300',
  },
};

/** Whose card: a business (brand tones) or a supplier company (blue tones, "Proveedor" pill). */
export type CardKind = 'business' | 'supplier';

const CARD: Record<CardKind, { button: string; arrow: string; person: string }> = {
  business: {
    person: 'text-muted-foreground',
    button: 'border-border bg-card/80 hover:border-primary/50 hover:shadow-primary/10',
    arrow: 'bg-muted text-muted-foreground group-enabled:group-hover:bg-primary group-enabled:group-hover:text-[#052e16]',
  },
  supplier: {
    // The muted grey is too light on the blue tint.
    person: 'text-slate-600 dark:text-muted-foreground',
    button:
      'border-blue-200 bg-blue-50/80 hover:border-blue-400 hover:shadow-blue-500/10 ' +
      'dark:border-blue-500/25 dark:bg-blue-500/[0.06] dark:hover:border-blue-500/60',
    arrow:
      'bg-blue-500/10 text-blue-700 dark:text-blue-300 group-enabled:group-hover:bg-blue-500 group-enabled:group-hover:text-white',
  },
};

export interface ProfileCardProps {
  kind: CardKind;
  badge: RoleBadge;
  /** The business or company name, fallback already applied. */
  title: string;
  /** The person's name on the profile, when there is one. */
  person: string | null;
  logoUrl: string | null;
  /** Position in its own list: each card enters 0.1 s after the one before it. */
  index: number;
  active: boolean;
  disabled: boolean;
  onChoose: () => void;
}

/** One profile as a large card; pointing lifts it, pressing shrinks it. */
export function ProfileCard(props: ProfileCardProps) {
  const { kind, badge, title, person, logoUrl, index, active, disabled, onChoose } = props;
  const tone = TONES[badge.tone];
  const look = CARD[kind];
  const Glyph = ICONS[badge.icon];
  // The entrance runs on the wrapper: an animation's kept end state would override the button's
  // pointer transforms.
  return (
    <li class="animate-fade-up" style={{ animationDelay: `${index * 0.1}s` }}>
      <button
        type="button"
        data-profile-kind={kind}
        disabled={disabled}
        aria-busy={active}
        onClick={onChoose}
        class={`group flex w-full cursor-pointer items-center gap-4 rounded-2xl border p-5 text-left shadow-sm backdrop-blur transition duration-200 ease-out enabled:hover:-translate-y-1 enabled:hover:scale-[1.02] enabled:hover:shadow-xl enabled:active:scale-[0.98] disabled:cursor-not-allowed ${look.button} ${disabled ? 'opacity-50' : ''}`}
      >
        <span
          class={`flex size-16 shrink-0 items-center justify-center overflow-hidden rounded-2xl bg-gradient-to-br ${tone.tile}`}
        >
          {logoUrl ? (
            <img src={logoUrl} alt="" width={64} height={64} class="size-16 object-cover" />
          ) : (
            <Glyph class="size-8" aria-hidden="true" />
          )}
        </span>
        <span class="min-w-0 flex-1">
          <span class="block truncate text-lg font-bold">{title}</span>
          <span class="mt-1 flex flex-wrap gap-1.5">
            <span class={`rounded-full px-2.5 py-0.5 text-xs font-semibold ${tone.pill}`}>{badge.label}</span>
            {kind === 'supplier' && (
              <span class="rounded-full bg-blue-600 px-2.5 py-0.5 text-xs font-semibold text-white" data-fixed-theme>
                Proveedor
              </span>
            )}
          </span>
          {person && <span class={`mt-1 block truncate text-sm ${look.person}`}>{person}</span>}
        </span>
        <span class={`flex size-9 shrink-0 items-center justify-center rounded-full transition-colors ${look.arrow}`}>
          {active ? (
            <LoaderCircle class="size-4 animate-spin" aria-hidden="true" />
          ) : (
            <ArrowRight class="size-4 transition-transform group-enabled:group-hover:translate-x-0.5" aria-hidden="true" />
          )}
        </span>
      </button>
    </li>
  );
}
