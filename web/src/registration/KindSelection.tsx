import { ArrowRight, Check, LoaderCircle, Store, Truck, Users } from 'lucide-preact';
import type { TargetedEvent } from 'preact';
import { settings } from '../settings';
import { FieldError, type Icon } from '../ui/form';
import { ACCOUNT_KINDS, CONTINUE_PATHS, type AccountKind, type AccountKindCard } from './account-kinds';

interface KindLook {
  icon: Icon;
  /** The card while chosen. */
  chosen: string;
  tile: string;
  tick: string;
  button: string;
}

/** Brand mint for "Negocio", cyan for "Suplidor", purple for "Colaborador". */
export const KIND_LOOKS: Record<AccountKind, KindLook & { glow: string }> = {
  business: {
    icon: Store,
    chosen: 'border-primary bg-primary/10 ring-2 ring-primary/40',
    tile: 'bg-primary/15 text-emerald-700 dark:text-primary',
    tick: 'text-emerald-600 dark:text-primary',
    button: 'bg-primary text-[#052e16] shadow-primary/25 focus-visible:ring-primary/40',
    glow: '[--glow-color:var(--primary)] [--glow-alpha:35%]',
  },
  supplier: {
    icon: Truck,
    chosen: 'border-cyan-500 bg-cyan-500/10 ring-2 ring-cyan-500/40',
    tile: 'bg-cyan-500/15 text-cyan-700 dark:text-cyan-400',
    tick: 'text-cyan-600 dark:text-cyan-400',
    button: 'bg-cyan-400 text-[#083344] shadow-cyan-500/25 focus-visible:ring-cyan-500/40',
    glow: '[--glow-color:var(--color-cyan-500)] [--glow-alpha:35%]',
  },
  collaborator: {
    icon: Users,
    chosen: 'border-purple-500 bg-purple-500/10 ring-2 ring-purple-500/40',
    tile: 'bg-purple-500/15 text-purple-700 dark:text-purple-400',
    tick: 'text-purple-600 dark:text-purple-400',
    button: 'bg-purple-600 text-white shadow-purple-500/25 focus-visible:ring-purple-500/40',
    glow: '[--glow-color:var(--color-purple-500)] [--glow-alpha:35%]',
  },
};

function KindCard({ card, chosen, onChoose }: { card: AccountKindCard; chosen: boolean; onChoose: () => void }) {
  const look = KIND_LOOKS[card.kind];
  const Glyph = look.icon;
  return (
    <button
      type="button"
      aria-pressed={chosen}
      onClick={onChoose}
      class={`flex h-full cursor-pointer flex-col rounded-2xl border bg-card/80 p-5 text-left shadow-sm backdrop-blur transition hover:-translate-y-0.5 hover:shadow-md focus-visible:outline-none focus-visible:ring-3 focus-visible:ring-ring/40 ${chosen ? look.chosen : 'border-border'}`}
    >
      <span class={`flex size-11 items-center justify-center rounded-xl ${look.tile}`}>
        <Glyph class="size-5" aria-hidden="true" />
      </span>
      <span class="mt-4 text-lg font-semibold">{card.title}</span>
      {/* Darker than the muted grey in the light theme, to stay readable on a chosen card's tint. */}
      <span class="mt-1 text-sm text-slate-600 dark:text-muted-foreground">{card.sentence}</span>
      <ul class="mt-4 space-y-1.5 text-sm">
        {card.points.map((point) => (
          <li key={point} class="flex items-center gap-2">
            <Check class={`size-4 shrink-0 ${look.tick}`} aria-hidden="true" />
            {point}
          </li>
        ))}
      </ul>
    </button>
  );
}

export interface InvitationPanelProps {
  text: string;
  onText: (text: string) => void;
  checking: boolean;
  error: string | null;
  onValidate: () => void;
}

/** Where an invited employee pastes the link (or identifier) the owner sent. */
function InvitationPanel({ text, onText, checking, error, onValidate }: InvitationPanelProps) {
  const submit = (event: TargetedEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (text.trim() !== '' && !checking) onValidate();
  };
  return (
    <form
      onSubmit={submit}
      class="mt-6 animate-fade-up rounded-2xl border border-purple-500/30 bg-card/80 p-5 shadow-sm backdrop-blur [animation-duration:0.3s]"
    >
      <h2 class="font-semibold">Pega tu Enlace de Invitación</h2>
      <p id="invitation-hint" class="mt-1 text-sm text-muted-foreground">
        El dueño del negocio te debe haber enviado un enlace único.
      </p>
      <div class="mt-4 flex flex-col gap-3 sm:flex-row">
        <input
          id="invitation"
          name="invitation"
          type="text"
          aria-label="Enlace de invitación"
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? 'invitation-error' : 'invitation-hint'}
          placeholder={`${settings.webOrigin}/register?invite=...`}
          value={text}
          onInput={(event) => onText(event.currentTarget.value)}
          class="h-11 min-w-0 flex-1 rounded-lg border border-input bg-background/60 px-3 text-sm shadow-xs outline-none transition-[border-color,box-shadow] placeholder:text-muted-foreground/70 focus-visible:border-purple-500 focus-visible:ring-3 focus-visible:ring-purple-500/25 aria-invalid:border-red-500/70"
        />
        <button
          type="submit"
          disabled={text.trim() === '' || checking}
          aria-busy={checking}
          data-fixed-theme
          class="inline-flex h-11 cursor-pointer items-center justify-center gap-2 rounded-lg bg-purple-600 px-5 text-sm font-semibold text-white shadow-md shadow-purple-500/25 transition outline-none hover:bg-purple-700 focus-visible:ring-3 focus-visible:ring-purple-500/40 disabled:cursor-not-allowed disabled:opacity-50"
        >
          {checking && <LoaderCircle class="size-4 animate-spin" aria-hidden="true" />}
          Validar
        </button>
      </div>
      {error && (
        <div class="mt-2">
          <FieldError id="invitation-error" text={error} />
        </div>
      )}
    </form>
  );
}

export interface KindSelectionProps {
  kind: AccountKind | null;
  onChoose: (kind: AccountKind) => void;
  onContinue: (path: string) => void;
  invitation: InvitationPanelProps;
}

/** The three cards; under them the invitation panel for "Colaborador", or "Continuar". */
export function KindSelection({ kind, onChoose, onContinue, invitation }: KindSelectionProps) {
  const next = kind ? CONTINUE_PATHS[kind] : undefined;
  return (
    <div>
      <div class="grid gap-4 md:grid-cols-3">
        {ACCOUNT_KINDS.map((card) => (
          <KindCard key={card.kind} card={card} chosen={kind === card.kind} onChoose={() => onChoose(card.kind)} />
        ))}
      </div>
      {kind === 'collaborator' && <InvitationPanel {...invitation} />}
      {kind && next && (
        <div class="mt-8 flex justify-center">
          <button
            type="button"
            onClick={() => onContinue(next)}
            data-fixed-theme
            class={`group inline-flex h-11 cursor-pointer items-center gap-2 rounded-lg px-8 text-sm font-semibold shadow-lg transition outline-none hover:brightness-105 focus-visible:ring-3 active:scale-[0.99] ${KIND_LOOKS[kind].button}`}
          >
            Continuar
            <ArrowRight class="size-4 transition-transform group-hover:translate-x-0.5" aria-hidden="true" />
          </button>
        </div>
      )}
    </div>
  );
}
