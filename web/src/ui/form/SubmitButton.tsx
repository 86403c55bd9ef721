import { LoaderCircle } from 'lucide-preact';
import type { ComponentChildren } from 'preact';

export interface SubmitButtonProps {
  busy: boolean;
  /**
   * What the button says while the request runs ("Iniciando Sesión..."). Without one the spinner
   * stands alone and the label stays for screen readers only.
   */
  busyLabel?: string;
  /** Disabled for another reason than a running request (an unticked box, a blank field). */
  disabled?: boolean;
  /** The brand mint, or the blue-to-cyan of the supplier screens. */
  tone?: keyof typeof TONES;
  children: ComponentChildren;
}

const TONES = {
  brand: 'bg-primary text-[#052e16] shadow-primary/25 focus-visible:ring-primary/40',
  supplier: 'bg-gradient-to-r from-blue-600 to-cyan-600 text-white shadow-cyan-500/25 focus-visible:ring-cyan-500/40',
};

/** The form's full-width brand button; it spins and refuses clicks while `busy`. */
export function SubmitButton({ busy, busyLabel, disabled, tone = 'brand', children }: SubmitButtonProps) {
  return (
    <button
      type="submit"
      disabled={busy || disabled}
      aria-busy={busy}
      // White on blue stays white: the light theme's white-text correction must not reach it.
      data-fixed-theme={tone === 'supplier' ? '' : undefined}
      class={`inline-flex h-11 w-full cursor-pointer items-center justify-center gap-2 rounded-lg text-sm font-semibold shadow-lg transition outline-none hover:brightness-105 focus-visible:ring-3 focus-visible:ring-offset-2 focus-visible:ring-offset-background active:scale-[0.99] disabled:cursor-not-allowed disabled:opacity-70 ${TONES[tone]}`}
    >
      {busy ? (
        <>
          <LoaderCircle class="size-4 animate-spin" aria-hidden="true" />
          {busyLabel ?? <span class="sr-only">{children}</span>}
        </>
      ) : (
        children
      )}
    </button>
  );
}
