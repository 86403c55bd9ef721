import { ArrowRight, Factory, LoaderCircle, Store } from 'lucide-preact';
import type { ComponentType } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { roleLabel, UNNAMED_BUSINESS, type BusinessProfile, type SupplierProfile } from './profiles';
import type { ProfileKind } from './sign-in-decision';

interface Palette {
  button: string;
  tile: string;
  role: string;
  arrow: string;
}

const PALETTES: Record<ProfileKind, Palette> = {
  business: {
    button: 'border-border bg-card hover:border-primary/50 hover:bg-primary/5',
    tile: 'bg-primary/12 text-emerald-600 ring-primary/25 dark:text-primary',
    role: 'text-muted-foreground',
    arrow: 'text-muted-foreground group-hover:text-emerald-600 dark:group-hover:text-primary',
  },
  supplier: {
    button:
      'border-blue-200 bg-blue-50/70 hover:border-blue-300 hover:bg-blue-50 ' +
      'dark:border-blue-500/25 dark:bg-blue-500/[0.04] dark:hover:border-blue-500/55 dark:hover:bg-blue-500/10',
    tile: 'bg-blue-500/12 text-blue-600 ring-blue-500/25 dark:text-blue-400',
    role: 'text-blue-700/80 dark:text-blue-300/80',
    arrow: 'text-blue-500/70 group-hover:text-blue-600 dark:group-hover:text-blue-400',
  },
};

interface OptionProps {
  kind: ProfileKind;
  icon: ComponentType<{ class?: string }>;
  title: string;
  subtitle: string;
  active: boolean;
  disabled: boolean;
  onChoose: () => void;
}

function ProfileOption({ kind, icon: Icon, title, subtitle, active, disabled, onChoose }: OptionProps) {
  const palette = PALETTES[kind];
  return (
    <li>
      <button
        type="button"
        data-profile-kind={kind}
        class={`group flex w-full items-center gap-3.5 rounded-xl border bg-clip-padding p-3.5 text-left transition-colors disabled:cursor-not-allowed ${palette.button} ${disabled && !active ? 'opacity-55' : ''}`}
        disabled={disabled}
        aria-busy={active}
        onClick={onChoose}
      >
        <span class={`flex size-11 shrink-0 items-center justify-center rounded-lg ring-1 ${palette.tile}`}>
          <Icon class="size-5" aria-hidden="true" />
        </span>
        <span class="min-w-0 flex-1">
          <span class="block truncate text-sm font-semibold">{title}</span>
          <span class={`block truncate text-xs ${palette.role}`}>{subtitle}</span>
        </span>
        {active ? (
          <LoaderCircle class={`size-5 shrink-0 animate-spin ${palette.arrow}`} aria-hidden="true" />
        ) : (
          <ArrowRight
            class={`size-5 shrink-0 transition-transform group-enabled:group-hover:translate-x-0.5 ${palette.arrow}`}
            aria-hidden="true"
          />
        )}
      </button>
    </li>
  );
}

export interface ProfileChooserProps {
  business: readonly BusinessProfile[];
  supplier: readonly SupplierProfile[];
  /** Id of the profile being activated; while set, every option is disabled. */
  activating: string | null;
  onChoose: (kind: ProfileKind, id: string) => void;
}

/**
 * Laid over the sign-in screen when the user holds several profiles: business profiles first, then
 * supplier ones. It has no close control: the only way on is to pick a profile.
 */
export function ProfileChooser({ business, supplier, activating, onChoose }: ProfileChooserProps) {
  const dialog = useRef<HTMLDivElement>(null);
  useEffect(() => dialog.current?.querySelector('button')?.focus(), []);
  const busy = activating !== null;
  return (
    <div class="fixed inset-0 z-50 flex items-center justify-center p-4">
      <div
        aria-hidden="true"
        class="absolute inset-0 bg-black/55 backdrop-blur-sm transition-opacity duration-250 starting:opacity-0"
      />
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-labelledby="profile-chooser-title"
        aria-describedby="profile-chooser-line"
        class="relative w-full max-w-md rounded-2xl border border-border bg-popover p-6 text-popover-foreground shadow-2xl transition duration-250 ease-out starting:scale-95 starting:opacity-0"
      >
        <h2 id="profile-chooser-title" class="text-lg font-semibold tracking-tight">
          Selecciona tu perfil
        </h2>
        <p id="profile-chooser-line" class="mt-1 text-sm text-muted-foreground">
          Este correo tiene múltiples espacios de trabajo
        </p>
        <ul class="-mx-1 mt-5 max-h-[60vh] space-y-2.5 overflow-y-auto px-1 py-0.5">
          {business.map((profile) => (
            <ProfileOption
              key={`b-${profile.id}`}
              kind="business"
              icon={Store}
              title={profile.businesses?.name || UNNAMED_BUSINESS}
              subtitle={roleLabel(profile.role)}
              active={activating === profile.id}
              disabled={busy}
              onChoose={() => onChoose('business', profile.id)}
            />
          ))}
          {supplier.map((profile) => (
            <ProfileOption
              key={`s-${profile.id}`}
              kind="supplier"
              icon={Factory}
              title={profile.supplier?.name || 'Proveedor'}
              subtitle={`${roleLabel(profile.role)} · Proveedor`}
              active={activating === profile.id}
              disabled={busy}
              onChoose={() => onChoose('supplier', profile.id)}
            />
          ))}
        </ul>
      </div>
    </div>
  );
}
