import { ArrowRight, Mail, X } from 'lucide-preact';
import type { ComponentChildren, TargetedMouseEvent } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { BRAND_TEXT } from '../ui/form';
import { webmailFor } from './webmail';

export interface EmailConfirmationModalProps {
  open: boolean;
  /** The address the link went to, shown as typed. */
  email: string;
  onClose: () => void;
  /** Asks for the mail again; the link is disabled while `resending`. */
  onResend: () => void;
  resending: boolean;
}

/** One part of the panel, appearing `delay` seconds after the dialog opens. */
function Staggered({ delay, class: extra = '', children }: { delay: number; class?: string; children: ComponentChildren }) {
  return (
    <div class={`animate-fade-up [animation-duration:0.4s] ${extra}`} style={{ animationDelay: `${delay}s` }}>
      {children}
    </div>
  );
}

const OPEN_MAIL =
  'inline-flex h-11 w-full cursor-pointer items-center justify-center gap-2 rounded-lg bg-primary text-sm font-semibold ' +
  'text-[#052e16] shadow-lg shadow-primary/25 transition outline-none hover:brightness-105 ' +
  'focus-visible:ring-3 focus-visible:ring-primary/40 focus-visible:ring-offset-2 focus-visible:ring-offset-popover';

/**
 * "Abrir Correo": a "_blank" link to the inbox of the address's mail service, which the window's
 * link script hands to the system browser. For a domain without a known inbox it does nothing.
 */
function OpenMailButton({ email }: { email: string }) {
  const inbox = webmailFor(email);
  const label = (
    <>
      Abrir Correo
      <ArrowRight class="size-4" aria-hidden="true" />
    </>
  );
  if (!inbox) {
    return (
      <button type="button" class={OPEN_MAIL}>
        {label}
      </button>
    );
  }
  return (
    <a href={inbox} target="_blank" rel="noopener noreferrer" class={OPEN_MAIL}>
      {label}
    </a>
  );
}

const STEPS: [number, ComponentChildren][] = [
  [1, 'Abre tu correo electrónico'],
  [2, 'Busca el correo de Mercavo'],
  [3, <>Haz clic en "Verificar mi Cuenta"</>],
];

/** Tells a new business owner to confirm the address: over the form, which keeps its values. */
export function EmailConfirmationModal({ open, email, onClose, onResend, resending }: EmailConfirmationModalProps) {
  const closeButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (!open) return;
    const before = document.activeElement as HTMLElement | null;
    closeButton.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
      before?.focus();
    };
  }, [open]);
  if (!open) return null;

  // Only a click on the backdrop itself closes: clicks inside the panel do not.
  const onBackdrop = (event: TargetedMouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onClose();
  };
  return (
    <div
      data-testid="confirmation-backdrop"
      class="fixed inset-0 z-50 flex animate-fade-in items-center justify-center overflow-y-auto bg-black/55 p-4 backdrop-blur-sm"
      onClick={onBackdrop}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="confirmation-title"
        class="relative w-full max-w-md animate-spring-in rounded-2xl border border-border bg-popover p-6 text-center text-popover-foreground shadow-2xl sm:p-8"
      >
        <button
          ref={closeButton}
          type="button"
          aria-label="Cerrar"
          onClick={onClose}
          class="absolute top-3 right-3 inline-flex size-9 cursor-pointer items-center justify-center rounded-full text-muted-foreground transition hover:bg-muted hover:text-foreground focus-visible:ring-3 focus-visible:ring-primary/30 focus-visible:outline-none"
        >
          <X class="size-5" aria-hidden="true" />
        </button>
        <Staggered delay={0.2}>
          <div class="relative mx-auto flex size-20 items-center justify-center">
            <span aria-hidden="true" class="absolute inset-0 animate-ping rounded-full bg-primary/20 [animation-duration:2s]" />
            <span class={`relative flex size-20 items-center justify-center rounded-full bg-primary/15 ring-1 ring-primary/30 ${BRAND_TEXT}`}>
              <Mail class="size-9" aria-hidden="true" />
            </span>
          </div>
        </Staggered>
        <Staggered delay={0.3} class="mt-6">
          <h2 id="confirmation-title" class="text-2xl font-bold tracking-tight">
            ¡Revisa tu correo!
          </h2>
        </Staggered>
        <Staggered delay={0.4} class="mt-3">
          <p class="text-sm text-muted-foreground">Hemos enviado un enlace de confirmación a:</p>
          <p data-testid="confirmation-email" class={`mt-1 font-semibold break-all ${BRAND_TEXT}`}>
            {email}
          </p>
        </Staggered>
        <Staggered delay={0.5} class="mt-6 rounded-xl border border-border bg-muted/60 p-4 text-left">
          <p class="text-sm font-semibold">Próximos pasos:</p>
          <ol class="mt-2 space-y-1.5 text-sm text-muted-foreground">
            {STEPS.map(([number, text]) => (
              <li key={number} class="flex gap-2">
                <span class={`font-semibold ${BRAND_TEXT}`}>{number}.</span>
                <span>{text}</span>
              </li>
            ))}
          </ol>
        </Staggered>
        <Staggered delay={0.6} class="mt-6">
          <OpenMailButton email={email} />
        </Staggered>
        <Staggered delay={0.7} class="mt-4">
          <p class="text-xs text-muted-foreground">
            ¿No recibiste el correo? Revisa tu carpeta de spam o{' '}
            <button
              type="button"
              disabled={resending}
              aria-busy={resending}
              onClick={onResend}
              class={`cursor-pointer font-semibold underline-offset-4 hover:underline disabled:cursor-wait disabled:opacity-60 ${BRAND_TEXT}`}
            >
              solicita uno nuevo
            </button>
          </p>
        </Staggered>
      </div>
    </div>
  );
}
