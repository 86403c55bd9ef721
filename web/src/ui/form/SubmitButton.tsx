import { LoaderCircle } from 'lucide-preact';
import type { ComponentChildren } from 'preact';

export interface SubmitButtonProps {
  busy: boolean;
  /** What the button says while the request runs ("Iniciando Sesión..."). */
  busyLabel: string;
  /** Disabled for another reason than a running request (an unticked box, a blank field). */
  disabled?: boolean;
  children: ComponentChildren;
}

/** The form's full-width brand button; it spins and refuses clicks while `busy`. */
export function SubmitButton({ busy, busyLabel, disabled, children }: SubmitButtonProps) {
  return (
    <button
      type="submit"
      disabled={busy || disabled}
      aria-busy={busy}
      class="inline-flex h-11 w-full cursor-pointer items-center justify-center gap-2 rounded-lg bg-primary text-sm font-semibold text-[#052e16] shadow-lg shadow-primary/25 transition outline-none hover:brightness-105 focus-visible:ring-3 focus-visible:ring-primary/40 focus-visible:ring-offset-2 focus-visible:ring-offset-background active:scale-[0.99] disabled:cursor-not-allowed disabled:opacity-70"
    >
      {busy ? (
        <>
          <LoaderCircle class="size-4 animate-spin" aria-hidden="true" />
          {busyLabel}
        </>
      ) : (
        children
      )}
    </button>
  );
}
